// The scene builder's small helpers shared by every screen: buttons with interface art,
// canvases, dimmed panels with a dialog, toolbars, numbered sound variants.
#include "scene/builder.h"

#include <algorithm>

#include "ads/banner_size.h"
#include "platform/core/screen.h"

#include "platform/ui/back_action.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/oriented_place.h"
#include "platform/ui/rect_transform.h"

using engine::ColorF;
using engine::SceneObject;

engine::Button& Builder::Button(const std::string& name, SceneObject* parent,
                                const ui::Place& place, const std::string& art) {
  return ui::Button(scene, name, parent, place, assets.Ui(art));
}

engine::Button& Builder::OnBackKey(engine::Button& button) {
  button.object().AddComponent<engine::BackAction>().button = &button;
  return button;
}

// Takes the object's current rectangle as its portrait placement, so call it only after the object
// has been given its upright place. An object without a RectTransform is left as it is.
void Builder::Landscape(SceneObject* o, const ui::Place& landscape) {
  auto* rt = o->GetComponent<engine::RectTransform>();
  if (!rt) return;
  auto& place = o->AddComponent<engine::OrientedPlace>();
  place.portrait = {rt->anchorMin(), rt->anchorMax(), rt->pivot(), rt->anchoredPosition(),
                    rt->sizeDelta()};
  place.landscape = {landscape.anchorMin, landscape.anchorMax, landscape.pivot, landscape.position,
                     landscape.size};
  // Both placements must be filled in by now, because this call already picks between them.
  place.Follow();
}

// Works from the lengths of the screen's sides, so the orientation asked for need not be the
// current one. With a reference of 1080 x 1920 on a 1440 x 2560 screen, the scale is 1.333 and a
// banner 200 pixels high comes to 150 units.
float Builder::BannerUnits(bool landscape) const {
  const float W = static_cast<float>(engine::Screen::width);
  const float H = static_cast<float>(engine::Screen::height);
  // Without a screen size the scale would be zero and the division below meaningless, so no room
  // is reserved.
  if (W <= 0 || H <= 0) return 0;
  const float shortSide = std::min(W, H), longSide = std::max(W, H);
  // A turned canvas has the same scale either way.
  const engine::Vec2 reference = assets.config().ReferenceResolution;
  const float scale = std::min(shortSide / reference.x, longSide / reference.y);
  // The argument is the screen's height as held: the short side in landscape, the long side in
  // portrait.
  return GetBannerSize::adHeightFor(landscape ? shortSide : longSide) / scale;
}

SceneObject* Builder::Canvas(const std::string& name, int order, SceneObject* parent) {
  SceneObject* o = scene.CreateObject(name, parent);
  o->AddComponent<engine::RectTransform>();
  auto& c = o->AddComponent<engine::Canvas>();
  // The same reference BannerUnits derives its scale from; if the two differed, the room kept for
  // the banner would no longer match its height.
  c.referenceWidth = assets.config().ReferenceResolution.x;
  c.referenceHeight = assets.config().ReferenceResolution.y;
  c.sortingOrder = order;
  c.turnsWithScreen = true;
  return o;
}

SceneObject* Builder::Panel(const std::string& name, SceneObject* parent,
                            const ui::Place& dialogPlace) {
  engine::Image& panel =
      ui::Image(scene, name, parent, ui::Stretch(), nullptr, ColorF{0, 0, 0, 0.45f});
  std::shared_ptr<engine::SpriteImage> frame = assets.Ui("panel_frame");
  // The card's rounded corners and header band (see its art) keep their size at any card size.
  frame->border = {120, 130, 120, 160};
  engine::Image& dialog = ui::Image(scene, "Dialog", &panel.object(), dialogPlace, frame);
  // The card fills dialogPlace whatever the proportions of its art.
  dialog.preserveAspect = false;
  panel.object().SetActive(false);
  return &panel.object();
}

SceneObject* Builder::Toolbar(const std::string& name, const std::string& barName,
                              SceneObject* parent, float edgeY, float height) {
  SceneObject* strip = ui::Rect(scene, name, parent, ui::EdgeStrip(edgeY, height));
  ui::Image(scene, barName, strip, ui::Stretch(), nullptr, kToolbarColor);
  return strip;
}

// A missing number ends the list, while a clip that fails to load only drops out and moves later
// ones down: if "1" of 0, 1, 2 fails, clip 2 lands at index 1.
std::vector<std::shared_ptr<engine::SoundClip>> Builder::NumberedSounds(const std::string& stem) {
  std::vector<std::shared_ptr<engine::SoundClip>> clips;
  for (int i = 0; assets.HasSound(stem + std::to_string(i)); ++i)
    if (auto clip = assets.Sound(stem + std::to_string(i))) clips.push_back(std::move(clip));
  return clips;
}
