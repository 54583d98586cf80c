// ScrollSnap2: set-up, the drag gesture, snapping and the clock-driven slide.
#include "widgets/scroll_snap2.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_physics.h"
#include "platform/ui/scroll_rect.h"

using engine::Vec2;

void ScrollSnap2::Awake() {
  actualIndex = cellIndex = startingIndex;
  // Listeners come from code only.
  onLerpComplete = {};
  onRelease = {};
  scrollRect = object().GetComponent<engine::ScrollRect>();
  canvasGroup = object().GetComponent<engine::CanvasGroup>();
  content = scrollRect ? scrollRect->content : nullptr;
  auto* grid = content ? content->object().GetComponent<engine::GridLayoutGroup>() : nullptr;
  if (!content || !canvasGroup || !grid || grid->cellSize.x <= 0) {
    engine::Log("ScrollSnap2 on " + object().name() +
                " needs a scroll view, a canvas group and a content grid with a cell width");
    // A null content marks the component as unusable: dragging, snapping and LateUpdate return
    // early on it.
    content = nullptr;
    return;
  }
  cellSize = grid->cellSize;
  // Cell i rests at the left edge when the content sits at -i cell widths: with cells 300 wide,
  // index 2 gives x = -600.
  content->SetAnchoredPosition({-cellSize.x * cellIndex, content->anchoredPosition().y});
  const int count = LayoutElementCount();
  SetContentSize(count);
  if (startingIndex < count) MoveToIndex(startingIndex);
}

std::vector<engine::SceneObject*> ScrollSnap2::LayoutElements() const {
  std::vector<engine::SceneObject*> out;
  if (!content) return out;
  for (engine::SceneObject* child : content->object().children())
    if (child->activeInHierarchy() && !child->destroyPending() &&
        child->GetComponent<engine::LayoutElement>())
      out.push_back(child);
  return out;
}

int ScrollSnap2::LayoutElementCount() const {
  return static_cast<int>(LayoutElements().size());
}

// The highest index that still fills the view with whole cells. Ten elements 300 wide in a view of
// 1000 give 10 - 3 = 7. The result is negative when fewer elements exist than fit, so callers must
// allow for that.
int ScrollSnap2::CalculateMaxIndex() const {
  auto* view = object().GetComponent<engine::RectTransform>();
  if (!view || cellSize.x <= 0) return 0;
  return LayoutElementCount() - static_cast<int>(std::floor(view->rect().width / cellSize.x));
}

// The remainder keeps the sign of actualIndex, hence the correction: with 5 elements, 7 gives 2
// and -1 gives 4.
int ScrollSnap2::CurrentIndex() const {
  const int count = LayoutElementCount();
  if (count == 0) return 0;
  const int r = actualIndex % count;
  return r < 0 ? r + count : r;
}

Vec2 ScrollSnap2::CalculateTargetPoisition(int index) const {
  return {-cellSize.x * index, content->anchoredPosition().y};
}

void ScrollSnap2::SetContentSize(int elementCount) {
  content->SetSizeWithCurrentAnchors(0, cellSize.x * elementCount);
}

// One fast frame is enough: the flag stays set until OnEndDrag reads it, even if the finger slows
// down before release.
void ScrollSnap2::OnDrag(engine::PointerEventData& data) {
  // Pixels per millisecond; a frame without time gives no speed.
  const float speed = std::fabs(data.delta.x / (engine::Time::deltaTime * 1000));
  if (std::isfinite(speed) && speed > triggerAcceleration) indexChangeTriggered = true;
}

void ScrollSnap2::OnEndDrag(engine::PointerEventData& data) {
  if (!content) return;
  engine::scroll::PageDrag drag;
  drag.page = cellIndex;
  // The finger moved left: on to the following cells.
  drag.direction = data.pressPosition.x - data.position.x > 0 ? 1 : -1;
  // Measured from the resting place of the current cell, not along the finger's path. With cells
  // 300 wide, index 2 and the content at -650, the distance is 50, beyond the 15 that a
  // triggerPercent of 5 asks for.
  drag.distance = std::fabs(content->anchoredPosition().x + cellSize.x * cellIndex);
  drag.fast = indexChangeTriggered;
  indexChangeTriggered = false;
  // A drag of more than triggerPercent of a cell changes the cell like a fast one, and every
  // cell it went more than triggerPercent into counts.
  engine::scroll::FlickRule rule;
  rule.pageSize = cellSize.x;
  rule.minDistance = triggerPercent / 100 * cellSize.x;
  rule.lean = triggerPercent / 100;
  // SnapToIndex keeps the index in range, or wraps.
  if (const std::optional<int> target =
          engine::scroll::FlickPage(drag, rule, engine::scroll::kUnboundedPages))
    SnapToIndex(*target);
  else
    StartLerping();  // back to the current cell
}

// Wrapping applies only when there is something to scroll; a list that fits its view goes to index
// 0 even with wrapAround set. Both branches move actualIndex by the same difference as cellIndex.
void ScrollSnap2::SnapToIndex(int newCellIndex) {
  if (!content) return;
  const int maxIndex = CalculateMaxIndex();
  int target;
  if (maxIndex > 0 && wrapAround) {
    actualIndex += newCellIndex - cellIndex;
    cellIndex = newCellIndex;
    // A second snap before the slide ends finds the listener in place and does not add another.
    if (!wrapListener_) wrapListener_ = onLerpComplete.AddListener([this] { WrapElementAround(); });
    target = newCellIndex;
  } else {
    // With a maximum of 7, a request for 9 from cell 6 becomes 7, and actualIndex grows by 1
    // rather than 3.
    target = std::clamp(newCellIndex, 0, std::max(maxIndex, 0));
    actualIndex += target - cellIndex;
    cellIndex = target;
  }
  // Listeners run before the slide starts but see cellIndex already updated. When wrapping, the
  // target is passed unclamped and can be -1.
  onRelease.Invoke(target);
  StartLerping();
}

// Starts from wherever the content is now, so a snap during a slide continues from that point with
// a full new duration.
void ScrollSnap2::StartLerping() {
  releasedPosition = content->anchoredPosition();
  targetPosition = CalculateTargetPoisition(cellIndex);
  lerpStartedAt = engine::Time::unscaledTime;
  // The list ignores touches while it moves.
  canvasGroup->blocksRaycasts = false;
  isLerping_ = true;
}

// The position comes from elapsed time, not from per-frame steps, so the frame rate does not
// change the duration. From -650 to -900 over 200 ms, 50 ms in gives t = 0.25 and x = -712.5. A
// duration of zero or less jumps to the target at once.
void ScrollSnap2::LerpToElement() {
  const double elapsedMs = (engine::Time::unscaledTime - lerpStartedAt) * 1000.0;
  const float t =
      lerpTimeMilliSeconds > 0 ? static_cast<float>(elapsedMs / lerpTimeMilliSeconds) : 1.f;
  const float x =
      releasedPosition.x + (targetPosition.x - releasedPosition.x) * std::clamp(t, 0.f, 1.f);
  content->SetAnchoredPosition({x, content->anchoredPosition().y});
}

// Compares with a tolerance because the interpolated float may miss the target by a rounding
// error.
bool ScrollSnap2::ShouldStopLerping() const {
  return std::fabs(content->anchoredPosition().x - targetPosition.x) < 0.001f;
}

void ScrollSnap2::LateUpdate() {
  if (!isLerping_ || !content) return;
  LerpToElement();
  if (!ShouldStopLerping()) return;
  // State and touches are restored before the listeners run, so they find the list at rest.
  isLerping_ = false;
  canvasGroup->blocksRaycasts = true;
  onLerpComplete.Invoke();
  // The wrap runs at most once per snap.
  if (wrapListener_) onLerpComplete.RemoveListener(wrapListener_);
  // Zero means no listener is registered, which lets the next wrapping snap add its own.
  wrapListener_ = 0;
}

void ScrollSnap2::Reflect(engine::FieldVisitor& v) {
  v.Field("startingIndex", startingIndex);
  v.Field("wrapAround", wrapAround);
  v.Field("lerpTimeMilliSeconds", lerpTimeMilliSeconds);
  v.Field("triggerPercent", triggerPercent);
  v.Field("triggerAcceleration", triggerAcceleration);
  v.Field("actualIndex", actualIndex);
  v.Field("cellIndex", cellIndex);
  // The visitor gets a copy, so a value it writes does not start or stop a slide.
  bool lerping = isLerping_;
  v.Field("isLerping", lerping);
}
