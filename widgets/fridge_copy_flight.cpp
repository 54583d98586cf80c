#include "widgets/fridge_copy_flight.h"

#include <algorithm>

#include "platform/anim/animations.h"
#include "platform/anim/ease.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/gfx/sprite.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_animations.h"

using engine::ColorF;
using engine::Rect;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;

namespace {
constexpr float kFlashAlpha = 0.9f;
constexpr float kPrintShare = 0.45f;   // the print leaves at this share of the picture's size
constexpr float kLandingShare = 0.5f;  // and lands at this share of the button's
constexpr float kBorder = 10;          // the print's white border, in canvas units
constexpr float kShadow = 6;           // how far its shadow falls, right and down
constexpr ColorF kShadowColour{0, 0, 0, 0.25f};
constexpr float kFadeShare = 0.3f;  // the share of the way over which the print fades
// The objects go a little after their animations' end, so a last frame shows the end.
constexpr float kLinger = 0.05f;

// A screen rectangle as the centre and size of a child of `root` anchored at its centre.
struct Placed {
  Vec2 centre, size;
};
Placed InRoot(const RectTransform& root, const Rect& screen) {
  Vec2 a, b;
  engine::ScreenPointToLocalPointInRectangle(root, {screen.x, screen.y}, a);
  engine::ScreenPointToLocalPointInRectangle(
      root, {screen.x + screen.width, screen.y + screen.height}, b);
  const Vec2 middle = root.rect().center();
  return {(a + b) * 0.5f - middle, b - a};
}

SceneObject* Centred(engine::Scene& scene, const char* name, SceneObject* parent, const Placed& p) {
  SceneObject* o = scene.CreateObject(name, parent);
  auto& rt = o->AddComponent<RectTransform>();
  rt.Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, p.centre, p.size);
  return o;
}
}  // namespace

void FridgeCopyFlight::Play(std::shared_ptr<engine::PixelTexture> picture) {
  auto* root = object().GetComponent<RectTransform>();
  if (!root || !area || !picture || picture->width() <= 0 || picture->height() <= 0) return;
  area->SyncWithAncestors();
  // The picture as the drawing area shows it: fitted, in its own proportions, centred.
  const Rect a = area->worldRect();
  const float fit = std::min(a.width / picture->width(), a.height / picture->height());
  const Vec2 shown{picture->width() * fit, picture->height() * fit};
  const Vec2 c = a.center();
  const Rect shownRect{c.x - shown.x / 2, c.y - shown.y / 2, shown.x, shown.y};
  const Placed onPicture = InRoot(*root, shownRect);

  SceneObject* flash = Centred(scene(), "FridgeFlash", &object(), onPicture);
  auto& light = flash->AddComponent<engine::Image>();
  light.color = ColorF{1, 1, 1, kFlashAlpha};
  light.raycastTarget = false;
  engine::AnimateAlpha(&light, 0, flashSeconds, engine::Ease::OutQuad);
  scene().Destroy(flash, flashSeconds + kLinger);

  if (!target) return;
  target->SyncWithAncestors();
  const Placed button = InRoot(*root, target->worldRect());
  const Placed start{onPicture.centre, onPicture.size * kPrintShare};
  SceneObject* print = Centred(scene(), "FridgeThumbnail", &object(), start);
  // A soft shadow, the white border of a print, and the painting on it.
  const auto layer = [&](const char* name, Vec2 offset, Vec2 inset) {
    SceneObject* o = scene().CreateObject(name, print);
    o->AddComponent<RectTransform>().Place({0, 0}, {1, 1}, {0.5f, 0.5f}, offset, inset);
    auto& image = o->AddComponent<engine::Image>();
    image.raycastTarget = false;
    return &image;
  };
  engine::Image* shadow = layer("Shadow", {kShadow, -kShadow}, {});
  shadow->color = kShadowColour;
  engine::Image* border = layer("Border", {}, {});
  engine::Image* image = layer("Picture", {}, {-2 * kBorder, -2 * kBorder});
  auto sprite = std::make_shared<engine::SpriteImage>();
  sprite->texture = std::move(picture);
  image->sprite = sprite;
  // The print goes into the button: it fades over the last part of its way.
  const float fadeFrom = flightDelay + flightSeconds * (1 - kFadeShare);
  for (engine::Image* part : {shadow, border, image})
    engine::AnimateAlpha(part, 0, flightSeconds * kFadeShare).SetDelay(fadeFrom);

  auto* rt = print->GetComponent<RectTransform>();
  const float height = std::max(button.size.y * kLandingShare, 2 * kBorder + 1);
  const Vec2 landing{height * start.size.x / std::max(start.size.y, 1.f), height};
  engine::AnimateAnchoredPosition(rt, button.centre, flightSeconds, engine::Ease::InOutQuad)
      .SetDelay(flightDelay);
  engine::Animations::To<Vec2>([rt] { return rt->sizeDelta(); },
                               [rt](Vec2 s) { rt->SetSizeDelta(s); }, landing, flightSeconds, print)
      .SetEase(engine::Ease::InQuad)
      .SetDelay(flightDelay);
  scene().Destroy(print, flightDelay + flightSeconds + kLinger);
}

void FridgeCopyFlight::Reflect(engine::FieldVisitor& v) {
  v.Field("flashSeconds", flashSeconds);
  v.Field("flightDelay", flightDelay);
  v.Field("flightSeconds", flightSeconds);
  v.Ref("area", area);
  v.Ref("target", target);
}
