/*
 * Switches a rectangle between two placements as the screen changes shape. Follow can be called
 * repeatedly: it returns early while the shape equals applied_, and otherwise writes the rectangle
 * once and records the new shape.
 */
#include "platform/ui/oriented_place.h"

#include <string>
#include <utility>

#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace engine {

const Placement& OrientedPlace::current() const {
  return Canvas::ScreenIsLandscape() ? landscape : portrait;
}

void OrientedPlace::Follow() {
  const int shape = Canvas::ScreenIsLandscape() ? 1 : 0;
  if (shape == applied_) return;
  auto* rt = object().GetComponent<RectTransform>();
  // Leaves applied_ unchanged, so a later call tries again.
  if (!rt) return;
  const Placement& to = current();
  Vec2 position = to.anchoredPosition, size = to.sizeDelta;
  if (applied_ >= 0) {
    const Placement& from = applied_ == 1 ? landscape : portrait;
    // With x 0 in portrait and 100 in landscape, an element slid to -30 lands at 70.
    position = rt->anchoredPosition() + (to.anchoredPosition - from.anchoredPosition);
    size = rt->sizeDelta() + (to.sizeDelta - from.sizeDelta);
  }
  rt->Place(to.anchorMin, to.anchorMax, to.pivot, position, size);
  applied_ = shape;
}

void OrientedPlace::Reflect(FieldVisitor& v) {
  for (auto [name, p] : {std::pair{"portrait", &portrait}, std::pair{"landscape", &landscape}}) {
    const std::string n = name;
    v.Field(n + ".anchorMin", p->anchorMin);
    v.Field(n + ".anchorMax", p->anchorMax);
    v.Field(n + ".pivot", p->pivot);
    v.Field(n + ".anchoredPosition", p->anchoredPosition);
    v.Field(n + ".sizeDelta", p->sizeDelta);
  }
}

}  // namespace engine
