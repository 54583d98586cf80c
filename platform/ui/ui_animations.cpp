/*
 * Builds each animation from a getter, a setter, an end value and the scene object it is tied to,
 * then applies the ease. A null element gives back a default-constructed animation and starts
 * nothing. The lambdas keep the raw element pointer, so they rely on the animation ending with
 * that object.
 */
#include "platform/ui/ui_animations.h"

#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace engine {

ValueAnimation AnimateAnchoredPosition(RectTransform* rect, Vec2 target, float duration,
                                       Ease ease) {
  if (!rect) return {};
  return Animations::To<Vec2>([rect] { return rect->anchoredPosition(); },
                              [rect](Vec2 p) { rect->SetAnchoredPosition(p); }, target, duration,
                              &rect->object())
      .SetEase(ease);
}

ValueAnimation AnimateAnchoredX(RectTransform* rect, float x, float duration, Ease ease) {
  if (!rect) return {};
  return Animations::To<float>([rect] { return rect->anchoredPosition().x; },
                               [rect](float v) {
                                 // Reads y afresh at each step, so a Y animation can run
                                 // alongside: if y has moved from 20 to 30 meanwhile, 30 is kept.
                                 rect->SetAnchoredPosition({v, rect->anchoredPosition().y});
                               },
                               x, duration, &rect->object())
      .SetEase(ease);
}

ValueAnimation AnimateAnchoredY(RectTransform* rect, float y, float duration, Ease ease) {
  if (!rect) return {};
  return Animations::To<float>([rect] { return rect->anchoredPosition().y; },
                               [rect](float v) {
                                 // The mirror case: x is taken from the current position, not from
                                 // the start of the animation.
                                 rect->SetAnchoredPosition({rect->anchoredPosition().x, v});
                               },
                               y, duration, &rect->object())
      .SetEase(ease);
}

ValueAnimation AnimateColor(Graphic* graphic, ColorF target, float duration, Ease ease) {
  if (!graphic) return {};
  // Writes all four channels, alpha included, so running it together with AnimateAlpha() on one
  // graphic makes both write color.a.
  return Animations::To<ColorF>([graphic] { return graphic->color; },
                                [graphic](ColorF c) { graphic->color = c; }, target, duration,
                                &graphic->object())
      .SetEase(ease);
}

ValueAnimation AnimateAlpha(Graphic* graphic, float alpha, float duration, Ease ease) {
  if (!graphic) return {};
  return Animations::To<float>([graphic] { return graphic->color.a; },
                               [graphic](float a) { graphic->color.a = a; }, alpha, duration,
                               &graphic->object())
      .SetEase(ease);
}

ValueAnimation AnimateAlpha(CanvasGroup* group, float alpha, float duration, Ease ease) {
  if (!group) return {};
  // Fades a whole subtree, since the renderer multiplies the group's alpha into everything below
  // it and skips the subtree at 0.
  return Animations::To<float>([group] { return group->alpha(); },
                               [group](float a) { group->SetAlpha(a); }, alpha, duration,
                               &group->object())
      .SetEase(ease);
}

}  // namespace engine
