/*
 * Keeps two descriptions of an element's place in agreement: the anchored position stored here and
 * the local position stored in its object. Sync compares the object's position and the anchor
 * reference with the values seen last time and updates whichever side is out of date. The layout
 * setters call Sync, change a field, then let ApplyLocalPosition move the object. Sizes are not
 * cached; they are worked out on demand by recursion up the parents. World-space queries first
 * sync the chain of parents from the top down, because each matrix depends on the positions above
 * it.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"

namespace engine {
namespace {
Vec2 Mul(Vec2 a, Vec2 b) {
  return {a.x * b.x, a.y * b.y};
}
}  // namespace

RectTransform* RectTransform::parentRect() const {
  SceneObject* p = object().parent();
  return p ? p->GetComponent<RectTransform>() : nullptr;
}

Vec2 RectTransform::size() const {
  // A root canvas takes its size from the Canvas, which ends the recursion through the parents.
  if (const Canvas* c = object().GetComponent<Canvas>(); c && c->isRootCanvas()) return c->size();
  const RectTransform* parent = parentRect();
  const Vec2 ps = parent ? parent->size() : Vec2{};
  // Anchors 0 and 1 on a parent 400 wide with a size delta of -20 give 380. Without a parent
  // rectangle the size is the size delta alone.
  return Mul(anchorMax_ - anchorMin_, ps) + sizeDelta_;
}

Rect RectTransform::rect() const {
  const Vec2 s = size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vec2 RectTransform::AnchorReference() const {
  const RectTransform* parent = parentRect();
  if (!parent) return {};
  const Vec2 ps = parent->size();
  // The pivot picks a point between the two anchors; with equal anchors it has no effect here.
  // Anchors at 1 under a parent 400 wide with pivot 0.5 give (1 - 0.5) * 400 = 200, the parent's
  // right edge measured from its pivot.
  const Vec2 fraction = anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_);
  return Mul(fraction - parent->pivot(), ps);
}

void RectTransform::Sync() const {
  const Vec2 ref = AnchorReference();
  const Vec2 local = object().localPosition().xy();
  // On the first call there is nothing to compare with, so the object's present position wins.
  // Later, a moved object is tested before a changed reference: if both happened, the object stays
  // put and its anchored position is measured from the new reference.
  if (!synced_) {
    synced_ = true;
    anchoredPosition_ = local - ref;
  } else if (local != lastLocal_) {
    // Moved through the SceneObject: the anchored position follows the transform.
    anchoredPosition_ = local - ref;
  } else if (ref != lastReference_) {
    // The parent's rectangle changed: keep the anchored position, move the object.
    ApplyLocalPosition(ref);
    // ApplyLocalPosition has already recorded the new values. Falling through would store the
    // position from before the move, and the next Sync would take this move for an outside one.
    return;
  }
  lastReference_ = ref;
  lastLocal_ = local;
}

void RectTransform::ApplyLocalPosition(Vec2 ref) const {
  const Vec3 p = object().localPosition();
  const Vec2 target = ref + anchoredPosition_;
  // The cache is written before the object moves, so a Sync that runs during SetLocalPosition
  // already finds matching values. The object's z is kept.
  lastReference_ = ref;
  lastLocal_ = target;
  synced_ = true;
  if (target != p.xy()) object().SetLocalPosition({target.x, target.y, p.z});
}

Vec2 RectTransform::anchoredPosition() const {
  Sync();
  return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
  Sync();
  anchoredPosition_ = p;
  ApplyLocalPosition(AnchorReference());
}

void RectTransform::SetAnchorMin(Vec2 v) {
  SetAnchors(v, anchorMax_);
}
void RectTransform::SetAnchorMax(Vec2 v) {
  SetAnchors(anchorMin_, v);
}

// Layout changes keep the anchored position and size delta; the object moves to match.
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  // Must run before the anchors change, to pick up a move made through the object; otherwise
  // ApplyLocalPosition would undo it with the old anchored position. An object moved from 0 to 30
  // with reference 0 gets anchored position 30, and ends at 230 if the new reference is 200.
  Sync();
  anchorMin_ = min;
  anchorMax_ = max;
  ApplyLocalPosition(AnchorReference());
}

// With equal anchors the object stays where it is and the rectangle shifts around it. With anchors
// apart the reference moves too, and the object with it.
void RectTransform::SetPivot(Vec2 v) {
  Sync();
  pivot_ = v;
  ApplyLocalPosition(AnchorReference());
}

void RectTransform::SetSizeDelta(Vec2 s) {
  Sync();
  sizeDelta_ = s;
  // The size delta plays no part in this element's own reference, so the rectangle grows or
  // shrinks around a fixed pivot. Children find a changed reference at their next Sync.
  ApplyLocalPosition(AnchorReference());
}

void RectTransform::Place(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition,
                          Vec2 sizeDelta) {
  SetAnchors(anchorMin, anchorMax);
  SetPivot(pivot);
  SetSizeDelta(sizeDelta);
  SetAnchoredPosition(anchoredPosition);
}

Vec2 RectTransform::offsetMin() const {
  return anchoredPosition() - Mul(sizeDelta_, pivot_);
}

Vec2 RectTransform::offsetMax() const {
  return anchoredPosition() + Mul(sizeDelta_, Vec2{1, 1} - pivot_);
}

// Moving one corner keeps the other where it is.
void RectTransform::SetOffsetMin(Vec2 v) {
  // Calling offsetMin also syncs, so anchoredPosition_ can be read directly below. With anchored
  // position 50, size delta 100 and pivot 0.5 the offsets are 0 and 100; setting the minimum to 20
  // gives size delta 80 and anchored position 60, and the maximum remains 60 + 40 = 100.
  const Vec2 delta = v - offsetMin();
  sizeDelta_ -= delta;
  SetAnchoredPosition(anchoredPosition_ + Mul(delta, Vec2{1, 1} - pivot_));
}

void RectTransform::SetOffsetMax(Vec2 v) {
  const Vec2 delta = v - offsetMax();
  sizeDelta_ += delta;
  SetAnchoredPosition(anchoredPosition_ + Mul(delta, pivot_));
}

// Solves size() for the size delta: a width of 300 with anchors 0 and 1 on a parent 400 wide needs
// -100. An axis other than 0 is treated as y.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float value) {
  const RectTransform* parent = parentRect();
  const Vec2 ps = parent ? parent->size() : Vec2{};
  Vec2 sd = sizeDelta_;
  if (axis == 0)
    sd.x = value - (anchorMax_.x - anchorMin_.x) * ps.x;
  else
    sd.y = value - (anchorMax_.y - anchorMin_.y) * ps.y;
  SetSizeDelta(sd);
}

Rect RectTransform::rectInParent() const {
  Sync();
  const Rect r = rect();
  const Vec2 p = object().localPosition().xy();
  return {p.x + r.x, p.y + r.y, r.width, r.height};
}

void RectTransform::SyncWithAncestors() const {
  // Ancestors first, so that every transform on the way up is current.
  std::vector<const RectTransform*> chain;
  // The walk ends at the first parent object without a RectTransform.
  for (const RectTransform* r = this; r; r = r->parentRect()) chain.push_back(r);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Sync();
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
  SyncWithAncestors();
  const Rect r = rect();
  const Mat4 m = object().localToWorld();
  return {m.TransformPoint({r.x, r.y, 0}), m.TransformPoint({r.x, r.y + r.height, 0}),
          m.TransformPoint({r.x + r.width, r.y + r.height, 0}),
          m.TransformPoint({r.x + r.width, r.y, 0})};
}

Rect RectTransform::worldRect() const {
  const auto c = GetWorldCorners();
  float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
  for (const Vec3& p : c) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void RectTransform::Awake() {
  Sync();
}

void RectTransform::Reflect(FieldVisitor& v) {
  // Pending moves are absorbed before the visitor sees or changes anything. Anchors or pivot
  // written in place show up as a new reference at the next Sync, which moves the object. The
  // anchored position is visited as a copy because changing it has to move the object as well.
  Sync();
  v.Field("anchorMin", anchorMin_);
  v.Field("anchorMax", anchorMax_);
  v.Field("pivot", pivot_);
  Vec2 anchored = anchoredPosition_;
  v.Field("anchoredPosition", anchored);
  v.Field("sizeDelta", sizeDelta_);
  if (anchored != anchoredPosition_) SetAnchoredPosition(anchored);
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen, Vec2& local) {
  rect.SyncWithAncestors();
  // The screen ray runs along +z through the point; meet it with the rectangle's plane z = 0.
  const Mat4 toLocal = rect.object().worldToLocal();
  const Vec3 a = toLocal.TransformPoint({screen.x, screen.y, 0});
  const Vec3 b = toLocal.TransformPoint({screen.x, screen.y, 1});
  const Vec3 d = b - a;
  // The ray is parallel to the plane. It has a usable point only if it lies within the plane, and
  // then the starting point is taken.
  if (std::fabs(d.z) < 1e-6f) {
    if (std::fabs(a.z) > 1e-4f) return false;
    local = a.xy();
    return true;
  }
  const float t = -a.z / d.z;
  local = (a + d * t).xy();
  // Also rejects NaN, which passes the comparison with 1e-6 above.
  return std::isfinite(local.x) && std::isfinite(local.y);
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen) {
  Vec2 local;
  return ScreenPointToLocalPointInRectangle(rect, screen, local) && rect.rect().Contains(local);
}

}  // namespace engine
