/*
 * Moves a content rectangle within a view rectangle, with both measured in the view's space. A
 * press clears the velocity, the start of a drag stores where pointer and content were, and drag
 * events place the content from those two points. LateUpdate handles the time between: after
 * release it applies the spring or inertia, during a drag it samples positions to get a release
 * velocity, and finally it compares the result with the remembered state to decide whether to
 * raise onValueChanged. Dragging and gliding share CalculateOffset to learn how far the content
 * lies past its limits.
 */
#include "platform/ui/scroll_rect.h"
#include "platform/core/frame_demand.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace engine {
namespace {
float& Axis(Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
float Axis(const Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
}  // namespace

RectTransform* ScrollRect::viewRect() const {
  return viewport ? viewport : object().GetComponent<RectTransform>();
}

// Returns false, leaving both outputs untouched, when there is no content or no view rectangle.
bool ScrollRect::ComputeBounds(Bounds& view, Bounds& bounds) const {
  RectTransform* vr = viewRect();
  if (!vr || !content) return false;
  const Rect r = vr->rect();
  view = {r.min(), r.max()};
  const auto corners = content->GetWorldCorners();
  // GetWorldCorners synced the content's own chain of parents; the view may sit on another branch,
  // so it is synced before its matrix is read.
  vr->SyncWithAncestors();
  const Mat4 toView = vr->object().worldToLocal();
  // Starts inside out, so the first corner replaces all four sides.
  bounds = {{1e30f, 1e30f}, {-1e30f, -1e30f}};
  for (const Vec3& c : corners) {
    const Vec2 p = toView.TransformPoint(c).xy();
    bounds.min = {std::min(bounds.min.x, p.x), std::min(bounds.min.y, p.y)};
    bounds.max = {std::max(bounds.max.x, p.x), std::max(bounds.max.y, p.y)};
  }
  return true;
}

// The delta is added to the measured bounds, so a position can be tried without moving the
// content. With a view of 0..100 and content of 0..300, a delta of 20 leaves a gap of 20 at the
// lower end and gives -20. An axis that does not scroll stays 0.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset{};
  if (movementType == MovementType::Unrestricted) return offset;
  Bounds view, bounds;
  if (!ComputeBounds(view, bounds)) return offset;
  const Vec2 pivot = content->pivot();
  if (horizontal)
    offset.x = scroll::BoundsOffset(bounds.min.x + delta.x, bounds.max.x + delta.x, view.min.x,
                                    view.max.x, pivot.x);
  if (vertical)
    offset.y = scroll::BoundsOffset(bounds.min.y + delta.y, bounds.max.y + delta.y, view.min.y,
                                    view.max.y, pivot.y);
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
  if (!content) return;
  // An axis that does not scroll keeps its present value, whatever the caller asked for.
  const Vec2 now = content->anchoredPosition();
  if (!horizontal) p.x = now.x;
  if (!vertical) p.y = now.y;
  if (p != now) content->SetAnchoredPosition(p);
}

Vec2 ScrollRect::normalizedPosition() const {
  Bounds view, bounds;
  if (!ComputeBounds(view, bounds)) return {};
  Vec2 out;
  for (int axis = 0; axis < 2; ++axis) {
    // The length that does not fit in the view. Content 300 long in a view of 100 hides 200; if it
    // begins 50 below the view's minimum, the position is 50 / 200 = 0.25. Content that fits has
    // no range to divide by, so it reports just 0 or 1.
    const float hidden = Axis(bounds.size(), axis) - Axis(view.size(), axis);
    if (hidden <= 0)
      Axis(out, axis) = Axis(view.min, axis) > Axis(bounds.min, axis) ? 1.f : 0.f;
    else
      Axis(out, axis) = (Axis(view.min, axis) - Axis(bounds.min, axis)) / hidden;
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
  SetNormalizedPosition(p.x, 0);
  SetNormalizedPosition(p.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  Bounds view, bounds;
  if (!ComputeBounds(view, bounds) || !std::isfinite(value)) return;
  const float hidden = Axis(bounds.size(), axis) - Axis(view.size(), axis);
  // The inverse of normalizedPosition: 0.25 with 200 hidden puts the content's minimum 50 below
  // the view's. The value is not clamped, and the horizontal and vertical flags are not consulted,
  // so code can also move an axis that the pointer cannot.
  const float wantedMin = Axis(view.min, axis) - value * hidden;
  const float delta = wantedMin - Axis(bounds.min, axis);
  // Ignores differences that are no more than rounding.
  if (std::fabs(delta) <= 0.001f) return;
  Vec2 p = content->anchoredPosition();
  Axis(p, axis) += delta;
  content->SetAnchoredPosition(p);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
  // Pressing stops a glide at once. Elastic content beyond its end still springs back until the
  // drag begins, since LateUpdate also acts on the offset.
  velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  RectTransform* vr = viewRect();
  // On an early return dragging_ stays as it was, and OnDrag ignores events while it is false.
  if (!vr || !content || !isActiveAndEnabled()) return;
  // Measured from the press, so the content follows the finger exactly once the drag starts.
  if (!ScreenPointToLocalPointInRectangle(*vr, data.pressPosition, pointerStartLocal_)) return;
  contentStartPosition_ = content->anchoredPosition();
  dragging_ = true;
  // Samples of an earlier drag must not count toward this one's velocity.
  samplesX_.clear();
  samplesY_.clear();
}

void ScrollRect::OnDrag(PointerEventData& data) {
  RectTransform* vr = viewRect();
  if (!dragging_ || !vr || !content || !isActiveAndEnabled()) return;
  Vec2 local;
  if (!ScreenPointToLocalPointInRectangle(*vr, data.position, local)) return;
  // Computed from the start of the drag rather than added up event by event, so the rubber band
  // below works on the finger's full travel and errors do not accumulate.
  Vec2 position = contentStartPosition_ + (local - pointerStartLocal_);
  // The bounds are measured where the content is now, so the wanted position is passed as a
  // difference from there.
  const Vec2 offset = CalculateOffset(position - content->anchoredPosition());
  // Brings the content exactly to its limit; elastic movement then gives part of the excess back.
  // Pulled 40 past the end of a view 200 wide, offset.x is -40 and RubberDelta is about -19.8, so
  // the content shows about 19.8 past its end.
  position += offset;
  if (movementType == MovementType::Elastic) {
    Bounds view, bounds;
    ComputeBounds(view, bounds);
    // Past an end the content follows the finger less and less, like a rubber band.
    if (offset.x != 0) position.x -= scroll::RubberDelta(offset.x, view.size().x);
    if (offset.y != 0) position.y -= scroll::RubberDelta(offset.y, view.size().y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
  // The velocity from the last LateUpdate is kept, and the glide starts from it.
  dragging_ = false;
}

void ScrollRect::LateUpdate() {
  if (!content) {
    // Records the missing content, so that assigning one later counts as a change and raises
    // onValueChanged.
    RememberState();
    return;
  }
  const float dt = Time::unscaledDeltaTime;
  const Vec2 offset = CalculateOffset({});
  if (!dragging_ && (offset != Vec2{} || velocity_ != Vec2{}) && dt > 0) {
    FrameDemand::Request();  // still gliding or springing back
    Vec2 position = content->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      float& v = Axis(velocity_, axis);
      const bool enabled = axis == 0 ? horizontal : vertical;
      if (!enabled) {
        v = 0;
        continue;
      }
      // Past an elastic end the spring takes over from inertia on that axis. Its target is the
      // present position plus the offset, which is the limit itself, and it starts with the
      // velocity of the glide.
      if (movementType == MovementType::Elastic && Axis(offset, axis) != 0) {
        float& p = Axis(position, axis);
        p = scroll::SmoothDamp(p, p + Axis(offset, axis), v, elasticity, dt);
        if (std::fabs(v) < 1) v = 0;
      } else if (inertia) {
        v = scroll::Decelerate(v, decelerationRate, dt);
        Axis(position, axis) += v * dt;
      } else {
        v = 0;
      }
    }
    // Checked after the step, so clamped content does not show beyond its end even for one frame.
    if (movementType == MovementType::Clamped)
      position += CalculateOffset(position - content->anchoredPosition());
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia) {
    // Velocity follows the content over the last few frames of the drag.
    const Vec2 p = content->anchoredPosition();
    samplesX_.push_back({Time::unscaledTime, p.x});
    samplesY_.push_back({Time::unscaledTime, p.y});
    // Both lists grow and shrink together, and the oldest entry goes first. The velocity is
    // recomputed on each dragged frame, so holding the finger still before release brings it down
    // to 0.
    if (samplesX_.size() > 16) {
      samplesX_.erase(samplesX_.begin());
      samplesY_.erase(samplesY_.begin());
    }
    velocity_ = {horizontal ? scroll::VelocityFromSamples(samplesX_) : 0,
                 vertical ? scroll::VelocityFromSamples(samplesY_) : 0};
  }

  Bounds view{}, bounds{};
  ComputeBounds(view, bounds);
  if (content != prevContent_ || content->anchoredPosition() != prevPosition_ ||
      view != prevView_ || bounds != prevContentBounds_) {
    // Stored before the listeners run: if one of them moves the content, the next LateUpdate sees
    // a difference and raises the event again.
    RememberState();
    onValueChanged.Invoke(normalizedPosition());
  }
}

void ScrollRect::RememberState() {
  prevContent_ = content;
  if (!content) return;
  prevPosition_ = content->anchoredPosition();
  ComputeBounds(prevView_, prevContentBounds_);
}

void ScrollRect::OnEnable() {
  // Takes the present state as the baseline, so changes made while disabled are not reported on
  // enabling.
  RememberState();
}

void ScrollRect::OnDisable() {
  // Drag events that still arrive after a disable are ignored until a new drag begins.
  dragging_ = false;
  velocity_ = {};
}

void ScrollRect::Reflect(FieldVisitor& v) {
  v.Ref("content", content);
  v.Ref("viewport", viewport);
  v.Field("horizontal", horizontal);
  v.Field("vertical", vertical);
  v.Field("movementType", movementType);
  v.Field("elasticity", elasticity);
  v.Field("inertia", inertia);
  v.Field("decelerationRate", decelerationRate);
  Vec2 vel = velocity_;
  v.Field("velocity", vel);
  velocity_ = vel;
  onValueChanged.Reflect(v, "onValueChanged");
}

}  // namespace engine
