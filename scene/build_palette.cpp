// The palette of the painting screen: the strip of swatches across the top of the bottom
// toolbar (its scroll view, the four palettes, the swatch templates, the selection ring) and
// the paint icons on the tool buttons, which show each tool's paint and mark the active one.
#include <algorithm>
#include <string>

#include "painter/painter.h"
#include "palette/color_info.h"
#include "palette/infinite_scroll.h"
#include "palette/scroll_content.h"
#include "platform/anim/ease.h"
#include "platform/core/screen.h"
#include "platform/gfx/material.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_rect.h"
#include "scene/builder.h"
#include "scene/palette_parts.h"

using engine::ColorF;
using engine::SceneObject;
using engine::Vec2;
using ui::At;
using ui::Stretch;

namespace {
constexpr float kSwatch = Builder::kTouchTarget;  // 10 mm on a phone, like every control
constexpr float kSpacing = 24;                    // between swatches
constexpr float kViewportInsetX = 24;             // the bar's rounded ends stay clear of swatches
constexpr float kViewportInsetY = 28;
constexpr float kMaxStripWidth = 1080;  // wider screens centre it: short palettes stay closed
constexpr ColorF kSelectedTint = palette_parts::kSelectedTint;
constexpr ColorF kBarColour{1, 0.99f, 0.96f, 1};

struct StripBuilder {
  engine::Scene& scene;
  SceneAssets& assets;
  // One material for every swatch: a palette on screen draws in one batch.
  std::shared_ptr<engine::Material> swatch = palette_parts::Material(assets, "ui_swatch");
  std::shared_ptr<engine::Material> sparkling = palette_parts::Sparkling(*swatch);

  // A swatch: a round image of its colour or tile with a white rim (drawn by its material), its
  // ColorInfo, and a tap that selects it. The animated-glitter swatch glints.
  SceneObject* SwatchTemplate(const char* name, SceneObject* parent, bool sparkle) {
    engine::Button& button =
        ui::Button(scene, name, parent, At({0.5f, 0.5f}, {}, {kSwatch, kSwatch}), nullptr);
    auto& image = *button.object().GetComponent<engine::Image>();
    image.material = sparkle ? sparkling : swatch;
    button.pressedScale = 0.9f;
    auto& info = button.object().AddComponent<ColorInfo>();
    button.onClick.Bind(&info, [](ColorInfo& c) { c.Set(); });
    button.object().SetActive(false);
    return &button.object();
  }

  ScrollContent* Content(const char* name, SceneObject* viewport, Vec2 size, ::DrawMode mode) {
    SceneObject* o = ui::Rect(scene, name, viewport, At({0.5f, 0.5f}, {}, size));
    auto& content = o->AddComponent<ScrollContent>();
    content.drawMode = mode;
    content.itemSpacing = kSpacing;
    content.Size = {kSwatch, kSwatch};
    o->SetActive(false);
    return &content;
  }
};
}  // namespace

void Builder::PaletteStrip(SceneObject* bottomTools, float height) {
  StripBuilder b{scene, assets};
  const GameConfig& config = assets.config();
  // The screen's width in canvas units (the canvas scales with the screen's height).
  const float scale = engine::Screen::height > 0 ? static_cast<float>(engine::Screen::height) /
                                                       config.ReferenceResolution.y
                                                 : 1.f;
  const float screenWidth = scale > 0 ? engine::Screen::width / scale : kMaxStripWidth;
  const float width = std::min(kMaxStripWidth, screenWidth);

  // The strip catches drags anywhere on it (its own image is see-through); the bar is drawn
  // from the white disc the tool buttons' backdrops use: two round ends and a band between
  // them, rather than a texture of its own.
  const float barHeight = height - 8;
  engine::Image& catcher =
      ui::Image(scene, "Palette", bottomTools, At({0.5f, 1}, {0, -8}, {width, barHeight}), nullptr,
                ColorF::Clear());
  SceneObject* strip = &catcher.object();
  const auto disc = assets.Ui("swatch");
  for (float side : {0.f, 1.f})
    ui::Image(scene, side == 0 ? "BarStart" : "BarEnd", strip,
              At({side, 0.5f}, {}, {barHeight, barHeight}), disc, kBarColour)
        .raycastTarget = false;
  // The disc of the swatch art has a radius of 62 of its 128 pixels: the band matches it.
  const float band = barHeight * (0.5f - 62.f / 128.f);
  ui::Image(scene, "Bar", strip, Stretch(barHeight / 2, band, barHeight / 2, band), nullptr,
            kBarColour)
      .raycastTarget = false;
  auto& scrollRect = strip->AddComponent<engine::ScrollRect>();
  scrollRect.horizontal = true;
  scrollRect.vertical = false;
  scrollRect.inertia = true;
  scrollRect.decelerationRate = config.snap.DecelerationRate;
  auto& palette = strip->AddComponent<InfiniteScroll>();
  // The palette announces each choice; the painter paints with it.
  palette.onPaintChoice.Bind(painter, [](Painter& p, const PaintChoice& c) { p.ApplyChoice(c); });
  // The painter's tool buttons ask the palette to show their effect's swatches.
  if (painter) {
    painter->onShowPalette.Bind(
        &palette, [](InfiniteScroll& s, ::Mode m, ::DrawMode d) { s.ShowTool(m, d); });
    palette.tool = painter->mode;
    palette.effect = painter->DrawMode;
  }

  SceneObject* viewport =
      ui::Rect(scene, "Viewport", strip,
               Stretch(kViewportInsetX, kViewportInsetY - 8, kViewportInsetX, kViewportInsetY));
  viewport->AddComponent<engine::RectMask>();
  scrollRect.viewport = viewport->GetComponent<engine::RectTransform>();
  const Vec2 contentSize{width - 2 * kViewportInsetX, kSwatch + kSpacing};
  // The four palettes first, in effect order; the two decorations after them stay shown.
  palette.ColorsScrollContent =
      b.Content("ColorsScrollContent", viewport, contentSize, ::DrawMode::Default);
  palette.GlitterScrollContent =
      b.Content("GlitterScrollContent", viewport, contentSize, ::DrawMode::Glitter);
  palette.AnimationGlitterScrollContent = b.Content("AnimationGlitterScrollContent", viewport,
                                                    contentSize, ::DrawMode::AnimationGlitter);
  palette.PatterneScrollContent =
      b.Content("PatterneScrollContent", viewport, contentSize, ::DrawMode::Pattern);
  // Exactly two: changing palette hides every viewport child but the last two, so with one
  // the pattern palette would never be hidden again.
  ui::Place shine = Stretch();
  shine.anchorMin = {0, 0.62f};
  ui::Image(scene, "Shine", viewport, shine, nullptr, ColorF{1, 1, 1, 0.12f}).raycastTarget = false;
  ui::Place gloss = Stretch();
  gloss.anchorMin = {0, 0.84f};
  ui::Image(scene, "Gloss", viewport, gloss, nullptr, ColorF{1, 1, 1, 0.1f}).raycastTarget = false;
  // The ring is wider than the swatches' mask, so it hangs from the strip, on the mask's centre.
  const Vec2 viewportCentre{0, (kViewportInsetY - 8 - kViewportInsetY) / 2};
  ui::Image(scene, "SelectionRing", strip,
            At({0.5f, 0.5f}, viewportCentre, {kSwatch + 28, kSwatch + 28}),
            assets.Ui("swatch_frame"), kSelectedTint)
      .raycastTarget = false;

  palette.ColorTemplate = b.SwatchTemplate("ColorTemplate", strip, false);
  palette.ColorAnimationTemplate = b.SwatchTemplate("ColorAnimationTemplate", strip, true);
  palette.m_Colors = InfiniteScroll::GeneratedColors();
  using palette_parts::kGlitters, palette_parts::kPatterns;
  palette.m_Glitter = palette_parts::Tiles(assets, kGlitters);
  palette.m_Patterne = palette_parts::Tiles(assets, kPatterns);
  palette.m_GlitterFaces = palette_parts::Tiles(assets, kGlitters, "_swatch");
  palette.m_PatterneFaces = palette_parts::Tiles(assets, kPatterns, "_swatch");
  palette.outOfBoundsThreshold = config.snap.outOfBoundsThreshold * scale;
  palette.snap.VelocityThreshold = config.snap.VelocityThreshold;
  palette.snap.Duration = config.snap.Duration;
  palette.snap.Easing = engine::EaseFromName(config.snap.Easing, engine::kDefaultEase);
  scrollRect.onValueChanged.Bind(&palette, [](InfiniteScroll& s, Vec2) { s.OnViewScroll(); });

  Tools& t = palette.tools;
  t = palette_parts::ToolIcons(scene, assets, bottomTools);
  // Until a tool is used each icon shows what it will paint first: its remembered colour, or
  // the swatch a first showing selects (for glitter and pattern its small face: the full tile
  // goes to the GPU only once chosen).
  const auto colour = [&](int i) {
    return i < static_cast<int>(palette.m_Colors.size()) ? palette.m_Colors[i] : ColorF::White();
  };
  const auto tile = [](const auto& tiles) {
    return tiles.empty()
               ? engine::TextureRef()
               : engine::TextureRef(*tiles[std::min<size_t>(6, tiles.size() - 1)]->texture);
  };
  if (t.Brush) t.Brush->color = colour(palette.OldBrushColorid);
  if (t.Futre) t.Futre->color = colour(palette.OldFutreColorid);
  if (t.Pen) t.Pen->color = colour(palette.OldPenColorid);
  if (t.Bucket) t.Bucket->color = colour(palette.OldBucketColorid);
  if (t.AnimTools) t.AnimTools->color = colour(6);
  if (t.Glitter) t.Glitter->material->SetTexture("_CustomTex", tile(palette.m_GlitterFaces));
  if (t.Patterne) t.Patterne->material->SetTexture("_CustomTex", tile(palette.m_PatterneFaces));
}
