// Whole-pixel fitting, flattening onto a ground and one-pass resampling (Catmull-Rom).
#include "platform/imaging/resample.h"

#include <gtest/gtest.h>

using engine::Color8;
using engine::PixelTexture;

namespace {
PixelTexture Grey(int w, int h, uint8_t v) {
  PixelTexture t(w, h);
  t.Fill(Color8{v, v, v, 255});
  return t;
}
}  // namespace

TEST(FitInside, WholePixelSizesAndPlaces) {
  struct Case {
    const char* name;
    int pw, ph, cw, ch;
    engine::Placement expected;
  };
  // The picture keeps its ratio and is centred, the smaller half of an odd remainder going below
  // or to the left. 1080x1600 on 1580 rows becomes 1080 * 1580 / 1600 = 1066.5, rounded to 1067
  // columns; the 13 spare columns give x = 6.
  const Case cases[] = {
      {"same size", 1080, 1580, 1080, 1580, {0, 0, 1080, 1580}},
      {"three spare rows: one below, two above", 1080, 1577, 1080, 1580, {0, 1, 1080, 1577}},
      {"built at 1600 rows, shown on 1580", 1080, 1600, 1080, 1580, {6, 0, 1067, 1580}},
      {"enlarged twice", 540, 788, 1080, 1580, {0, 2, 1080, 1576}},
      {"a wide picture", 200, 100, 1080, 1081, {0, 270, 1080, 540}},
      {"nothing to fit", 0, 10, 100, 100, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::Placement p = engine::FitInside(c.pw, c.ph, c.cw, c.ch);
    EXPECT_EQ(p.x, c.expected.x);
    EXPECT_EQ(p.y, c.expected.y);
    EXPECT_EQ(p.width, c.expected.width);
    EXPECT_EQ(p.height, c.expected.height);
  }
}

TEST(FlattenOnto, CompositesWithAlphaAndIsOpaque) {
  PixelTexture t(3, 1);
  t.SetPixel(0, 0, Color8{0, 0, 0, 0});
  t.SetPixel(1, 0, Color8{0, 0, 0, 128});
  t.SetPixel(2, 0, Color8{10, 20, 30, 255});
  engine::FlattenOnto(t, Color8{255, 255, 255, 255});
  EXPECT_EQ(t.GetPixel(0, 0), (Color8{255, 255, 255, 255}));
  // Black at alpha 128 lets 127/255 of the white through, which gives 127.
  EXPECT_EQ(t.GetPixel(1, 0), (Color8{127, 127, 127, 255}));
  EXPECT_EQ(t.GetPixel(2, 0), (Color8{10, 20, 30, 255}));
}

// A black bar 2 pixels wide on white: enlarged, its edge falls off without a bump; shrunk, its
// ink is kept, not dropped between samples; flat grey stays flat either way.
TEST(Resample, EnlargesWithoutRingingAndShrinksWithoutLosingLines) {
  PixelTexture bar = Grey(40, 4, 255);
  for (int y = 0; y < 4; ++y)
    for (int x = 19; x <= 20; ++x) bar.SetPixel(x, y, Color8{0, 0, 0, 255});
  // The bar covers columns 19 and 20, so at twice the width its centre falls between columns 39
  // and 40.
  const PixelTexture big = engine::Resample(bar, 80, 8);
  ASSERT_EQ(big.width(), 80);
  // Stops at 78 because each step also reads x + 1. Equal neighbours are allowed, since the white
  // beyond the edge is flat.
  for (int x = 40; x < 79; ++x)  // from the bar's centre rightwards: never darker again
    EXPECT_LE(big.GetPixel(x, 4).r, big.GetPixel(x + 1, 4).r) << "at " << x;
  EXPECT_LT(big.GetPixel(40, 4).r, 30);
  EXPECT_GE(big.GetPixel(2, 4).r, 250);

  // Each output pixel now stands for four columns, and the bar is split between two of them. A
  // plain mean would give 255 * 3 / 4, about 191, while picking single columns could miss the bar
  // and leave 255.
  const PixelTexture small = engine::Resample(bar, 10, 1);
  int darkest = 255;
  for (int x = 0; x < 10; ++x) darkest = std::min<int>(darkest, small.GetPixel(x, 0).r);
  EXPECT_LT(darkest, 200) << "a thin line survives a 4-times shrink";

  // Grey stays exactly 90 only if the weights behind each output pixel add up to one, at the
  // borders too.
  for (const PixelTexture& flat :
       {engine::Resample(Grey(7, 5, 90), 23, 11), engine::Resample(Grey(40, 30, 90), 7, 3)})
    for (int y = 0; y < flat.height(); ++y)
      for (int x = 0; x < flat.width(); ++x) ASSERT_EQ(flat.GetPixel(x, y).r, 90);
}
