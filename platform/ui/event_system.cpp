/*
 * Turns each frame's pointer and back-key input into calls on user-interface handlers. OnEnable
 * hooks Process into the input phase; Process refreshes the layout, then runs Press, Move and
 * Release as steps of one gesture whose state lives in pressed_ and data_. RaycastAll finds what
 * lies under the pointer, and Press chooses from it the receivers of the press and of the drag,
 * which the later steps use. PointerTarget asks the same question for a single screen point and
 * can also cast a ray into the world.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/gfx/camera.h"
#include "platform/ui/back_action.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/selectable.h"

namespace engine {
namespace {
std::vector<EventSystem*>& Systems() {
  // Never destroyed: a component held by a static elsewhere may leave the list after this
  // file's statics are gone.
  static auto* list = new std::vector<EventSystem*>;
  return *list;
}

// Walks a canvas tree front to back: children in reverse order (and their subtrees) before
// the object itself, since later siblings and children draw over earlier ones.
void CollectHits(SceneObject& o, Vec2 screen, std::vector<RaycastResult>& out) {
  if (!o.activeInHierarchy()) return;
  // A group that lets the pointer through hides its whole subtree from the ray.
  for (CanvasGroup* g : o.GetComponents<CanvasGroup>())
    if (g->enabled() && !g->blocksRaycasts) return;
  // Outside a mask, neither the mask's children nor the mask itself can be hit.
  if (IsMasking(o)) {
    // A masking object without a RectTransform has no rectangle to test, so it cuts nothing off.
    const auto* rt = o.GetComponent<RectTransform>();
    if (rt && !RectangleContainsScreenPoint(*rt, screen)) return;
  }
  for (size_t i = o.childCount(); i-- > 0;) CollectHits(*o.child(i), screen, out);

  // Tested after the children, so the object is listed behind everything inside it. The flag keeps
  // an object with several hit graphics to one entry.
  bool hit = false;
  for (Graphic* g : o.GetComponents<Graphic>())
    if (g->isActiveAndEnabled() && g->raycastTarget && g->Raycast(screen)) hit = true;
  // With no graphic hit, a blocking group still catches the pointer anywhere in its own rectangle,
  // so gaps between its elements do not let the pointer through to what is behind.
  if (!hit)
    for (CanvasGroup* g : o.GetComponents<CanvasGroup>())
      if (g->enabled() && g->blocksRaycasts)
        if (auto* rt = o.GetComponent<RectTransform>();
            rt && RectangleContainsScreenPoint(*rt, screen))
          hit = true;
  if (hit) out.push_back({&o, static_cast<int>(out.size())});
}

Selectable* InteractableControl(SceneObject* o) {
  if (!o) return nullptr;
  for (Selectable* s : o->GetComponents<Selectable>())
    if (s->isActiveAndEnabled() && s->IsInteractable()) return s;
  return nullptr;
}
}  // namespace

EventSystem* EventSystem::current() {
  // The system enabled last wins; when it is disabled, the one enabled before it takes over again.
  return Systems().empty() ? nullptr : Systems().back();
}

void EventSystem::OnEnable() {
  Systems().push_back(this);
  // The hook captures this, so OnDisable must remove it before the component goes away.
  hook_ = scene().AddHook(FramePhase::Input, [this] { Process(); });
}

void EventSystem::OnDisable() {
  scene().RemoveHook(hook_);
  hook_ = 0;
  auto& list = Systems();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  // A gesture in progress is dropped here without an up or end-drag event.
  pressed_ = false;
  data_ = {};
}

float EventSystem::dragThreshold() const {
  // 160 dpi is the baseline: a threshold of 10 becomes 20 pixels at 320 dpi, and stays 10 on
  // coarser screens or when the dpi is unknown.
  const float scale = Screen::dpi > 0 ? Screen::dpi / 160.f : 1.f;
  return pixelDragThreshold * std::max(scale, 1.f);
}

void EventSystem::RaycastAll(const PointerEventData& data,
                             std::vector<RaycastResult>& results) const {
  // Process has already refreshed the layout, so rays cast during it, including those of
  // BackAction::Dispatch, skip the repeat. Other callers get a fresh layout here.
  if (!processing_) RefreshUserInterface();
  const size_t first = results.size();
  std::vector<RaycastResult> hits;
  for (Canvas* c : Canvas::RootCanvases()) CollectHits(c->object(), data.position, hits);
  // Results are appended to what the caller passed in, and depth counts from this call's first
  // hit, so 0 is the frontmost.
  for (RaycastResult& r : hits)
    r.depth = static_cast<int>(results.size() - first), results.push_back(r);
}

bool EventSystem::IsPointerOverGameObject(Vec2 screen) const {
  PointerEventData data;
  data.position = screen;
  std::vector<RaycastResult> hits;
  RaycastAll(data, hits);
  return !hits.empty();
}

bool EventSystem::IsPointerOverGameObject() const {
  return IsPointerOverGameObject(Input::position());
}

// Without an enabled event system no point counts as over the interface.
bool PointerTarget::overInterface() const {
  const EventSystem* events = EventSystem::current();
  return events && events->IsPointerOverGameObject(screen_);
}

std::optional<RaycastHit> PointerTarget::world() const {
  if (!camera_) return std::nullopt;
  return Physics::Raycast(camera_->ScreenPointToRay(screen_), layerMask_, INFINITY, &scene_);
}

void EventSystem::Process() {
  RefreshUserInterface();
  processing_ = true;
  // The order lets a press and release within one frame run as a full gesture. Further presses are
  // ignored while one is in progress, and Move comes before Release so that the last stretch of
  // movement is still delivered.
  if (Input::pressedThisFrame() && !pressed_) Press();
  if (pressed_ && (Input::held() || Input::releasedThisFrame())) Move();
  if (pressed_ && Input::releasedThisFrame()) Release();
  // Not done during a gesture, because Move needs the previous position to work out delta.
  if (!pressed_) data_.position = Input::position();
  if (Input::backPressedThisFrame() && !pressed_) BackAction::Dispatch(*this);
  processing_ = false;
}

void EventSystem::Press() {
  pressed_ = true;
  data_ = {};
  data_.position = data_.pressPosition = Input::position();
  std::vector<RaycastResult> hits;
  RaycastAll(data_, hits);
  SceneObject* hit = hits.empty() ? nullptr : hits.front().object;
  data_.pointerEnter = hit;

  // The nearest down handler wins, even if a click handler sits closer to the hit; click handlers
  // are searched only when there is no down handler above it.
  SceneObject* press = FindHandlerInParents<PointerDownHandler>(hit);
  if (!press) press = FindHandlerInParents<PointerClickHandler>(hit);
  data_.pointerPress = press;
  // The pressed control becomes the selection; a press elsewhere clears it.
  selected_ = InteractableControl(press) ? press : nullptr;
  ExecuteOn<PointerDownHandler>(press, [&](PointerDownHandler& h) { h.OnPointerDown(data_); });

  // The drag receiver is looked up separately from the press receiver, so a button inside a
  // scrolling area can take the press while the area takes the drag.
  SceneObject* drag = FindHandlerInParents<DragHandler>(hit);
  if (!drag) drag = FindHandlerInParents<BeginDragHandler>(hit);
  data_.pointerDrag = drag;
  ExecuteOn<InitializePotentialDragHandler>(
      drag, [&](InitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data_); });
}

void EventSystem::Move() {
  const Vec2 now = Input::position();
  data_.delta = now - data_.position;
  data_.position = now;
  SceneObject* drag = data_.pointerDrag.get();
  // Without a drag receiver dragging stays false, so a finger that wanders and comes back to the
  // pressed object still clicks.
  if (!drag) return;
  if (!data_.dragging) {
    // Measured from the press point, so slow movement adds up over several frames until it counts
    // as a drag.
    if (Vec2::Distance(now, data_.pressPosition) < dragThreshold()) return;
    data_.dragging = true;
    ExecuteOn<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(data_); });
    // Dragging is not clicking: the pressed control lets go without a click.
    if (SceneObject* press = data_.pointerPress.get(); press && press != drag) {
      ExecuteOn<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(data_); });
      data_.pointerPress = nullptr;
    }
  }
  // delta covers this frame only: with a press at x 100, a threshold of 10 and frames at 106 and
  // 112, the first OnDrag gets 6, not 12. The receiver is read from its handle again because
  // OnBeginDrag may have just run.
  if (data_.delta != Vec2{})
    ExecuteOn<DragHandler>(data_.pointerDrag.get(), [&](DragHandler& h) { h.OnDrag(data_); });
}

void EventSystem::Release() {
  pressed_ = false;
  data_.position = Input::position();
  SceneObject* press = data_.pointerPress.get();
  ExecuteOn<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(data_); });

  // A new ray is cast because the pointer may have left the pressed object; a click needs the
  // click handler now under it to be the object that took the press.
  std::vector<RaycastResult> hits;
  RaycastAll(data_, hits);
  SceneObject* under = hits.empty() ? nullptr : hits.front().object;
  SceneObject* clickTarget = FindHandlerInParents<PointerClickHandler>(under);
  if (press && clickTarget == press && !data_.dragging) {
    data_.clickTime = static_cast<float>(Time::unscaledTime);
    ExecuteOn<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(data_); });
  }
  // The end of a drag comes after the up event, and the receivers are cleared only once it has
  // been delivered.
  if (data_.dragging)
    ExecuteOn<EndDragHandler>(data_.pointerDrag.get(),
                              [&](EndDragHandler& h) { h.OnEndDrag(data_); });
  data_.dragging = false;
  data_.pointerPress = nullptr;
  data_.pointerDrag = nullptr;
}

void EventSystem::Reflect(FieldVisitor& v) {
  v.Field("pixelDragThreshold", pixelDragThreshold);
}

}  // namespace engine
