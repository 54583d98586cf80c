#include "ads/consent_dialog_fit.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/oriented_place.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

using engine::RectTransform;
using engine::SceneObject;

namespace {
// A child takes its placement for the screen's shape before it is measured or sized here:
// taken later, it would shift the size set here by the difference between its placements.
void FollowShape(SceneObject& o) {
  if (auto* place = o.GetComponent<engine::OrientedPlace>(); place && place->enabled())
    place->Follow();
}

void SetHeight(RectTransform& r, float height) {
  const engine::Vec2 size = r.sizeDelta();
  if (size.y != height) r.SetSizeDelta({size.x, height});
}
}  // namespace

float ConsentDialogFit::LinePitch(const engine::Text& t) {
  const std::shared_ptr<engine::Font> font = t.font ? t.font : engine::Font::Default();
  if (!font || t.fontSize <= 0) return 0;
  // As the text draws: glyphs baked near their size on screen, scaled to it (text.cpp).
  const float onScreen = t.ScreenPixelHeight();
  const float exact = std::clamp(onScreen, 4.f, 128.f);
  const int baked = engine::Font::BakedPixelHeight(exact);
  const float pixelsPerUnit = onScreen / t.fontSize;
  return font->LineHeight(baked) * t.lineSpacing * exact / float(baked) / pixelsPerUnit;
}

void ConsentDialogFit::Arrange() {
  auto* card = object().GetComponent<RectTransform>();
  RectTransform* box = Explanation ? Explanation->rectTransform() : nullptr;
  if (!card || !box) return;
  FollowShape(Explanation->object());
  float choicesTop = 0;
  for (SceneObject* c : object().children()) {
    if (!c->activeSelf() || !c->GetComponent<engine::Button>()) continue;
    FollowShape(*c);
    const auto* r = c->GetComponent<RectTransform>();
    if (!r || r->anchorMax().y != 0) continue;  // only controls standing on the bottom
    choicesTop =
        std::max(choicesTop, r->anchoredPosition().y + r->sizeDelta().y * (1 - r->pivot().y));
  }
  const float pitch = LinePitch(*Explanation);
  const size_t lines = Explanation->Lines().size();
  // Without a font nothing is drawn: the card keeps the size it was built with.
  if (pitch <= 0 || lines == 0) return;
  const float textHeight = std::ceil(pitch * float(lines));
  const float above = -box->anchoredPosition().y;
  SetHeight(*box, textHeight);
  SetHeight(*card, above + textHeight + Gap + choicesTop);
}

void ConsentDialogFit::Reflect(engine::FieldVisitor& v) {
  v.Ref("Explanation", Explanation);
  v.Field("Gap", Gap);
}
