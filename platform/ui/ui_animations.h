// Value animations of user-interface properties, on top of the animation service: anchored
// position (both axes or one), the colour or alpha of a graphic, a canvas group's alpha. Each
// animation targets the element's object, so it ends quietly when that object is destroyed;
// the ease is the service's default unless one is given.
#pragma once

#include "platform/anim/animations.h"
#include "platform/anim/ease.h"

namespace engine {

class RectTransform;
class Graphic;
class CanvasGroup;

ValueAnimation AnimateAnchoredPosition(RectTransform* rect, Vec2 target, float duration,
                                       Ease ease = kDefaultEase);
ValueAnimation AnimateAnchoredX(RectTransform* rect, float x, float duration,
                                Ease ease = kDefaultEase);
ValueAnimation AnimateAnchoredY(RectTransform* rect, float y, float duration,
                                Ease ease = kDefaultEase);
ValueAnimation AnimateColor(Graphic* graphic, ColorF target, float duration,
                            Ease ease = kDefaultEase);
// The alpha of the graphic's colour only; the other channels stay as they are.
ValueAnimation AnimateAlpha(Graphic* graphic, float alpha, float duration,
                            Ease ease = kDefaultEase);
ValueAnimation AnimateAlpha(CanvasGroup* group, float alpha, float duration,
                            Ease ease = kDefaultEase);

}  // namespace engine
