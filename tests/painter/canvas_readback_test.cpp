// Reading the canvas back a band at a time for saving: the rows come out exactly, top row
// first, and the thumbnail made from the bands is the one a shrink of the whole picture gives,
// whatever the canvas's height against the band and shrink sizes.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "painter/canvas_readback.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/render_target.h"
#include "platform/imaging/shrink.h"
#include "tests/harness/harness.h"

using engine::Color8;
using engine::PixelTexture;
using engine::RenderTarget;

namespace {

// Every pixel different from its neighbours, so a row or block out of place shows.
PixelTexture Distinct(int w, int h) {
  PixelTexture t(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      t.SetPixel(x, y,
                 Color8{static_cast<uint8_t>(x * 7 + y), static_cast<uint8_t>(y * 3),
                        static_cast<uint8_t>(x ^ y), static_cast<uint8_t>(255 - (x + y) % 128)});
  return t;
}

class CanvasReadbackTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { context_ = std::make_unique<harness::Harness>(); }
  static void TearDownTestSuite() { context_.reset(); }

private:
  static inline std::unique_ptr<harness::Harness> context_;  // the GL context
};

TEST_F(CanvasReadbackTest, RowsTopFirstAndTheThumbnailOfTheWholePicture) {
  constexpr int kBand = CanvasReadback::kBandRows;
  const struct {
    const char* what;
    int width, height;
  } cases[] = {
      {"one band, shorter than it", 37, 21},
      {"exactly one band", 40, kBand},
      {"a top band of 2 rows: fewer than one thumbnail block", 33, 2 * kBand + 2},
      {"a top band of 5 rows: one block and a row to drop", 29, 2 * kBand + 5},
      {"fewer rows than one block", 9, 3},
      {"narrower than one block", 3, kBand + 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PixelTexture picture = Distinct(c.width, c.height);
    RenderTarget canvas(c.width, c.height, "canvas");
    PixelTexture copy = picture;
    copy.SetFilterMode(engine::FilterMode::Point);
    copy.Apply();
    engine::Graphics::Blit(copy, canvas);

    PixelTexture band(c.width, kBand, "drawingTexture");
    CanvasReadback readback(canvas, band, c.width, c.height, 4);
    const size_t stride = static_cast<size_t>(c.width) * 4;
    std::vector<uint8_t> row(stride);
    for (int i = 0; i < c.height; ++i) {
      readback.Row(static_cast<uint32_t>(i), row.data());
      const uint8_t* expected =
          std::as_const(picture).bytes().data() + static_cast<size_t>(c.height - 1 - i) * stride;
      ASSERT_EQ(std::memcmp(row.data(), expected, stride), 0) << "row " << i << " from the top";
    }
    const PixelTexture thumbnail = readback.TakeThumbnail();
    const PixelTexture whole = engine::ShrinkBy(picture, 4);
    ASSERT_EQ(thumbnail.width(), whole.width());
    ASSERT_EQ(thumbnail.height(), whole.height());
    const auto a = thumbnail.pixels(), b = whole.pixels();
    EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end()));
  }
}

}  // namespace
