// EventSystem: turns the primary pointer into user-interface events, once per frame in the
// scene's input phase (after the platform has updated Input).
//   - Ray cast: every element under a screen point, frontmost first. Canvases by sortingOrder;
//     inside a canvas later siblings and children are in front. Inactive objects, disabled
//     graphics, graphics that are not raycast targets, groups that do not block raycasts and
//     points outside a scroll viewport (or RectMask) are skipped. A CanvasGroup that blocks
//     raycasts catches the pointer over its own rectangle.
//   - Press: pointer-down goes to the nearest object up from the frontmost element that has a
//     down (or else click) handler; it becomes the current selection if it carries an
//     interactable control, otherwise the selection is cleared.
//   - Click: press and release on the same object, without a drag in between.
//   - Drag: the nearest object with a drag handler receives InitializePotentialDrag at the
//     press; once the pointer has moved the drag threshold, begin / drag / end go to every
//     enabled component on it that implements them. A drag cancels the pending click (the
//     pressed object gets its pointer-up).
//   - Back key: when no gesture is in progress, presses the control it means (BackAction).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/gfx/physics.h"
#include "platform/ui/event_handlers.h"

namespace engine {

class Camera;

struct RaycastResult {
  SceneObject* object = nullptr;  // the element hit
  int depth = 0;                  // 0 for the frontmost
};

class EventSystem : public Cloneable<EventSystem> {
public:
  int pixelDragThreshold = 10;  // at 160 dpi; scaled by the screen's density

  // The EventSystem most recently enabled, or nullptr.
  static EventSystem* current();

  // Every element under data.position, frontmost first, appended to results.
  void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const;
  // Whether some element lies under the screen point.
  bool IsPointerOverGameObject(Vec2 screen) const;
  // The same for the pointer's current position.
  bool IsPointerOverGameObject() const;

  SceneObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(SceneObject* o) { selected_ = o; }

  // The drag threshold in screen pixels for the current screen density.
  float dragThreshold() const;
  // The state of the pointer gesture in progress (or the last one).
  const PointerEventData& pointer() const { return data_; }

  // Runs one frame of pointer processing from Input's state; the input hook calls it.
  void Process();

  void Reflect(FieldVisitor& v) override;

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  void Press();
  void Move();
  void Release();

  int hook_ = 0;
  PointerEventData data_;
  ObjectHandle selected_;
  bool pressed_ = false;     // a gesture is in progress
  bool processing_ = false;  // inside Process, which refreshed the layout already
};

// Where a screen point lands on a screen drawn beneath the interface (a canvas painted with a
// finger, seen through its own camera): on an element of the interface, or on the world's
// colliders of one set of layers. Each question is asked of the scene when it is put.
class PointerTarget {
public:
  PointerTarget(Scene& scene, Vec2 screen, const Camera* camera, uint32_t layerMask)
      : scene_(scene), screen_(screen), camera_(camera), layerMask_(layerMask) {}

  // Some element of the current EventSystem's interface lies under the point (none: false).
  bool overInterface() const;
  // The nearest collider of the layers that the camera's ray through the point meets; nothing
  // without a camera.
  std::optional<RaycastHit> world() const;

private:
  Scene& scene_;
  Vec2 screen_;
  const Camera* camera_;
  uint32_t layerMask_;
};

// The nearest object from o upward with an enabled component implementing Handler.
template <class Handler>
SceneObject* FindHandlerInParents(SceneObject* o) {
  for (; o; o = o->parent())
    for (const auto& c : o->components())
      if (c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) return o;
  return nullptr;
}

// Calls fn on every enabled component of o implementing Handler; returns how many there were.
template <class Handler, class Fn>
int ExecuteOn(SceneObject* o, Fn fn) {
  if (!o) return 0;
  std::vector<Component*> targets;
  for (const auto& c : o->components())
    if (c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) targets.push_back(c.get());
  int n = 0;
  for (Component* c : targets)
    if (c->isActiveAndEnabled()) {
      fn(*dynamic_cast<Handler*>(c));
      ++n;
    }
  return n;
}

}  // namespace engine
