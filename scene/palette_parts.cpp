/*
 * Supplies the materials and tile pictures of a paint palette and rebuilds the tool buttons as
 * layered icons. ToolIcons loads one masked material and hands it to ToolIcon for each button,
 * which moves the button's art into a child, puts a white disc behind it and lays a paint mask on
 * top. The buttons must already exist under the toolbar, and the pass must run once: a second
 * would take the disc for the tool's art.
 */
#include "scene/palette_parts.h"

#include <string>

#include "platform/core/log.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "scene/ui_factory.h"

using engine::ColorF;
using engine::SceneObject;

namespace palette_parts {

// File stems in the form Tiles takes: with the suffix "_a", "glitter_gold" would become
// paint/glitter_gold_a.png.
const char* const kGlitters[8] = {"glitter_gold",    "glitter_silver", "glitter_pink",
                                  "glitter_blue",    "glitter_green",  "glitter_purple",
                                  "glitter_rainbow", "glitter_red"};
const char* const kPatterns[8] = {"pattern_stripes", "pattern_dots",    "pattern_stars",
                                  "pattern_checks",  "pattern_zigzag",  "pattern_waves",
                                  "pattern_hearts",  "pattern_confetti"};

// Pairs the shared vertex shader with the fragment shader called name. The result is never null,
// so callers can use it unchecked.
std::shared_ptr<engine::Material> Material(const SceneAssets& assets, const char* name) {
  const auto dir = assets.assetDir() / "shaders";
  std::string error;
  auto m = engine::Material::FromFiles((dir / "ui_masked.vert").string(),
                                       (dir / (std::string(name) + ".frag")).string(), error);
  if (!m) {
    // The plain interface shader still shows colours and icons, only without masks.
    engine::Log("Palette material: " + error);
    m = std::make_shared<engine::Material>();
    m->SetColor("_Color", ColorF::White());
  }
  // Set after both branches, so the fallback carries the requested name and blends the same way.
  m->SetName(name);
  m->SetBlendMode(engine::BlendMode::Alpha);
  return m;
}

// Works on a copy, so swatches drawn with the original material do not start to sparkle.
std::shared_ptr<engine::Material> Sparkling(const engine::Material& swatch) {
  auto m = std::make_shared<engine::Material>(swatch);
  m->SetFloat("_Sparkle", 1);
  return m;
}

// Gives one entry per name in the same order, so an index into names also finds its tile.
std::vector<std::shared_ptr<engine::SpriteImage>> Tiles(SceneAssets& assets,
                                                        std::span<const char* const> names,
                                                        const char* suffix) {
  std::vector<std::shared_ptr<engine::SpriteImage>> tiles;
  for (const char* n : names)
    tiles.push_back(
        assets.Picture(assets.assetDir() / "paint" / (std::string(n) + suffix + ".png")));
  return tiles;
}

namespace {
engine::RawImage* ToolIcon(engine::Scene& scene, SceneAssets& assets,
                           const std::shared_ptr<engine::Material>& masked,
                           SceneObject* bottomTools, const char* button, const char* art) {
  using ui::Stretch;
  SceneObject* o = bottomTools->FindChild(button);
  if (!o) return nullptr;
  auto* backdrop = o->GetComponent<engine::Image>();
  auto* control = o->GetComponent<engine::Button>();
  if (!backdrop) return nullptr;
  // Keep the art before the next line replaces it with the disc.
  auto toolArt = backdrop->sprite;
  backdrop->sprite = assets.Ui("swatch");  // a white disc, shared with the strip's bar
  engine::Image& look = ui::Image(scene, "Art", o, Stretch(14, 14, 14, 14), toolArt);
  look.raycastTarget = false;
  // The press darkens the art; the backdrop's tint belongs to the animator.
  if (control) control->targetGraphic = &look;
  // Same insets as the art, so the mask lies exactly over the tool's picture.
  SceneObject* paint = ui::Rect(scene, "Paint", o, Stretch(14, 14, 14, 14));
  auto& icon = paint->AddComponent<engine::RawImage>();
  icon.texture = engine::TextureRef(*assets.Ui(std::string(art) + "_paint")->texture);
  icon.raycastTarget = false;
  // A copy for each icon, so a colour or texture set on one tool does not show on the others.
  icon.material = std::make_shared<engine::Material>(*masked);
  auto& animator = paint->AddComponent<engine::Animator>();
  // The animator sits on the paint object but tints the disc behind it. Both states keep the scale
  // at 1, so selecting a tool changes only the disc's colour.
  animator.graphic = backdrop;
  animator.states = {{"Normal", {1, 1, 1}, ColorF::White()},
                     {"Selected", {1, 1, 1}, kSelectedTint}};
  return &icon;
}
}  // namespace

// A button that is absent, or has no Image, leaves its entry null, so check each one before use.
Tools ToolIcons(engine::Scene& scene, SceneAssets& assets, SceneObject* bottomTools) {
  const auto masked = Material(assets, "ui_masked");
  const auto icon = [&](const char* button, const char* art) {
    return ToolIcon(scene, assets, masked, bottomTools, button, art);
  };
  Tools t;
  t.Brush = icon("BrushButton", "tool_brush");
  t.Futre = icon("MarkerButton", "tool_marker");
  t.Pen = icon("PenButton", "tool_pen");
  t.Bucket = icon("BucketButton", "tool_bucket");
  t.Glitter = icon("GlitterButton", "tool_glitter");
  t.AnimTools = icon("AnimatedGlitterButton", "tool_animated_glitter");
  t.Patterne = icon("PatternButton", "tool_pattern");
  t.Eraser = icon("EraserButton", "tool_eraser");     // nullptr without one
  t.Sticker = icon("StickerButton", "tool_sticker");  // nullptr without stickers
  return t;
}

}  // namespace palette_parts
