// An edition's line art as the painting screen and the gallery take it: exactly the canvas's
// size and opaque, an SVG drawn at a whole-pixel place, a PNG with transparency flattened on
// white and resampled once; given back after its pixels were dropped; a broken file shows the
// magenta sprite with a log line; art decoded only when first shown.
#include "scene/scene_assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.h"
#include "platform/store/png_codec.h"
#include "platform/store/png_header.h"
#include "tests/harness/temp_dir.h"

namespace fs = std::filesystem;
using engine::Color8;

namespace {
constexpr Color8 kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

struct EditionArt : ::testing::Test {
  harness::TempDir temp{"colorbook-edition-art"};
  fs::path dir = temp.path();
  void SetUp() override {
    // A 200x100 picture: a black square at its left, transparent elsewhere.
    std::ofstream(dir / "kite.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="200"
        height="100"><rect x="0" y="0" width="100" height="100" fill="#000"/></svg>)";
    std::ofstream(dir / "broken.svg") << "<svg";
    // A 400x200 PNG, transparent but for its left half: black, its edge column half opaque.
    engine::PixelTexture png(400, 200);
    png.Fill(Color8{0, 0, 0, 0});
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x <= 200; ++x)
        png.SetPixel(x, y, Color8{0, 0, 0, static_cast<uint8_t>(x == 200 ? 128 : 255)});
    const std::vector<uint8_t> bytes = engine::EncodePng(png);
    std::ofstream(dir / "kite.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
};
}  // namespace

// The canvas has an odd number of spare rows (1081 - 540): the picture sits on whole rows, its
// edge rows crisp; the PNG is enlarged once, its half-opaque column turning grey, not black.
TEST_F(EditionArt, LineArtIsTheCanvasSizeOnWhitePlacedOnWholePixels) {
  SceneAssets assets(dir, GameConfig{});
  for (const char* name : {"kite.svg", "kite.png"}) {
    SCOPED_TRACE(name);
    auto sprite = assets.LineArt(dir / name, 1080, 1081);
    ASSERT_TRUE(sprite && sprite->texture);
    engine::PixelTexture& t = *sprite->texture;
    ASSERT_EQ(t.width(), 1080);
    ASSERT_EQ(t.height(), 1081);
    const int bottom = (1081 - 540) / 2, top = bottom + 539;
    EXPECT_EQ(t.GetPixel(100, bottom), kBlack);
    EXPECT_EQ(t.GetPixel(100, top), kBlack);
    EXPECT_EQ(t.GetPixel(100, bottom - 1), kWhite);
    EXPECT_EQ(t.GetPixel(100, top + 1), kWhite);
    EXPECT_EQ(t.GetPixel(900, 540), kWhite);
    int seeThrough = 0;
    for (int y = 0; y < t.height(); y += 7)
      for (int x = 0; x < t.width(); ++x) seeThrough += t.GetPixel(x, y).a != 255;
    EXPECT_EQ(seeThrough, 0);
    // Drawn once, then it can make itself again.
    t.DropPixels();
    EXPECT_EQ(t.GetPixel(100, bottom), kBlack);
  }
  // Where the PNG's half-opaque column lands, grey (no dark halo from its transparent black).
  auto png = assets.LineArt(dir / "kite.png", 1080, 1081);
  const Color8 edge = png->texture->GetPixel(541, 540);
  EXPECT_GT(edge.r, 40);
  EXPECT_LT(edge.r, 250);
}

TEST_F(EditionArt, ThumbnailsAreOpaqueOnWhite) {
  SceneAssets assets(dir, GameConfig{});
  for (const char* name : {"kite.svg", "kite.png"}) {
    SCOPED_TRACE(name);
    auto sprite = assets.Thumbnail(dir / name);
    ASSERT_TRUE(sprite && sprite->texture);
    const engine::PixelTexture& t = *sprite->texture;
    EXPECT_LE(t.width(), 270);
    EXPECT_EQ(t.GetPixel(t.width() - 1, t.height() / 2), kWhite);
    EXPECT_EQ(t.GetPixel(2, t.height() / 2), kBlack);
  }
}

TEST_F(EditionArt, ABrokenFileShowsTheMagentaSpriteAndSaysWhy) {
  engine::LogCapture log;
  engine::SetLogEcho(false);
  SceneAssets assets(dir, GameConfig{});
  auto sprite = assets.LineArt(dir / "broken.svg", 100, 100);
  engine::SetLogEcho(true);
  ASSERT_TRUE(sprite && sprite->texture);
  EXPECT_EQ(sprite->texture->GetPixel(0, 0), (Color8{255, 0, 255, 255}));
  EXPECT_TRUE(log.Contains("broken.svg")) << (log.lines().empty() ? "" : log.lines()[0]);
  EXPECT_TRUE(log.Contains("not a readable document"));
}

// Interface art is known by its file's header until it is first drawn, then decoded once; a file
// that cannot be read then shows magenta and says so, as a missing one does at once.
TEST_F(EditionArt, ArtIsDecodedWhenFirstShownAndOnlyOnce) {
  engine::LogCapture log;
  engine::SetLogEcho(false);
  SceneAssets assets(dir, GameConfig{});
  const uint64_t before = engine::PngDecodeCount();
  auto kite = assets.Picture(dir / "kite.png");
  ASSERT_TRUE(kite && kite->texture);
  EXPECT_EQ(kite->texture->width(), 400);
  EXPECT_EQ(kite->texture->height(), 200);
  EXPECT_FALSE(kite->texture->hasPixels());
  EXPECT_EQ(engine::PngDecodeCount(), before) << "nothing decoded before it is shown";
  EXPECT_EQ(kite->texture->GetPixel(10, 10), kBlack);
  EXPECT_EQ(kite->texture->GetPixel(300, 10).a, 0);
  EXPECT_EQ(engine::PngDecodeCount(), before + 1);
  EXPECT_EQ(assets.Picture(dir / "kite.png"), kite);
  EXPECT_EQ(engine::PngDecodeCount(), before + 1);

  // Whole when loaded, cut short before it is shown.
  fs::copy_file(dir / "kite.png", dir / "late.png");
  auto late = assets.Picture(dir / "late.png");
  fs::resize_file(dir / "late.png", 60);
  EXPECT_EQ(late->texture->width(), 400);
  EXPECT_EQ(late->texture->GetPixel(10, 10), (Color8{255, 0, 255, 255}));
  EXPECT_TRUE(log.Contains("missing picture " + (dir / "late.png").string()));

  auto gone = assets.Picture(dir / "gone.png");
  EXPECT_EQ(gone->texture->width(), 4);
  EXPECT_EQ(gone->texture->GetPixel(0, 0), (Color8{255, 0, 255, 255}));
  EXPECT_TRUE(log.Contains("missing picture " + (dir / "gone.png").string()));
  engine::SetLogEcho(true);
}
