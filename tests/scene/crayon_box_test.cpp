// The crayon box in the whole game at a 1080 x 2340 phone of 400 dpi, held upright and turned:
// the family edition shows its 24 crayons at once, distinct, each at least 9 mm and on the
// screen; a tap paints with that crayon and rings it, each tool keeps its own; the effects
// show their tiles as a grid. The built-in edition keeps the carousel. Frames are written
// beside the build (crayon_box_*.png) for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "painter/painter.h"
#include "palette/crayon_box.h"
#include "palette/infinite_scroll.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/material.h"
#include "platform/gfx/sprite.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/store/settings_store.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "scene/game_setup.h"
#include "tests/harness/harness.h"
#include "tests/painter/painter_fixture.h"

using engine::Color8;
using engine::ColorF;
using engine::Rect;
using engine::SceneObject;
using engine::Vec2;

namespace {

const std::filesystem::path kAssets = COLORBOOK_BINARY_DIR "/assets";
constexpr float kDpi = 400;
constexpr float kMinMillimetres = 9;
// No two crayons closer than this in CIE76: far beyond a just-noticeable difference (about 2.3),
// so each reads as a colour of its own, not a shade of its neighbour.
constexpr float kMinDeltaE = 20;

// CIE L*a*b* of an sRGB colour (D65 white).
struct Lab {
  float L, a, b;
};
Lab ToLab(ColorF c) {
  const auto linear = [](float v) {
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  const float r = linear(c.r), g = linear(c.g), b = linear(c.b);
  const float X = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
  const float Y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
  const float Z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
  const auto f = [](float t) {
    return t > 216.f / 24389 ? std::cbrt(t) : (24389.f / 27 * t + 16) / 116;
  };
  return {116 * f(Y) - 16, 500 * (f(X) - f(Y)), 200 * (f(Y) - f(Z))};
}
float DeltaE(ColorF p, ColorF q) {
  const Lab a = ToLab(p), b = ToLab(q);
  return std::hypot(a.L - b.L, a.a - b.a, a.b - b.b);
}

std::string Hex(Color8 c) {
  return InfiniteScroll::ToRGBHex(c.ToColorF());
}

class Game {
public:
  // `family`: the family edition as it ships; else the built-in one.
  explicit Game(bool family) {
    GameStart start{kAssets,
                    family ? BuiltInEditionFile(kAssets, "family") : std::filesystem::path(), 0};
    ConfigResult config = LoadStartConfig(start);
    if (!config.config) throw std::runtime_error(config.error);
    harness::HarnessOptions options;
    options.windowWidth = 1080;
    options.windowHeight = 2340;
    options.dpi = kDpi;
    h = std::make_unique<harness::Harness>(
        [&](engine::Scene& s) {
          engine::SettingsStore::Current().SetInt("PersonalizeAds", 1);
          assets = StartGame(s, start, std::move(*config.config));
        },
        options);
    h->Step(90);
    if (SceneObject* quad = h->Find("Painter")) painter = quad->GetComponent<Painter>();
  }

  void Script(const std::string& lines) {
    const engine::ScriptResult r = h->Run(lines);
    ASSERT_TRUE(r.ok) << r.message;
  }
  void Turn(int width, int height) {
    std::string error;
    ASSERT_TRUE(h->platform().ResizeWindow(width, height, error)) << error;
    h->Step(3);
  }
  Rect RectOf(const std::string& name) const {
    SceneObject* o = h->Find(name);
    const auto* rt = o ? o->GetComponent<engine::RectTransform>() : nullptr;
    return rt ? rt->worldRect() : Rect{};
  }
  std::string Shot(const std::string& name) {
    h->Step(2);
    return painter_test::WritePng(h->ReadFrame(), "crayon_box_" + name, 1);
  }

  // A canvas pixel with light paper around it and 80 pixels above, and a short stroke
  // across a row there, which gives the paint at its middle.
  Vec2 Spot() const {
    const engine::PixelTexture& art = *painter->OriginalTexture;
    for (int y = art.height() / 3; y < art.height() - 60; y += 9)
      for (int x = 60; x < art.width() - 60; x += 9) {
        bool clear = true;
        for (int dy = -30; dy <= 80 && clear; dy += 4)
          for (int dx = -50; dx <= 50 && clear; dx += 4)
            clear = painter_test::Light(art.GetPixel(x + dx, y + dy));
        if (clear) return {float(x), float(y)};
      }
    ADD_FAILURE() << "no clear spot on the line art";
    return {};
  }
  Color8 StrokeAt(Vec2 spot) {
    const auto at = [&](float x) {
      const Vec2 w = painter_test::CanvasToWindow(*h, *painter, *painter->Maincam, x, spot.y);
      return std::to_string(w.x) + " " + std::to_string(w.y);
    };
    Script("drag " + at(spot.x - 30) + " " + at(spot.x + 30) + " 8\nwait 0.2");
    return h->ReadTarget(*painter->FinalRendererTexture).GetPixel(int(spot.x), int(spot.y));
  }

  std::unique_ptr<SceneAssets> assets;
  std::unique_ptr<harness::Harness> h;
  Painter* painter = nullptr;
};

// The swatches named "<stem> 0", "<stem> 1", ... that are shown: each on the screen, at least
// 9 mm, under a finger (a tap at its centre lands on it), none overlapping another or the
// drawing area; and laid out as a grid, in more than one row and more than one column.
std::vector<SceneObject*> ExpectGridOnScreen(Game& game, const std::string& stem, int count) {
  std::vector<SceneObject*> swatches;
  const float W = float(engine::Screen::width), H = float(engine::Screen::height);
  const Rect area = game.RectOf("CustomSize");
  std::set<int> xs, ys;
  std::vector<Rect> rects;
  for (int i = 0; i < count; ++i) {
    const std::string name = stem + " " + std::to_string(i);
    SceneObject* o = game.h->Find(name);
    if (!o) {
      ADD_FAILURE() << name << " is not shown";
      continue;
    }
    swatches.push_back(o);
    const Rect r = game.RectOf(name);
    EXPECT_GE(r.x, -0.5f) << name;
    EXPECT_GE(r.y, -0.5f) << name;
    EXPECT_LE(r.x + r.width, W + 0.5f) << name;
    EXPECT_LE(r.y + r.height, H + 0.5f) << name;
    const float mm = std::min(r.width, r.height) / kDpi * 25.4f;
    EXPECT_GE(mm, kMinMillimetres) << name << " is " << mm << " mm";
    engine::PointerEventData tap;
    tap.position = r.center();
    std::vector<engine::RaycastResult> hits;
    engine::EventSystem::current()->RaycastAll(tap, hits);
    EXPECT_TRUE(!hits.empty() && hits.front().object == o) << name << " is not under a finger";
    const auto overlaps = [](const Rect& a, const Rect& b) {
      return a.x < b.x + b.width - 0.5f && b.x < a.x + a.width - 0.5f &&
             a.y < b.y + b.height - 0.5f && b.y < a.y + a.height - 0.5f;
    };
    EXPECT_FALSE(overlaps(r, area)) << name << " lies on the drawing area";
    for (const Rect& other : rects) EXPECT_FALSE(overlaps(r, other)) << name << " overlaps";
    rects.push_back(r);
    xs.insert(int(std::lround(r.center().x)));
    ys.insert(int(std::lround(r.center().y)));
  }
  EXPECT_EQ(game.h->Find(stem + " " + std::to_string(count)), nullptr) << "one swatch too many";
  EXPECT_GT(xs.size(), 1u) << stem << ": a single column";
  EXPECT_GT(ys.size(), 1u) << stem << ": a single row";
  return swatches;
}

struct Shape {
  const char* name;
  int w, h;
};
const Shape kShapes[] = {{"upright", 1080, 2340}, {"turned", 2340, 1080}};

TEST(CrayonBox, FamilyShowsTwentyFourDistinctCrayonsAllAtOnceEitherWayUp) {
  Game game(true);
  ASSERT_NE(game.painter, nullptr);
  EXPECT_EQ(game.h->Find("Palette"), nullptr) << "the carousel is not built";
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    game.Turn(shape.w, shape.h);
    const std::vector<SceneObject*> crayons = ExpectGridOnScreen(game, "Crayon", 24);
    ASSERT_EQ(crayons.size(), 24u);
    float closest = 1e9f;
    std::string pair;
    for (size_t i = 0; i < crayons.size(); ++i)
      for (size_t j = i + 1; j < crayons.size(); ++j) {
        const float d = DeltaE(crayons[i]->GetComponent<engine::Image>()->color,
                               crayons[j]->GetComponent<engine::Image>()->color);
        if (d < closest) closest = d, pair = crayons[i]->name() + " and " + crayons[j]->name();
      }
    EXPECT_GE(closest, kMinDeltaE) << pair << " are alike";
    game.Shot(std::string("family_") + shape.name);
    // Each effect's swatches the same way, its own grid in place of the crayons.
    const std::pair<const char*, const char*> effects[] = {
        {"GlitterButton", "Glitter"},
        {"AnimatedGlitterButton", "AnimatedGlitter"},
        {"PatternButton", "Pattern"}};
    for (const auto& [button, stem] : effects) {
      SCOPED_TRACE(stem);
      game.Script(std::string("tap-object ") + button + "\nwait 0.3");
      EXPECT_EQ(game.h->Find("Crayon 0"), nullptr) << "the crayons stay shown";
      ExpectGridOnScreen(game, stem, std::string(stem) == "AnimatedGlitter" ? 24 : 8);
      if (std::string(stem) == "Glitter") game.Shot(std::string("glitter_") + shape.name);
    }
    game.Script("tap-object BrushButton\nwait 0.3");
  }
}

// The ring of each swatch of a grid: which are shown.
std::vector<int> Ringed(Game& game, const std::string& stem, int count) {
  std::vector<int> out;
  for (int i = 0; i < count; ++i)
    if (SceneObject* s = game.h->Find(stem + " " + std::to_string(i)))
      if (SceneObject* ring = s->FindChild("Ring"); ring && ring->activeInHierarchy())
        out.push_back(i);
  return out;
}

TEST(CrayonBox, ATapPaintsWithThatCrayonRingsItAndEachToolKeepsItsOwn) {
  Game game(true);
  ASSERT_NE(game.painter, nullptr);
  const Vec2 spot = game.Spot();
  const auto colour = [&](int i) {
    return game.h->Find("Crayon " + std::to_string(i))->GetComponent<engine::Image>()->color;
  };
  struct Step {
    const char* taps;  // script lines
    int ringed;        // the crayon ringed after them
    float rows;        // where the stroke goes, above the spot (-1: no stroke)
  };
  // The brush takes the tan skin, the pen keeps black until it takes the light brown; back on
  // the brush its tan is ringed and paints again, upright and turned.
  const Step steps[] = {
      {"tap-object Crayon 16", 16, 0},
      {"tap-object PenButton", 23, -1},
      {"tap-object Crayon 18", 18, 24},
      {"tap-object BrushButton", 16, 48},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.taps);
    game.Script(std::string(step.taps) + "\nwait 0.3");
    EXPECT_EQ(Ringed(game, "Crayon", 24), std::vector<int>{step.ringed});
    if (step.rows < 0) continue;
    const Color8 painted = game.StrokeAt({spot.x, spot.y + step.rows});
    EXPECT_EQ(Hex(painted), Hex(colour(step.ringed).ToColor8()));
  }
  game.Turn(2340, 1080);
  EXPECT_EQ(Ringed(game, "Crayon", 24), std::vector<int>{16}) << "turned, the ring stays";
  game.Script("tap-object Crayon 9\nwait 0.3");
  EXPECT_EQ(Ringed(game, "Crayon", 24), std::vector<int>{9});
  game.Shot("chosen_turned");
  game.Turn(1080, 2340);

  // An effect's tap gives the painter its tile and rings it.
  game.Script("tap-object PatternButton\nwait 0.3\ntap-object Pattern 5\nwait 0.3");
  EXPECT_EQ(Ringed(game, "Pattern", 8), std::vector<int>{5});
  const CrayonBox& box = *CrayonBox::instance;
  ASSERT_GT(box.patternTiles.size(), 5u);
  EXPECT_EQ(game.painter->Mat->GetTexture("_PatternTex"),
            engine::TextureRef(*box.patternTiles[5]->texture));
  EXPECT_EQ(game.painter->Mat->GetFloat("_UsePattern"), 1.f);
  game.Shot("pattern_upright");
}

// The built-in edition keeps the designed carousel: no crayon box, the strip of swatches.
TEST(CrayonBox, TheBuiltInEditionKeepsTheCarousel) {
  Game game(false);
  ASSERT_NE(game.painter, nullptr);
  EXPECT_EQ(game.h->Find("CrayonBox"), nullptr);
  EXPECT_EQ(game.h->Find("Crayon 0"), nullptr);
  EXPECT_NE(game.h->Find("Palette"), nullptr);
  ASSERT_NE(InfiniteScroll::instance, nullptr);
  EXPECT_EQ(InfiniteScroll::instance->m_Colors.size(), 39u);
  game.Shot("built_in_upright");
}

}  // namespace
