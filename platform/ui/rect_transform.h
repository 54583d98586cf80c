// RectTransform: the rectangle of a user-interface element, laid out against its parent's
// rectangle by anchors, a pivot, an anchored position and a size delta. The element's position
// lives in its SceneObject's local transform, so world-space maths and other code agree with the
// layout; the anchored position is kept in step with it (see Sync).
#pragma once

#include <array>

#include "platform/core/component.h"
#include "platform/core/vec.h"

namespace engine {

// A rectangle by its lower-left corner and size.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Vec2 min() const { return {x, y}; }
  constexpr Vec2 max() const { return {x + width, y + height}; }
  constexpr Vec2 size() const { return {width, height}; }
  constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr bool Contains(Vec2 p) const {
    return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
  }
  constexpr bool operator==(const Rect&) const = default;
};

class RectTransform : public Cloneable<RectTransform> {
public:
  // Fractions of the parent's rectangle that the element's corners hang from.
  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  // The point of the element (in fractions of its own size) that sits at its position.
  Vec2 pivot() const { return pivot_; }
  void SetPivot(Vec2 v);

  // Position of the pivot relative to the anchors' reference point, in parent units.
  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 p);
  // Size beyond the anchors' span: with equal anchors it is the element's size.
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vec2 s);
  // Anchors, pivot, size delta and anchored position at once (in that order), as a layout
  // places an element.
  void Place(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta);
  // Lower-left and upper-right corners relative to the lower-left and upper-right anchors.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  // Sets the size along one axis (0 x, 1 y) whatever the anchors, keeping the pivot in place.
  void SetSizeWithCurrentAnchors(int axis, float size);

  // The rectangle in the element's own space: the pivot at the origin.
  Rect rect() const;
  Vec2 size() const;
  // The rectangle in the parent's space (parent's pivot at the origin), ignoring own scale.
  Rect rectInParent() const;
  // Corners in world space (the screen, for a user-interface canvas): lower-left, upper-left,
  // upper-right, lower-right.
  std::array<Vec3, 4> GetWorldCorners() const;
  // The axis-aligned box of the world corners.
  Rect worldRect() const;

  // The parent's RectTransform, or nullptr at the top of a user-interface tree.
  RectTransform* parentRect() const;

  // Brings the anchored position in step with the transform: if the object was moved through
  // its SceneObject, the anchored position follows; if the parent's rectangle changed, the
  // object moves so that its anchored position is kept.
  void Sync() const;
  // Sync for every RectTransform from the top of the tree down to this one, so that this
  // object's world matrix is current (before reading it, or a point through it).
  void SyncWithAncestors() const;

  void Reflect(FieldVisitor& v) override;

protected:
  void Awake() override;

private:
  Vec2 AnchorReference() const;  // the point the anchored position is measured from
  void ApplyLocalPosition(Vec2 reference) const;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100, 100};
  // Cached state of Sync; mutable because getters keep it current.
  mutable Vec2 anchoredPosition_{};
  mutable Vec2 lastReference_{};
  mutable Vec2 lastLocal_{};
  mutable bool synced_ = false;
};

// Converts a screen point (pixels, origin bottom-left) to a point in rect's own space.
// Returns false when the rectangle's plane is seen edge-on.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen, Vec2& local);
// Whether a screen point lies inside the rectangle.
bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen);

}  // namespace engine
