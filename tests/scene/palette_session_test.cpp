// The palette in the whole game, opened on the cat as --open-picture 0 does: swatches tapped
// and the strip dragged through the real input path, strokes painted, and the canvas read back
// from FinalRendererTexture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "painter/painter.h"
#include "palette/infinite_scroll.h"
#include "palette/scroll_content.h"
#include "platform/audio/sound_player.h"
#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/sprite.h"
#include "platform/store/settings_store.h"
#include "platform/ui/graphic.h"
#include "platform/ui/scroll_rect.h"
#include "scene/game_setup.h"
#include "tests/harness/harness.h"
#include "tests/painter/painter_fixture.h"

using engine::Color8;
using engine::PixelTexture;
using engine::Vec2;
using engine::Vec3;

namespace {

// The sum must exceed 690, so it is the average that counts: (255, 255, 181) passes with 691
// although its blue is low. Alpha is ignored.
bool Light(Color8 c) {
  return c.r + c.g + c.b > 3 * 230;
}
std::string Hex(Color8 c) {
  return InfiniteScroll::ToRGBHex(c.ToColorF());
}
// What the canvas holds for a palette colour: the GPU rounds each channel to its nearest byte.
std::string Hex(engine::ColorF c) {
  return Hex(c.ToColor8());
}
// Each channel is compared on its own and the tolerance is inclusive: with 3, a red of 100 matches
// 103 but not 104. Alpha is not compared.
bool Near(Color8 a, Color8 b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

// GoogleTest builds a new fixture for each test, so each one starts its own game in SetUp and no
// tool, swatch or stroke carries over from another test's scene.
class PaletteSession : public ::testing::Test {
protected:
  // Declared before the harness because members are destroyed in reverse order: the harness goes
  // first, while the assets still exist.
  std::unique_ptr<SceneAssets> assets;
  std::unique_ptr<harness::Harness> h;
  // This pointer and the palette below it are borrowed from the running game, so they may only be
  // used while the harness lives.
  Painter* painter = nullptr;
  InfiniteScroll* palette = nullptr;
  Vec2 spot;  // a canvas pixel with light paper all around: strokes there stay in one region

  void SetUp() override {
    GameStart start{COLORBOOK_BINARY_DIR "/assets", {}, 0};
    ConfigResult config = LoadStartConfig(start);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests need not check
    // the pointers again.
    ASSERT_TRUE(config.config) << config.error;
    h = std::make_unique<harness::Harness>([&](engine::Scene& s) {
      // A start after the ad consent was answered, so no panel covers the picture.
      engine::SettingsStore::Current().SetInt("PersonalizeAds", 1);
      assets = StartGame(s, start, std::move(*config.config));
    });
    // 60 steps make a second of game time, so the painting screen has a second and a half to open
    // before it is looked up.
    h->Step(90);
    ASSERT_NE(h->Find("Painter"), nullptr) << "the painting screen did not open";
    painter = h->Find("Painter")->GetComponent<Painter>();
    palette = InfiniteScroll::instance;
    ASSERT_TRUE(painter && palette);
    spot = FindSpot();
  }

  PixelTexture Canvas() { return h->ReadTarget(*painter->FinalRendererTexture); }
  // Looked up afresh on each call because tapping a tool can switch the palette to another strip.
  // Do not keep the reference across such a tap.
  ScrollContent& shown() const { return *palette->scrollcontent; }
  int page() const { return shown().currentPage; }

  // Strokes reach 40 pixels to each side of the spot and at most 30 rows above or below it, so a
  // box of 55 by 45 pixels each way is sampled at every third pixel. The margin of 60 keeps those
  // samples inside the texture at the left, right and far rows.
  Vec2 FindSpot() const {
    const PixelTexture& art = *painter->OriginalTexture;
    const int w = art.width(), hgt = art.height();
    for (int y = hgt / 3; y < hgt - 60; y += 9)
      for (int x = 60; x < w - 60; x += 9) {
        bool clear = true;
        for (int dy = -45; dy <= 45 && clear; dy += 3)
          for (int dx = -55; dx <= 55 && clear; dx += 3)
            clear = Light(art.GetPixel(x + dx, y + dy));
        if (clear) return {float(x), float(y)};
      }
    // The ASSERT macros need a function returning void, so the failure is recorded here and (0, 0)
    // is returned.
    ADD_FAILURE() << "no clear spot on the line art";
    return {};
  }

  // The window pixel over the centre of canvas pixel (x, y).
  Vec2 WindowOf(float x, float y) const {
    return painter_test::CanvasToWindow(*h, *painter, *painter->Maincam, x, y);
  }
  void Script(const std::string& lines) {
    const engine::ScriptResult r = h->Run(lines);
    // This return leaves only the helper: the test is marked as failed, but its caller goes on
    // with the next statement.
    ASSERT_TRUE(r.ok) << r.message;
  }
  // A stroke across the spot, `rows` canvas pixels above it.
  void Stroke(float rows = 0) {
    // The ends are fixed in canvas pixels and converted, because the script's drag takes window
    // pixels. The stroke is therefore 80 canvas pixels long at whatever scale the picture is
    // shown.
    const Vec2 a = WindowOf(spot.x - 40, spot.y + rows), b = WindowOf(spot.x + 40, spot.y + rows);
    Script("drag " + std::to_string(a.x) + " " + std::to_string(a.y) + " " + std::to_string(b.x) +
           " " + std::to_string(b.y) + " 10");
  }
  // Reads the middle of a stroke, so `rows` must be the value that was given to Stroke.
  Color8 Painted(const PixelTexture& canvas, float rows = 0) const {
    return canvas.GetPixel(int(spot.x), int(spot.y + rows));
  }

  // Taps swatch `id`, first walking the strip there through visible swatches.
  void TapSwatch(int id) {
    // The limit of 40 taps ends the walk if the strip never reaches the swatch, and the assertion
    // after the loop then reports where it stopped.
    for (int guard = 0; guard < 40 && page() != id; ++guard) {
      const int n = static_cast<int>(shown().rtChildren.size());
      // Takes the shorter way round the ring, at most two swatches per tap. With 12 swatches,
      // going from 2 to 9 is 7 forward, more than half, so it steps back: 2, 0, 10, 9. Adding n
      // before each remainder keeps it from going negative.
      int step = (id - page() + n) % n;
      step = step <= n / 2 ? std::min(step, 2) : -std::min(n - step, 2);
      const int next = (page() + step + n) % n;
      Script("tap-object " + std::to_string(next) + "\nwait 0.4");
    }
    ASSERT_EQ(page(), id);
  }

  // Every slot of the strip's view holds a swatch, one pitch apart, none twice.
  void ExpectStripFull(const char* when) const {
    // OffsetY serves here as the factor from the strip's own units to scene units, in which the
    // object positions are given.
    const float scale = palette->OffsetY;
    const float pitch = (shown().childWidth + shown().itemSpacing) * scale;
    const float half = shown().childWidth * 0.5f * scale;
    const float centre = palette->object().position().x;
    const float left = centre - shown().width * scale / 2,
                right = centre + shown().width * scale / 2;
    std::vector<float> xs;
    for (auto* rt : shown().rtChildren) {
      const float x = rt->object().position().x;
      // A swatch that is only partly inside the view counts too, so the outermost ones may stick
      // out over the edges.
      if (x + half > left && x - half < right) xs.push_back(x);
    }
    std::sort(xs.begin(), xs.end());
    ASSERT_FALSE(xs.empty()) << when;
    // One item spacing may be empty at the edge, since the next swatch may have just slid out.
    // With a width of 100, a spacing of 20 and scale 1, the first centre may lie up to 70 past the
    // left edge.
    EXPECT_LE(xs.front() - half - (pitch - 2 * half), left) << when << ": a gap at the left";
    EXPECT_GE(xs.back() + half + (pitch - 2 * half), right) << when << ": a gap at the right";
    // A difference near zero means two swatches in one place, and one of two pitches means a
    // missing swatch.
    for (size_t i = 1; i < xs.size(); ++i)
      EXPECT_NEAR(xs[i] - xs[i - 1], pitch, 0.05f) << when << ": a gap or a swatch twice";
  }
};

TEST_F(PaletteSession, FirstStrokeWithoutAnyButtonIsOpaqueBrushPaint) {
  Stroke();
  const PixelTexture canvas = Canvas();
  EXPECT_EQ(Hex(Painted(canvas)), Hex(palette->m_Colors[6]))
      << "swatch 6, opaque (a marker would let the paper show through)";
  EXPECT_EQ(Painted(canvas).a, 255);
}

TEST_F(PaletteSession, ATappedSwatchIsThePaint) {
  for (int id : {8, 3}) {
    SCOPED_TRACE(id);
    TapSwatch(id);
    Stroke(float(id));
    EXPECT_EQ(Hex(Painted(Canvas(), float(id))), Hex(palette->m_Colors[id]));
  }
}

TEST_F(PaletteSession, DraggedStripStaysFullCoastsAndSnapsToThePaint) {
  const Vec3 c = palette->object().position();
  const Vec2 centre = h->ToWindow({c.x, c.y});
  for (float direction : {-1.f, 1.f}) {
    SCOPED_TRACE(direction < 0 ? "to the left" : "to the right");
    // Four swipes of 440 pixels each way: over three window widths, the strip always moving.
    for (int swipe = 0; swipe < 4; ++swipe) {
      // Starts 220 pixels on the far side of the centre, and 20 moves of 22 pixels end 220 on the
      // other side.
      const float from = centre.x - direction * 220;
      h->Press(from, centre.y);
      for (int i = 1; i <= 20; ++i) {
        h->Move(from + direction * 22 * i, centre.y);
        ExpectStripFull("dragging");
      }
      h->Release(from + direction * 440, centre.y);
      ASSERT_NE(palette->scrollRect->velocity().x, 0) << "released at speed";
      // Three frames are too few for the strip to rest, so the next press catches it moving. The
      // last swipe gets none, which leaves the whole coast to the loop below.
      if (swipe < 3) h->Step(3);
      ExpectStripFull("between swipes");
      // The strip check returns only from itself, so without this exit one gap would be reported
      // again for frame after frame.
      if (HasFailure()) return;
    }
    int coasting = 0;
    for (; coasting < 600 && palette->scrollRect->velocity().x != 0; ++coasting) {
      h->Step();
      ExpectStripFull("coasting");
      if (HasFailure()) return;
    }
    EXPECT_GT(coasting, 2) << "the strip coasts before it snaps";
    for (int i = 0; i < 30; ++i) {
      h->Step();
      ExpectStripFull("snapping");
    }
    const int snapped = page();
    // The page number indexes both the swatch objects and the colours, so the centred swatch and
    // the paint are checked against the same number.
    EXPECT_NEAR(shown().rtChildren[snapped]->object().position().x, c.x, 0.5f)
        << "the snapped swatch is in the middle";
    Stroke(direction * 20);
    EXPECT_EQ(Hex(Painted(Canvas(), direction * 20)), Hex(palette->m_Colors[snapped]));
  }
}

TEST_F(PaletteSession, EachToolPaintsItsOwnRememberedColour) {
  // The brush gets swatch 2 and the pen swatch 5. Returning to the brush by way of glitter must
  // bring back 2, not the later 5.
  TapSwatch(2);
  Script("tap-object PenButton");
  TapSwatch(5);
  Script("tap-object GlitterButton\nwait 0.4\ntap-object BrushButton\nwait 0.4");
  Stroke(-20);
  EXPECT_EQ(Hex(Painted(Canvas(), -20)), Hex(palette->m_Colors[2]))
      << "the brush, back from glitter";
  Script("tap-object PenButton\nwait 0.4");
  Stroke(20);
  EXPECT_EQ(Hex(Painted(Canvas(), 20)), Hex(palette->m_Colors[5])) << "the pen";
}

TEST_F(PaletteSession, GlitterAndPatternStrokesRepeatTheChosenTile) {
  const struct {
    const char* button;
    int swatch;
    const std::vector<std::shared_ptr<engine::SpriteImage>>& tiles;
  } effects[] = {{"GlitterButton", 3, palette->m_Glitter},
                 {"PatternButton", 5, palette->m_Patterne}};
  float rows = -30;
  for (const auto& e : effects) {
    SCOPED_TRACE(e.button);
    Script(std::string("tap-object ") + e.button + "\nwait 0.4");
    // Must follow the tool's tap, because the walk uses whichever strip is shown at that moment.
    TapSwatch(e.swatch);
    Stroke(rows);
    const PixelTexture canvas = Canvas();
    const PixelTexture& tile = *e.tiles[e.swatch]->texture;
    int match = 0, white = 0, total = 0;
    // The stroke's core: 60 pixels along it, 11 rows across it.
    for (int dy = -5; dy <= 5; ++dy)
      for (int dx = -30; dx < 30; ++dx) {
        const int x = int(spot.x) + dx, y = int(spot.y + rows) + dy;
        const Color8 got = canvas.GetPixel(x, y);
        // The tile repeats from the canvas origin, not from the start of the stroke: with a tile
        // 64 wide, canvas column 130 shows tile column 2.
        match += Near(got, tile.GetPixel(x % tile.width(), y % tile.height()), 3);
        white += got.r > 250 && got.g > 250 && got.b > 250;
        ++total;
      }
    // Of 660 pixels at least 646 must match. The white count is needed as well, because a blank
    // white tile would also match bare paper.
    EXPECT_GE(match, total * 98 / 100) << "the canvas shows the tile at its own pixel size";
    EXPECT_LT(white, total / 2) << "not a white stroke";
    rows += 60;
  }
}

TEST_F(PaletteSession, AnimatedGlitterSparklesOnlyInsideItsStroke) {
  Script("tap-object AnimatedGlitterButton\nwait 0.4");
  TapSwatch(4);
  Stroke();
  EXPECT_EQ(Hex(Painted(Canvas())), Hex(palette->m_Colors[4])) << "in the chosen colour";
  h->Step(60);
  const PixelTexture a = h->ReadFrame();
  h->Step(30);  // half a second
  const PixelTexture b = h->ReadFrame();
  // The stroke's box on the screen, with the brush radius around it.
  const Vec2 w0 = WindowOf(spot.x - 40 - 16, spot.y - 16),
             w1 = WindowOf(spot.x + 40 + 16, spot.y + 16);
  // Window y counts from the top but the frame's rows run from the bottom: in a frame 800 high,
  // window y 200 becomes row 600.
  const Vec2 s0{w0.x, float(a.height()) - w0.y}, s1{w1.x, float(a.height()) - w1.y};
  int inside = 0, outside = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      if (a.GetPixel(x, y) == b.GetPixel(x, y)) continue;
      const bool in = x >= std::min(s0.x, s1.x) - 1 && x <= std::max(s0.x, s1.x) + 1 &&
                      y >= std::min(s0.y, s1.y) - 1 && y <= std::max(s0.y, s1.y) + 1;
      (in ? inside : outside)++;
    }
  EXPECT_GT(inside, 20) << "the glitter sparkles";
  EXPECT_EQ(outside, 0) << "nothing else on the screen changes";
}

TEST_F(PaletteSession, EffectSoundsComeBeforeTheSelectionAndToolSoundsAfterIt) {
  // The palette's clips started by one tap, in the order they started.
  auto played = [&](const std::string& object) {
    std::vector<engine::ObjectHandle> before;
    for (engine::SceneObject* o : h->scene().roots()) before.emplace_back(o);
    Script("tap-object " + object);
    std::vector<std::string> clips;
    for (engine::SceneObject* o : h->scene().roots()) {
      if (std::any_of(before.begin(), before.end(), [o](auto& b) { return b.get() == o; }))
        continue;
      auto* p = o->GetComponent<engine::SoundPlayer>();
      if (p && p->clip && p->clip->name() != "click") clips.push_back(p->clip->name());
    }
    return clips;
  };
  using List = std::vector<std::string>;
  const std::pair<const char*, List> cases[] = {
      {"PenButton", {"select_color", "pen_mode"}},
      {"BrushButton", {"select_color", "brush_mode"}},
      {"MarkerButton", {"select_color", "brush_mode"}},
      {"BucketButton", {"select_color", "fill_mode"}},
      {"GlitterButton", {"glitter_mode", "select_color"}},
      {"PatternButton", {"pattern_mode", "select_color"}},
      {"AnimatedGlitterButton", {"animated_glitter_mode", "select_color"}},
      {"5", {"select_color"}},
  };
  for (const auto& [object, clips] : cases) {
    EXPECT_EQ(played(object), clips) << object;
    h->Step(60);  // the main channel's clip ends
  }
}

}  // namespace

TEST_F(PaletteSession, EveryToolAfterEveryEffectShowsExactlyItsOwnPalette) {
  const std::pair<const char*, ScrollContent*> buttons[] = {
      {"BrushButton", palette->ColorsScrollContent},
      {"MarkerButton", palette->ColorsScrollContent},
      {"PenButton", palette->ColorsScrollContent},
      {"BucketButton", palette->ColorsScrollContent},
      {"GlitterButton", palette->GlitterScrollContent},
      {"AnimatedGlitterButton", palette->AnimationGlitterScrollContent},
      {"PatternButton", palette->PatterneScrollContent},
  };
  const ScrollContent* contents[] = {palette->ColorsScrollContent, palette->GlitterScrollContent,
                                     palette->AnimationGlitterScrollContent,
                                     palette->PatterneScrollContent};
  // Checks both the active flags and the palette's own pointer, since a strip could be visible
  // while the palette still works on another.
  auto expectShown = [&](const char* after, const char* button, const ScrollContent* want) {
    for (const ScrollContent* c : contents)
      EXPECT_EQ(c->object().activeSelf(), c == want)
          << c->object().name() << " after " << after << " then " << button;
    EXPECT_EQ(palette->scrollcontent, want) << after << " then " << button;
  };
  // Each button once after each other, so every tool follows every effect and vice versa.
  for (const auto& [first, firstContent] : buttons)
    for (const auto& [second, secondContent] : buttons) {
      // Neither tap is followed by a wait, so the strips must already be switched when the second
      // script returns. The loops cover 49 pairs, including each button after itself.
      Script(std::string("tap-object ") + first);
      Script(std::string("tap-object ") + second);
      expectShown(first, second, secondContent);
    }
}
