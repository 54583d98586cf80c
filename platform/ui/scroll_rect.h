// ScrollRect: a scroll view. The content rectangle moves inside the viewport (the viewport
// clips it, see rect_mask.h) when the pointer drags anywhere on the scroll view; after release
// it coasts by inertia and comes to rest within its movement type's limits. onValueChanged is
// raised, once per frame, whenever the content moved (or the bounds changed), by dragging,
// inertia, code or an animation of its anchored position.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_physics.h"
#include "platform/ui/ui_event.h"

namespace engine {

class ScrollRect : public Cloneable<ScrollRect>,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler {
public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  RectTransform* content = nullptr;   // may be swapped at run time
  RectTransform* viewport = nullptr;  // nullptr: the scroll view's own rectangle
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds an elastic end takes to spring back
  bool inertia = true;
  float decelerationRate = 0.135f;  // fraction of the velocity kept per second
  UiEvent<Vec2> onValueChanged;     // the normalized position

  Vec2 velocity() const { return velocity_; }
  void SetVelocity(Vec2 v) { velocity_ = v; }
  bool dragging() const { return dragging_; }
  // 0..1 per axis: 0 shows the left / bottom end of the content, 1 the right / top end.
  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 p);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
  void StopMovement() { velocity_ = {}; }

  RectTransform* viewRect() const;

  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;

  void Reflect(FieldVisitor& v) override;

protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

private:
  struct Bounds {
    Vec2 min, max;
    Vec2 size() const { return max - min; }
    bool operator==(const Bounds&) const = default;
  };
  // Content and view rectangles in the viewport's space.
  bool ComputeBounds(Bounds& view, Bounds& contentBounds) const;
  // How far the content, moved by delta (viewport space), must move back inside the limits.
  Vec2 CalculateOffset(Vec2 delta) const;
  void SetNormalizedPosition(float value, int axis);
  void SetContentAnchoredPosition(Vec2 p);
  void RememberState();

  Vec2 velocity_{};
  bool dragging_ = false;
  Vec2 pointerStartLocal_{};
  Vec2 contentStartPosition_{};
  std::vector<scroll::Sample> samplesX_, samplesY_;
  // What the last notification saw.
  RectTransform* prevContent_ = nullptr;
  Vec2 prevPosition_{};
  Bounds prevView_{}, prevContentBounds_{};
};

}  // namespace engine
