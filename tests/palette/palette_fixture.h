// A hand-built palette for the palette's unit tests, headless and without a window: a canvas
// of 1080 x 1920, the strip (scroll view, viewport, the four palette contents and two extra
// children), the swatch templates with their tap bound to ColorInfo.Set, seven tool icons with
// "Normal" and "Selected" animators and their own materials, and a painter (inactive, so it
// never paints) whose brush material records what the palette writes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "painter/painter.h"
#include "palette/color_info.h"
#include "palette/infinite_scroll.h"
#include "palette/scroll_content.h"
#include "platform/gfx/material.h"
#include "platform/gfx/sprite.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_rect.h"
#include "tests/platform/ui/ui_fixture.h"

// Reaches the carousel's private steps and state.
class InfiniteScrollAccess {
public:
  static void MakeColors(InfiniteScroll& s) { s.MakeColors(); }
  static uint8_t ToByte(float f) { return InfiniteScroll::ToByte(f); }
  static int GetNearestPage(const InfiniteScroll& s) { return s.GetNearestPage(); }
  static bool ReachedThreshold(const InfiniteScroll& s, const engine::SceneObject& o) {
    return s.ReachedThreshold(o);
  }
  static int& currentPage(InfiniteScroll& s) { return s._currentPage; }
  static bool& lerp(InfiniteScroll& s) { return s._lerp; }
};

namespace palette_test {

inline constexpr float kSwatch = 100;   // swatch size, layout units (= pixels here)
inline constexpr float kSpacing = 20;   // gap between swatches
inline constexpr float kStripW = 1000;  // the strip's width
inline constexpr int kTiles = 8;        // glitter and pattern images

struct PaletteScene {
  engine::test::UiScene ui;
  Painter* painter = nullptr;
  InfiniteScroll* scroll = nullptr;
  engine::ScrollRect* scrollRect = nullptr;
  std::vector<std::shared_ptr<engine::SpriteImage>> glitters, patterns;

  PaletteScene() {
    using namespace engine;
    SceneObject* painterObject = ui.scene.CreateObject("Painter");
    painterObject->SetActive(false);  // created (it registers itself) but never painting
    painter = &painterObject->AddComponent<Painter>();
    painter->Mat = std::make_shared<Material>();

    RectTransform& strip = ui.Rect("Palette", {0.5f, 0}, {0.5f, 0}, {0, 200}, {kStripW, 160});
    scrollRect = &strip.object().AddComponent<ScrollRect>();
    scroll = &strip.object().AddComponent<InfiniteScroll>();
    scroll->onPaintChoice.Bind(painter, [](Painter& p, const PaintChoice& c) { p.ApplyChoice(c); });
    painter->onShowPalette.Bind(
        scroll, [](InfiniteScroll& s, ::Mode m, ::DrawMode d) { s.ShowTool(m, d); });
    RectTransform& viewport = ui.Rect("Viewport", {0, 0}, {1, 1}, {}, {}, &strip.object());
    viewport.object().AddComponent<RectMask>();
    scrollRect->viewport = &viewport;
    scrollRect->onValueChanged.Bind(scroll, [](InfiniteScroll& s, Vec2) { s.OnViewScroll(); });

    const std::pair<const char*, ::DrawMode> contents[] = {
        {"Colors", ::DrawMode::Default},
        {"Glitter", ::DrawMode::Glitter},
        {"AnimationGlitter", ::DrawMode::AnimationGlitter},
        {"Patterne", ::DrawMode::Pattern}};
    ScrollContent* made[4];
    for (int i = 0; i < 4; ++i) {
      RectTransform& c =
          ui.Rect(contents[i].first, {0, 0.5f}, {1, 0.5f}, {}, {0, 160}, &viewport.object());
      c.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
      c.SetSizeDelta({kStripW, 160});
      made[i] = &c.object().AddComponent<ScrollContent>();
      made[i]->drawMode = contents[i].second;
      made[i]->itemSpacing = kSpacing;
      made[i]->Size = {kSwatch, kSwatch};
      c.object().SetActive(false);
    }
    scroll->ColorsScrollContent = made[0];
    scroll->GlitterScrollContent = made[1];
    scroll->AnimationGlitterScrollContent = made[2];
    scroll->PatterneScrollContent = made[3];
    ui.Rect("Ring", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {kSwatch, kSwatch}, &viewport.object());
    ui.Rect("Shade", {0, 0}, {1, 1}, {}, {}, &viewport.object());

    scroll->ColorTemplate = Template("ColorTemplate", strip.object());
    scroll->ColorAnimationTemplate = Template("ColorAnimationTemplate", strip.object());
    InfiniteScrollAccess::MakeColors(*scroll);
    for (int i = 0; i < kTiles; ++i) {
      glitters.push_back(Tile("glitter" + std::to_string(i), Color8(200, 20 * i, 40, 255)));
      patterns.push_back(Tile("pattern" + std::to_string(i), Color8(20 * i, 200, 40, 255)));
    }
    scroll->m_Glitter = glitters;
    scroll->m_Patterne = patterns;
    // A swatch's pitch: a snap moving back half a swatch still finds the strip closed.
    scroll->outOfBoundsThreshold = kSwatch + kSpacing;
    scroll->snap.VelocityThreshold = 200;
    scroll->snap.Duration = 0.3f;

    Tools& t = scroll->tools;
    for (auto [name, slot] : {std::pair{"Futre", &t.Futre},
                              {"Brush", &t.Brush},
                              {"Pen", &t.Pen},
                              {"Bucket", &t.Bucket},
                              {"Patterne", &t.Patterne},
                              {"Glitter", &t.Glitter},
                              {"AnimTools", &t.AnimTools}}) {
      auto& icon = ui.Rect(name, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 100}).object();
      *slot = &icon.AddComponent<RawImage>();
      (*slot)->material = std::make_shared<Material>();
      auto& animator = icon.AddComponent<Animator>();
      animator.states = {{"Normal", {1, 1, 1}, ColorF::White()},
                         {"Selected", {1.2f, 1.2f, 1}, ColorF{1, 0.8f, 0.2f, 1}}};
    }
  }

  // A swatch: an image, its ColorInfo and a button whose tap calls ColorInfo.Set.
  engine::SceneObject* Template(const char* name, engine::SceneObject& parent) {
    engine::Image& image = ui.Box(name, {}, {kSwatch, kSwatch}, &parent);
    auto& info = image.object().AddComponent<ColorInfo>();
    auto& button = image.object().AddComponent<engine::Button>();
    button.onClick.Bind(&info, [](ColorInfo& c) { c.Set(); });
    image.object().SetActive(false);
    return &image.object();
  }

  static std::shared_ptr<engine::SpriteImage> Tile(const std::string& name, engine::Color8 c) {
    auto texture = std::make_shared<engine::PixelTexture>(4, 4, name);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, c);
    return engine::SpriteImage::FromTexture(texture);
  }

  ScrollContent& shown() const { return *scroll->scrollcontent; }
  engine::RectTransform& content() const { return *shown().contentRect; }
  int page() const { return InfiniteScrollAccess::currentPage(*scroll); }
  // Runs frames until the running animations (snaps, tints) are done.
  void Settle() { ui.Frames(40); }
  // The screen position of swatch `id` of the shown palette.
  engine::Vec2 SwatchOnScreen(int id) const {
    const engine::Vec3 p = shown().rtChildren[id]->object().position();
    return {p.x, p.y};
  }
};

}  // namespace palette_test
