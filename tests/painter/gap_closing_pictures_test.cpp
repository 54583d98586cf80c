// The family edition closes outline gaps for its fills; its size must leave the built-in
// pictures colourable as drawn, at the size they are painted: closing adds outline pixels, so a
// region can only lose paper or split, and every region a child can aim at keeps nearly all its
// paper.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "config/game_config.h"
#include "painter/gap_closing.h"
#include "painter/outline_scan.h"
#include "platform/gfx/sprite.h"
#include "scene/scene_assets.h"
#include "tests/painter/line_art_reference.h"

namespace fs = std::filesystem;
using engine::Color8;

namespace {

const fs::path kAssets = fs::path(COLORBOOK_BINARY_DIR) / "assets";
// A region smaller than this is a speck of paper between lines, not something to colour.
constexpr size_t kAimable = 400;
// Closing may eat into a region's corners and thin necks, but never this much of it.
constexpr double kKept = 0.9;

TEST(GapClosingPictures, TheFamilySizeKeepsEveryRegionOfTheBuiltInPictures) {
  const ConfigResult family = LoadGameConfig(kAssets / "family.json");
  ASSERT_TRUE(family.config) << family.error;
  const int gap = family.config->edition.CloseGaps;
  ASSERT_GT(gap, 0) << "the family edition closes gaps";
  const int threshold = paint::OutlineThreshold(family.config->painter.tolerance);
  // Each picture's line art exactly as the painting screen gets it, at its canvas size.
  SceneAssets assets(kAssets, *family.config);
  int pictures = 0;
  for (const PictureEntry& entry : family.config->catalogue) {
    if (entry.Ads) continue;
    SCOPED_TRACE(entry.Picture.filename().string());
    const auto sprite = assets.LineArt(entry.Picture);
    ASSERT_TRUE(sprite && sprite->texture);
    const engine::PixelTexture& art = *sprite->texture;
    const int w = art.width(), h = art.height();
    std::vector<Color8> closed;
    paint::CloseOutlineGaps(art.pixels(), w, h, threshold, gap, closed);
    engine::PixelTexture closedArt(w, h);
    closedArt.SetPixels(closed);

    const auto before = reference::FindRegions(reference::FromTexture(art));
    const auto after = reference::FindRegions(reference::FromTexture(closedArt));
    for (size_t r = 0; r < before.pixels.size(); ++r) {
      const std::vector<int>& region = before.pixels[r];
      if (region.size() < kAimable) continue;
      // Where the region's paper went: closing may split it (a detail line that stopped short
      // of another now meets it, and each side fills alone) but must leave nearly all of it in
      // parts a child can still aim at.
      size_t kept = 0;
      for (int i : region) {
        const int label = after.label[static_cast<size_t>(i)];
        kept += label >= 0 && after.pixels[static_cast<size_t>(label)].size() >= kAimable / 4;
      }
      EXPECT_GE(static_cast<double>(kept), kKept * static_cast<double>(region.size()))
          << "region " << r << " of " << region.size() << " px at pixel " << region.front()
          << " keeps only " << kept << " px of colourable paper with CloseGaps " << gap;
    }
    ++pictures;
  }
  EXPECT_GE(pictures, 16);
}

}  // namespace
