// ShrinkBy: block means at a whole factor, partial blocks dropped, tiny pictures kept whole.
#include <gtest/gtest.h>

#include "platform/imaging/shrink.h"

using engine::Color8;
using engine::PixelTexture;
using engine::ShrinkBy;

TEST(ShrinkBy, EachPixelIsTheMeanOfItsBlock) {
  // 9 x 5 at factor 4: two whole blocks across and one up; the last column and row go.
  PixelTexture t(9, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 9; ++x)
      t.SetPixel(x, y, Color8(static_cast<uint8_t>(x < 4 ? (x + y) * 10 : 200), 0, 255, 255));
  const PixelTexture s = ShrinkBy(t, 4);
  ASSERT_EQ(s.width(), 2);
  ASSERT_EQ(s.height(), 1);
  // The first block holds (x + y) * 10 for x, y in 0..3: mean 30.
  EXPECT_EQ(s.GetPixel(0, 0), Color8(30, 0, 255, 255));
  EXPECT_EQ(s.GetPixel(1, 0), Color8(200, 0, 255, 255));

  const struct {
    int w, h, factor, outW, outH;
  } sizes[] = {{3, 2, 4, 1, 1}, {8, 8, 1, 8, 8}, {8, 8, 0, 8, 8}, {1080, 1580, 4, 270, 395}};
  for (const auto& c : sizes) {
    const PixelTexture out = ShrinkBy(PixelTexture(c.w, c.h), c.factor);
    EXPECT_EQ(out.width(), c.outW) << c.w << "x" << c.h << " / " << c.factor;
    EXPECT_EQ(out.height(), c.outH) << c.w << "x" << c.h << " / " << c.factor;
  }
  EXPECT_TRUE(ShrinkBy(PixelTexture(), 4).empty());
}
