// Gallery thumbnails of an edition's own pictures (no built thumbnail beside them): shrunk to
// the built thumbnails' width by the box average, narrower pictures kept as they are.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/pixel_texture.h"
#include "platform/store/png_codec.h"
#include "scene/scene_assets.h"
#include "tests/harness/temp_dir.h"

namespace fs = std::filesystem;
using engine::Color8;
using engine::PixelTexture;

namespace {
// Black and white in 2 x 2 squares: any 4 x 4 window averages to grey.
fs::path WriteChecks(const fs::path& dir, const char* name, int w, int h) {
  PixelTexture t(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      t.SetPixel(x, y, ((x / 2 + y / 2) % 2) ? Color8(255, 255, 255) : Color8(0, 0, 0));
  const fs::path path = dir / name;
  const std::vector<uint8_t> png = engine::EncodePng(t);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return path;
}
}  // namespace

TEST(Thumbnail, AnEditionsOwnPictureIsAveragedDownToTheThumbnailWidth) {
  const harness::TempDir temp("colorbook-thumbnail");
  const fs::path& dir = temp.path();
  SceneAssets assets(dir, GameConfig{});
  auto big = assets.Thumbnail(WriteChecks(dir, "own.png", 1080, 1440));
  ASSERT_TRUE(big && big->texture);
  EXPECT_EQ(big->texture->width(), 270);
  EXPECT_EQ(big->texture->height(), 360);
  // Each window has its corner (not its centre) on the result pixel, so the first row and column
  // average a clipped window; every other one covers 4 x 4 pixels.
  for (auto [x, y] : {std::pair{1, 1}, {135, 200}, {269, 359}}) {
    const Color8 c = big->texture->GetPixel(x, y);
    EXPECT_NEAR(c.r, 128, 1) << x << "," << y;
    EXPECT_EQ(c.a, 255);
  }
  EXPECT_EQ(assets.Thumbnail(dir / "own.png"), big);  // made once

  auto narrow = assets.Thumbnail(WriteChecks(dir, "narrow.png", 200, 300));
  EXPECT_EQ(narrow->texture->width(), 200);
}
