// The whole game in the harness, opened on the cat as --open-picture 0 does, played with
// script lines at window positions; the canvas is read back from FinalRendererTexture. The
// places to press are found on the captured line art, so the checks do not depend on where the
// picture's lines happen to be.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game_manager.h"
#include "catalogue/set_image.h"
#include "catalogue/texture_store.h"
#include "painter/painter.h"
#include "platform/core/frame_demand.h"
#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/gpu_texture.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/sprite.h"
#include "platform/imaging/shrink.h"
#include "platform/sdl/app.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/store/settings_store.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "scene/game_setup.h"
#include "tests/harness/harness.h"
#include "tests/harness/temp_dir.h"
#include "tests/painter/painter_fixture.h"

using engine::Color8;
using engine::PixelTexture;
using engine::Vec2;
using engine::Vec3;

namespace {

using painter_test::Dark;
using painter_test::Light;
const auto RegionOf = painter_test::LightRegionOf;

class PaintingSession : public ::testing::Test {
protected:
  std::unique_ptr<SceneAssets> assets;
  std::unique_ptr<harness::Harness> h;
  Painter* painter = nullptr;

  void SetUp() override { Start(); }

  // A start of the game on the cat, on a fresh data folder or on an earlier run's.
  void Start(const std::filesystem::path& dataDir = {}) {
    h.reset();
    assets.reset();
    GameStart start{COLORBOOK_BINARY_DIR "/assets", {}, 0};
    ConfigResult config = LoadStartConfig(start);
    ASSERT_TRUE(config.config) << config.error;
    h = std::make_unique<harness::Harness>(
        [&](engine::Scene& s) {
          // A start after the ad consent was answered, so no panel covers the picture.
          engine::SettingsStore::Current().SetInt("PersonalizeAds", 1);
          assets = StartGame(s, start, std::move(*config.config));
        },
        harness::HarnessOptions{.dataDir = dataDir});
    Settle();
    engine::SceneObject* quad = h->Find("Painter");
    ASSERT_NE(quad, nullptr) << "the painting screen did not open";
    painter = quad->GetComponent<Painter>();
    ASSERT_NE(painter, nullptr);
    ASSERT_NE(painter->OriginalTexture, nullptr);
    ASSERT_GT(painter->texWidth, 100);
  }

  // Enough frames for the fade, the line-art capture and the loading routine.
  void Settle() { h->Step(90); }
  // Back in the gallery an interstitial covers the screen; the child closes it.
  void CloseInterstitial() {
    if (h->Find("Card")) Script("tap-object Close\nframes 2");
  }

  const PixelTexture& art() const { return *painter->OriginalTexture; }
  PixelTexture Canvas() { return h->ReadTarget(*painter->FinalRendererTexture); }

  // The window pixel over the centre of canvas pixel (x, y), through the quad and the camera.
  Vec2 WindowOf(int x, int y) const {
    return painter_test::CanvasToWindow(*h, *painter, *painter->Maincam, x, y);
  }
  std::string At(int x, int y) const {
    const Vec2 p = WindowOf(x, y);
    return std::to_string(p.x) + " " + std::to_string(p.y);
  }
  void Script(const std::string& lines) {
    const engine::ScriptResult r = h->Run(lines);
    ASSERT_TRUE(r.ok) << r.message;
  }
  void Drag(Vec2 a, Vec2 b, int moves = 12) {
    const Vec2 wa = WindowOf(int(a.x), int(a.y)), wb = WindowOf(int(b.x), int(b.y));
    Script("drag " + std::to_string(wa.x) + " " + std::to_string(wa.y) + " " +
           std::to_string(wb.x) + " " + std::to_string(wb.y) + " " + std::to_string(moves));
  }

  // A horizontal walk from the middle of the picture: a light pixel, the dark outline it meets
  // going right, and the first light pixel past that outline (in another region).
  struct Crossing {
    Vec2 inside, outline, beyond;
  };
  Crossing FindCrossing() const {
    const int w = art().width(), hgt = art().height();
    for (int y = hgt / 2; y < hgt - 40; y += 7) {
      for (int x = w / 4; x < w - 60; ++x) {
        if (!Light(art().GetPixel(x, y)) || !Light(art().GetPixel(x + 1, y))) continue;
        int ink = x + 1;
        while (ink < w && !Dark(art().GetPixel(ink, y))) ++ink;
        if (ink - x < 30 || ink >= w - 40) continue;  // keep clear of the outline itself
        int past = ink;
        while (past < w && !Light(art().GetPixel(past, y))) ++past;
        if (past + 30 >= w || past - ink > 20) continue;
        const Vec2 inside{float(ink - 30), float(y)};
        if (RegionOf(art(), ink - 30, y)[y * w + past + 20]) continue;  // same region
        return {inside, {float(ink), float(y)}, {float(past + 20), float(y)}};
      }
    }
    ADD_FAILURE() << "no outline crossing found on the line art";
    return {};
  }

  // Canvas pixels that differ from the line art.
  static int Changed(const PixelTexture& canvas, const PixelTexture& art) {
    return painter_test::CountDifferences(canvas, art);
  }
};

TEST_F(PaintingSession, OpensOnTheLineArtAndAStrokeAcrossAnOutlinePaintsOnlyTheInside) {
  EXPECT_EQ(h->Field("GameManager", "GameManager", "SelectedImageID"), 0);
  ASSERT_EQ(Changed(Canvas(), art()), 0) << "a fresh canvas is the line art";
  const Crossing c = FindCrossing();
  const std::vector<bool> region = RegionOf(art(), int(c.inside.x), int(c.inside.y));
  Drag(c.inside, c.beyond);
  const PixelTexture canvas = Canvas();
  painter_test::WritePng(canvas, "session_stroke", 1);
  EXPECT_GT(Changed(canvas, art()), 200) << "the stroke painted";
  const int w = canvas.width();
  int outside = 0;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < w; ++x) {
      if (region[y * w + x] || canvas.GetPixel(x, y) == art().GetPixel(x, y)) continue;
      // Anti-aliased rim pixels of the region's own outline may darken; nothing else changes.
      bool nearRegion = false;
      for (int dy = -2; dy <= 2 && !nearRegion; ++dy)
        for (int dx = -2; dx <= 2 && !nearRegion; ++dx) {
          const int nx = x + dx, ny = y + dy;
          nearRegion = nx >= 0 && ny >= 0 && nx < w && ny < canvas.height() && region[ny * w + nx];
        }
      outside += !nearRegion || Light(art().GetPixel(x, y));
    }
  EXPECT_EQ(outside, 0) << "paint crossed the outline";
  EXPECT_TRUE(Dark(canvas.GetPixel(int(c.outline.x), int(c.outline.y))));
  EXPECT_EQ(canvas.GetPixel(int(c.beyond.x), int(c.beyond.y)),
            art().GetPixel(int(c.beyond.x), int(c.beyond.y)));
}

TEST_F(PaintingSession, PressOnAnOutlineOrATapPaintsNothing) {
  const Crossing c = FindCrossing();
  Drag(c.outline, c.inside);
  EXPECT_EQ(Changed(Canvas(), art()), 0) << "a stroke that starts on an outline";
  Script("tap " + At(int(c.inside.x), int(c.inside.y)));
  EXPECT_EQ(Changed(Canvas(), art()), 0) << "a tap with the brush";
}

// Whether a pixel of the region lies diagonally next to (x, y).
bool TouchesDiagonally(const std::vector<bool>& region, int w, int x, int y) {
  const int h = static_cast<int>(region.size()) / w;
  for (int dy : {-1, 1})
    for (int dx : {-1, 1}) {
      const int nx = x + dx, ny = y + dy;
      if (nx >= 0 && ny >= 0 && nx < w && ny < h && region[ny * w + nx]) return true;
    }
  return false;
}

TEST_F(PaintingSession, BucketTapFillsExactlyTheRegionUnderTheFinger) {
  Script("tap-object BucketButton");
  const Crossing c = FindCrossing();
  const int x = int(c.inside.x), y = int(c.inside.y);
  Script("tap " + At(x, y));
  const PixelTexture canvas = Canvas();
  painter_test::WritePng(canvas, "session_bucket", 1);
  const std::vector<bool> region = RegionOf(art(), x, y);
  EXPECT_NE(canvas.GetPixel(x, y), art().GetPixel(x, y));
  int missed = 0, spilled = 0;
  const int w = canvas.width();
  for (int py = 0; py < canvas.height(); ++py)
    for (int px = 0; px < w; ++px) {
      const bool changed = canvas.GetPixel(px, py) != art().GetPixel(px, py);
      if (region[py * w + px]) missed += !changed;
      // Outside the light region only its anti-aliased rim may take paint: pixels that are not
      // light, or a light speck the rim cuts off in a corner, touching the region diagonally.
      else if (changed && Light(art().GetPixel(px, py)) && !TouchesDiagonally(region, w, px, py))
        ++spilled;
    }
  EXPECT_EQ(missed, 0);
  EXPECT_EQ(spilled, 0);
}

TEST_F(PaintingSession, DraggingOffTheCanvasAndBackLeavesTheGapUnpainted) {
  const Crossing c = FindCrossing();
  const int y = int(c.inside.y);
  // From inside, out through the bottom toolbar's side of the window, and back in.
  const Vec2 a = WindowOf(int(c.inside.x), y);
  Script("press " + std::to_string(a.x) + " " + std::to_string(a.y) + "\nmove " +
         std::to_string(a.x) + " " + std::to_string(a.y + 4) + "\nmove " + std::to_string(a.x) +
         " 958\nmove " + std::to_string(a.x + 2) + " 959\nmove " + std::to_string(a.x) + " " +
         std::to_string(a.y + 6) + "\nrelease " + std::to_string(a.x) + " " +
         std::to_string(a.y + 6));
  const PixelTexture canvas = Canvas();
  // Nothing was painted between the press and the window's bottom edge except near the ends.
  const Vec2 bottom = WindowOf(int(c.inside.x), 0);
  int bridged = 0;
  for (int py = 0; py < y - 40; ++py)
    bridged += canvas.GetPixel(int(c.inside.x), py) != art().GetPixel(int(c.inside.x), py);
  EXPECT_EQ(bridged, 0) << "bottom of the canvas at window y " << bottom.y;
}

TEST_F(PaintingSession, FivePressesFiveUndosClearAndUndoKeepTheLineArt) {
  const Crossing c = FindCrossing();
  std::vector<PixelTexture> states{Canvas()};
  for (int i = 0; i < 5; ++i) {
    Drag({c.inside.x - 4 * i, c.inside.y}, {c.inside.x - 4 * i, c.inside.y + 12}, 4);
    states.push_back(Canvas());
  }
  for (int i = 1; i <= 5; ++i) EXPECT_NE(Changed(states[i], states[i - 1]), 0) << i;
  // Four snapshots are kept: undo walks back to the state after the first stroke, then stops.
  for (int i = 4; i >= 1; --i) {
    Script("tap-object UndoButton");
    EXPECT_EQ(Changed(Canvas(), states[i]), 0) << "undo to state " << i;
  }
  Script("tap-object UndoButton");
  EXPECT_EQ(Changed(Canvas(), states[1]), 0) << "the fifth undo only plays its sound";

  Script("tap-object ClearButton\ntap-object UndoButton");
  EXPECT_EQ(Changed(Canvas(), art()), 0) << "clear then undo keeps the line art";
}

TEST_F(PaintingSession, LeavingSavesThePictureAndReopeningShowsThePaint) {
  Script("tap-object BucketButton");
  const Crossing c = FindCrossing();
  Script("tap " + At(int(c.inside.x), int(c.inside.y)));
  const PixelTexture painted = Canvas();
  Script("tap-object BackButton");
  h->Step(90);
  EXPECT_EQ(h->Find("Painter"), nullptr) << "the painting screen closed";
  const std::optional<PixelTexture> saved = TextureStore::ReadTextureFromStore("image_0");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->width(), painted.width());
  EXPECT_EQ(Changed(*saved, painted), 0);

  // The gallery's tile now shows the painted picture, at a quarter of its size.
  ASSERT_NE(h->Find("Image 0"), nullptr);
  const SetImage* tile = h->Find("Image 0")->GetComponent<SetImage>();
  ASSERT_TRUE(tile && tile->image && tile->image->sprite && tile->image->sprite->texture);
  EXPECT_EQ(tile->image->sprite->texture->width(), painted.width() / 4);
  EXPECT_EQ(Changed(*tile->image->sprite->texture, engine::ShrinkBy(painted, 4)), 0);
  const SetImage* other = h->Find("Image 1")->GetComponent<SetImage>();
  ASSERT_TRUE(other && other->image && other->image->sprite && other->image->sprite->texture);
  EXPECT_TRUE(engine::TextureCache::Holds(*other->image->sprite->texture)) << "on show";
  CloseInterstitial();
  Script("tap-object Image 0");
  Settle();
  ASSERT_NE(h->Find("Painter"), nullptr);
  EXPECT_EQ(Changed(Canvas(), painted), 0) << "reopening shows the paint";
  // The gallery's art left the GPU with the gallery (it comes back from its files).
  EXPECT_TRUE(other->image->sprite->texture->drawnOnly());
  EXPECT_FALSE(engine::TextureCache::Holds(*other->image->sprite->texture));
}

// The line art is drawn into its target once per opening; the target keeps it while the child
// paints, and the next picture opened replaces it.
TEST_F(PaintingSession, EachOpeningCapturesItsPictureOnceAndTheTargetKeepsIt) {
  engine::SceneObject* capture = h->Find("CustomRendercam");
  ASSERT_NE(capture, nullptr);
  EXPECT_FALSE(capture->GetComponent<engine::Camera>()->enabled()) << "no redraw every frame";
  const PixelTexture first = h->ReadTarget(*painter->CustomRenderTex);
  EXPECT_EQ(Changed(first, art()), 0);
  h->Step(10);
  EXPECT_EQ(Changed(h->ReadTarget(*painter->CustomRenderTex), first), 0);

  Script("tap-object BackButton");
  h->Step(90);
  CloseInterstitial();
  Script("tap-object Image 1");
  Settle();
  ASSERT_NE(h->Find("Painter"), nullptr);
  const PixelTexture second = h->ReadTarget(*painter->CustomRenderTex);
  EXPECT_GT(Changed(second, first), 1000) << "another picture's lines";
  EXPECT_EQ(Changed(second, art()), 0);
  EXPECT_EQ(Changed(Canvas(), art()), 0) << "the canvas starts from the new line art";
}

}  // namespace

// Fingers, the way a phone reports them: one paints as the mouse does; a second that lands
// during the stroke (a palm, the other hand) neither starts a stroke, nor moves this one, nor
// joins the two; lifting the first ends the stroke while the second is still down.
TEST_F(PaintingSession, ASecondFingerDuringAStrokeChangesNothing) {
  const Crossing c = FindCrossing();
  const Vec2 from = WindowOf(int(c.inside.x), int(c.inside.y));
  const Vec2 to = WindowOf(int(c.inside.x), int(c.inside.y) + 12);
  const Vec2 palm = WindowOf(int(c.beyond.x), int(c.beyond.y));
  auto stroke = [&](bool withPalm) {
    h->QueueFinger(engine::PointerAction::Down, 1, from);
    h->Step();
    // The palm lands once the stroke is under way: a second finger in a stroke's first
    // moments is a pinch instead, which takes the fresh stroke back (the zoom's own tests).
    h->Step(30);
    for (int i = 1; i <= 4; ++i) {
      if (withPalm && i == 2) h->QueueFinger(engine::PointerAction::Down, 2, palm);
      if (withPalm && i > 2)
        h->QueueFinger(engine::PointerAction::Move, 2, palm + Vec2{6.f * i, 0});
      h->QueueFinger(engine::PointerAction::Move, 1, Vec2::Lerp(from, to, i / 4.f));
      h->Step();
    }
    h->QueueFinger(engine::PointerAction::Up, 1, to);
    h->Step();
  };
  stroke(false);
  const PixelTexture clean = Canvas();
  ASSERT_GT(Changed(clean, art()), 100) << "one finger paints";
  Script("tap-object UndoButton");
  ASSERT_EQ(Changed(Canvas(), art()), 0);

  stroke(true);
  const PixelTexture withPalm = Canvas();
  EXPECT_EQ(Changed(withPalm, clean), 0) << "the second finger changed the stroke";
  // The first finger's lift ended the stroke: the second, still down, paints nothing more.
  for (int i = 0; i < 4; ++i) {
    h->QueueFinger(engine::PointerAction::Move, 2, Vec2::Lerp(palm, from, i / 4.f));
    h->Step();
  }
  h->QueueFinger(engine::PointerAction::Up, 2, from);
  h->Step(2);
  EXPECT_EQ(Changed(Canvas(), withPalm), 0) << "the second finger painted after the first left";
}

// Turning the phone (or resizing the window) while painting: every stroke stays, the canvas
// is shown whole in its own proportions inside the new drawing area, and a tap still lands on
// the canvas pixel under the finger.
TEST_F(PaintingSession, ResizingWhilePaintingKeepsThePaintAndTheAim) {
  Script("tap-object BucketButton");
  const Crossing c = FindCrossing();
  Script("tap " + At(int(c.inside.x), int(c.inside.y)));
  const PixelTexture painted = Canvas();
  ASSERT_GT(Changed(painted, art()), 0);

  std::string error;
  // From 9:16 to 19.5:9: the interface now matches the screen's width, not its height.
  ASSERT_TRUE(h->platform().ResizeWindow(540, 1170, error)) << error;
  h->Step(3);
  EXPECT_EQ(Changed(Canvas(), painted), 0) << "the paint survived";
  EXPECT_EQ(painter->texWidth, painted.width());

  // The canvas on screen: inside the drawing area, in the canvas's proportions.
  const auto& v = painter->object().GetComponent<engine::MeshFilter>()->mesh->vertices;
  const engine::Mat4 m = painter->object().localToWorld();
  const Vec3 bl = painter->Maincam->WorldToScreenPoint(m.TransformPoint(v[0]));
  const Vec3 tr = painter->Maincam->WorldToScreenPoint(m.TransformPoint(v[2]));
  const engine::Rect area = painter->CustomSize->worldRect();
  EXPECT_GE(bl.x, area.x - 0.5f);
  EXPECT_GE(bl.y, area.y - 0.5f);
  EXPECT_LE(tr.x, area.x + area.width + 0.5f);
  EXPECT_LE(tr.y, area.y + area.height + 0.5f);
  EXPECT_NEAR((tr.x - bl.x) / (tr.y - bl.y), float(painted.width()) / painted.height(), 0.01f);
  // As large as the area allows, and centred in it.
  EXPECT_NEAR(std::max((tr.x - bl.x) / area.width, (tr.y - bl.y) / area.height), 1, 0.01f);
  EXPECT_NEAR((bl.x + tr.x) / 2, area.center().x, 1);
  EXPECT_NEAR((bl.y + tr.y) / 2, area.center().y, 1);

  // Aim: a bucket tap on another region fills it, and leaves the first as it was.
  const std::vector<bool> first = RegionOf(art(), int(c.inside.x), int(c.inside.y));
  int x = -1, y = -1;
  for (int py = 40; py < art().height() - 40 && x < 0; py += 23)
    for (int px = 40; px < art().width() - 40 && x < 0; px += 23)
      if (Light(art().GetPixel(px, py)) && !first[py * art().width() + px]) x = px, y = py;
  ASSERT_GE(x, 0) << "no second region";
  Script("tap " + At(x, y));
  const PixelTexture after = Canvas();
  EXPECT_NE(after.GetPixel(x, y), painted.GetPixel(x, y)) << "the tap missed its region";
  EXPECT_EQ(after.GetPixel(int(c.inside.x), int(c.inside.y)),
            painted.GetPixel(int(c.inside.x), int(c.inside.y)));
}

// Without animated glitter the canvas is drawn as a plain copy, the same pixels at about half
// the cost, and the painting screen asks for no new frame; with it the canvas shader animates
// every frame. Undo and clear follow what the canvas then holds.
TEST_F(PaintingSession, TheCanvasDrawsPlainUntilAnimatedGlitterIsOnIt) {
  auto* renderer = painter->object().GetComponent<engine::MeshRenderer>();
  auto drawnWith = [&] { return renderer->drawMaterial().name(); };
  auto quietFor = [&](int frames) {
    h->Step(frames);  // the taps' sounds and bursts finish
    engine::FrameDemand::Take();
    h->Step();
    return !engine::FrameDemand::Take();
  };
  Script("tap-object BucketButton");
  const Crossing c = FindCrossing();
  Script("tap " + At(int(c.inside.x), int(c.inside.y)));
  EXPECT_EQ(drawnWith(), "painter_canvas (plain)");
  EXPECT_TRUE(quietFor(240)) << "an idle canvas without glitter asks for frames";
  // Screen pixels across the picture.
  std::vector<Vec2> samples;
  for (int i = 1; i < 8; ++i)
    samples.push_back(WindowOf(painter->texWidth * i / 8, painter->texHeight * (8 - i) / 8));
  auto shot = [&] {
    const PixelTexture frame = h->ReadFrame();
    std::vector<Color8> out;
    for (Vec2 w : samples)
      out.push_back(frame.GetPixel(int(w.x + 0.5f), frame.height() - 1 - int(w.y + 0.5f)));
    return out;
  };
  const std::vector<Color8> plain = shot();

  // Animated glitter in the region beyond the outline: the canvas shader takes over, and away
  // from the glitter it shows the same pixels as the plain copy did.
  Script("tap-object AnimatedGlitterButton");
  Drag({c.beyond.x, c.beyond.y}, {c.beyond.x, c.beyond.y + 10}, 4);
  EXPECT_EQ(drawnWith(), "painter_canvas");
  EXPECT_FALSE(quietFor(240)) << "the glitter must shimmer every frame";
  const std::vector<Color8> shaded = shot();
  for (size_t i = 0; i < samples.size(); ++i) EXPECT_EQ(shaded[i], plain[i]) << "sample " << i;

  Script("tap-object UndoButton");
  h->Step();
  EXPECT_EQ(drawnWith(), "painter_canvas (plain)") << "undone to before the glitter";
  Drag({c.beyond.x, c.beyond.y}, {c.beyond.x, c.beyond.y + 10}, 4);
  EXPECT_EQ(drawnWith(), "painter_canvas");
  Script("tap-object ClearButton");
  h->Step();
  EXPECT_EQ(drawnWith(), "painter_canvas (plain)");
}

// A phone sends a painting game to the background and may end it there; a desktop closes it.
// Either way the picture being painted is stored as Back stores it, and the next start shows
// it in the gallery and on the canvas.
TEST_F(PaintingSession, PauseAndQuitStoreThePictureAndTheNextStartShowsIt) {
  const harness::TempDir temp("colorbook-pause");
  const std::filesystem::path data = temp.file("data");
  Start(data);
  auto storedOnDisk = [&] {
    engine::SettingsStore reader;  // a second connection: only what reached the file
    reader.Open(data);
    return reader.GetString("image_0");
  };
  auto pushApp = [&](SDL_EventType type) {
    SDL_Event e{};
    e.type = type;
    h->platform().PushEvent(e);
    h->Step();
  };

  Script("tap-object BucketButton");
  const Crossing c = FindCrossing();
  Script("tap " + At(int(c.inside.x), int(c.inside.y)));
  const PixelTexture first = Canvas();
  pushApp(SDL_APP_WILLENTERBACKGROUND);
  {
    const auto saved = TextureStore::ReadTextureFromStore("image_0");
    ASSERT_TRUE(saved);
    EXPECT_EQ(Changed(*saved, first), 0);
    EXPECT_FALSE(storedOnDisk().empty());
  }
  pushApp(SDL_APP_DIDENTERFOREGROUND);
  // The child is still painting, with the undo step at hand.
  ASSERT_NE(h->Find("Painter"), nullptr);
  EXPECT_EQ(h->Field("Painter", "Painter", "SavedElement"), 1);

  // Nothing painted since: going away again stores nothing.
  h->store().SetString("image_0", "kept");
  pushApp(SDL_APP_WILLENTERBACKGROUND);
  EXPECT_EQ(h->store().GetString("image_0"), "kept");
  pushApp(SDL_APP_DIDENTERFOREGROUND);

  // Another colour over the same region (as the palette would set it).
  painter->PaintColor = {0, 0, 1, 1};
  Script("tap " + At(int(c.inside.x), int(c.inside.y)));
  const PixelTexture second = Canvas();
  ASSERT_GT(Changed(second, first), 0);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  h->platform().PushEvent(quit);
  EXPECT_EQ(h->app().Run(nullptr, false, {}), 0);

  // The next start: opening the picture shows the paint, and back in the gallery its tile
  // shows the picture (the gallery reads saved pictures when it is first shown).
  Start(data);
  // The gallery is built behind the painting screen, its tiles hidden with it.
  engine::SceneObject& tiles = GameManager::instance->ScrollRectImage->content->object();
  ASSERT_GT(tiles.childCount(), 0u);
  EXPECT_EQ(Changed(Canvas(), second), 0);
  Script("tap-object BackButton\nwait 2.5");
  const SetImage* tile = tiles.child(0)->GetComponent<SetImage>();
  ASSERT_TRUE(tile && tile->image && tile->image->sprite && tile->image->sprite->texture);
  EXPECT_EQ(Changed(*tile->image->sprite->texture, engine::ShrinkBy(second, 4)), 0);
  h.reset();
}
