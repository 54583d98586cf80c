// An edition's SVG line art: rasterised in-process at the canvas width on white, given back
// after its pixels were dropped, and a broken file shows the magenta sprite with a log line.
#include "scene/scene_assets.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.h"

namespace fs = std::filesystem;

namespace {
struct EditionSvg : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "colorbook-edition-svg-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    // A 200x100 picture: a black square at its left, transparent elsewhere.
    std::ofstream(dir / "kite.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="200"
        height="100"><rect x="0" y="0" width="100" height="100" fill="#000"/></svg>)";
    std::ofstream(dir / "broken.svg") << "<svg";
  }
  void TearDown() override { fs::remove_all(dir); }
};
}  // namespace

TEST_F(EditionSvg, LineArtIsDrawnAtTheCanvasWidthOnWhiteAndComesBackAfterADrop) {
  SceneAssets assets(dir, GameConfig{});
  auto sprite = assets.LineArt(dir / "kite.svg");
  ASSERT_TRUE(sprite && sprite->texture);
  engine::PixelTexture& t = *sprite->texture;
  EXPECT_EQ(t.width(), 1080);
  EXPECT_EQ(t.height(), 540);
  EXPECT_FALSE(t.hasPixels()) << "drawn-only art keeps no CPU pixels until read";
  EXPECT_EQ(t.GetPixel(100, 270), (engine::Color8{0, 0, 0, 255}));
  EXPECT_EQ(t.GetPixel(900, 270), (engine::Color8{255, 255, 255, 255}));
}

TEST_F(EditionSvg, ABrokenFileShowsTheMagentaSpriteAndSaysWhy) {
  engine::LogCapture log;
  engine::SetLogEcho(false);
  SceneAssets assets(dir, GameConfig{});
  auto sprite = assets.LineArt(dir / "broken.svg");
  engine::SetLogEcho(true);
  ASSERT_TRUE(sprite && sprite->texture);
  EXPECT_EQ(sprite->texture->GetPixel(0, 0), (engine::Color8{255, 0, 255, 255}));
  EXPECT_TRUE(log.Contains("broken.svg")) << (log.lines().empty() ? "" : log.lines()[0]);
  EXPECT_TRUE(log.Contains("not a readable document"));
}
