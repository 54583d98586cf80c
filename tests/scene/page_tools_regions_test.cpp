// The eraser and the effect fills on every built-in picture, in the whole game: a bucket fill
// with each effect covers the region tapped and nothing of any other (an independent reference,
// tests/painter/line_art_reference.h), and an eraser stroke that starts in one painted region
// and runs on into its painted neighbour changes only the first, back to the line art.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/painter/line_art_reference.h"
#include "tests/scene/extras_session.h"

using engine::Color8;
using engine::PixelTexture;

namespace {

bool Differs(Color8 a, Color8 b) {
  return std::abs(a.r - b.r) > 8 || std::abs(a.g - b.g) > 8 || std::abs(a.b - b.b) > 8;
}

// One entry per pixel: true where the canvases differ.
std::vector<bool> Changed(const PixelTexture& a, const PixelTexture& b) {
  std::vector<bool> out(static_cast<size_t>(a.width()) * a.height());
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      out[static_cast<size_t>(y) * a.width() + x] = Differs(a.GetPixel(x, y), b.GetPixel(x, y));
  return out;
}

// The largest region that is a shape rather than the page around the drawing.
int ShapeRegion(const reference::Regions& regions, int canvasPixels) {
  int best = -1;
  for (size_t r = 0; r < regions.pixels.size(); ++r) {
    const size_t n = regions.pixels[r].size();
    if (n < 2000 || n > static_cast<size_t>(canvasPixels) * 3 / 10) continue;
    if (best < 0 || n > regions.pixels[static_cast<size_t>(best)].size())
      best = static_cast<int>(r);
  }
  return best;
}

TEST(BuiltInPictureRegions, EffectFillsAndTheEraserStayInTheirRegion) {
  const std::vector<PictureEntry> catalogue = [] {
    GameStart start{COLORBOOK_BINARY_DIR "/assets", {}, {}};
    ConfigResult c = LoadStartConfig(start);
    return c.config ? c.config->catalogue : std::vector<PictureEntry>{};
  }();
  ASSERT_FALSE(catalogue.empty());
  const char* effects[] = {"GlitterButton", "AnimatedGlitterButton", "PatternButton"};
  int pictures = 0;
  for (size_t picture = 0; picture < catalogue.size(); ++picture) {
    if (catalogue[picture].Ads) continue;
    SCOPED_TRACE(catalogue[picture].Picture.filename().string());
    extras_test::Session s(
        [](GameConfig& c) {
          c.edition.Eraser = c.edition.EffectFills = true;
          c.edition.Locks = EditionOptions::LockMode::Open;
        },
        static_cast<int>(picture));
    ASSERT_NE(s.painter, nullptr) << "the picture did not open";
    const PixelTexture art = s.art();
    const int w = art.width();
    const reference::Grey grey = reference::FromTexture(art);
    const reference::Regions regions = reference::FindRegions(grey);
    const int r = ShapeRegion(regions, w * art.height());
    ASSERT_GE(r, 0) << "no shape to colour";
    const int seed = reference::InteriorPixel(grey, regions, r, 3);
    ASSERT_GE(seed, 0);
    const int sx = seed % w, sy = seed / w;
    auto label = [&](int x, int y) { return regions.label[static_cast<size_t>(y) * w + x]; };

    for (const char* effect : effects) {
      SCOPED_TRACE(effect);
      s.Script(std::string("tap-object BucketButton\ntap-object ") + effect + "\ntap " +
               s.At(sx, sy) + "\nframes 2");
      const reference::FillCounts c = reference::Check(grey, regions, r, Changed(s.Canvas(), art));
      EXPECT_EQ(c.leaked, 0) << c.text();
      // A glint or a pattern's light stripe may match the paper it covers.
      EXPECT_LT(c.missing, static_cast<int>(regions.pixels[static_cast<size_t>(r)].size()) / 10)
          << c.text();
      s.Script("tap-object ClearButton\nframes 2");
    }

    // The neighbour below the shape: the first pixel of another region straight down.
    int ny = sy;
    while (ny > 0 && (label(sx, ny) == r || label(sx, ny) < 0)) --ny;
    ASSERT_GE(label(sx, ny), 0) << "no region below the shape";
    const int nyInside = std::max(ny - 15, 0);
    s.Script("tap-object BucketButton\ntap-object BrushButton\ntap-object BucketButton");
    s.painter->PaintColor = {0.9f, 0.3f, 0.2f, 1};
    s.Script("tap " + s.At(sx, sy) + "\ntap " + s.At(sx, ny) + "\nframes 2");
    const PixelTexture painted = s.Canvas();
    s.Script("tap-object EraserButton\ndrag " + s.At(sx, sy) + " " + s.At(sx, nyInside) +
             " 12\nframes 2");
    const PixelTexture erased = s.Canvas();
    const std::vector<bool> changed = Changed(painted, erased);
    int restored = 0, leaked = 0, notArt = 0;
    for (int y = 0; y < art.height(); ++y)
      for (int x = 0; x < w; ++x) {
        if (!changed[static_cast<size_t>(y) * w + x]) continue;
        const int l = label(x, y);
        if (l >= 0 && l != r) ++leaked;
        if (l != r) continue;
        ++restored;
        notArt += Differs(erased.GetPixel(x, y), art.GetPixel(x, y));
      }
    std::printf("[ regions ] %s: region %d, eraser restored %d px\n",
                catalogue[picture].Picture.filename().c_str(), r, restored);
    EXPECT_EQ(leaked, 0) << "the eraser changed another region";
    EXPECT_GT(restored, 200) << "the eraser took nothing away";
    EXPECT_EQ(notArt, 0) << "erased pixels that are not the line art's";
    ++pictures;
  }
  EXPECT_GE(pictures, 16);
}

}  // namespace
