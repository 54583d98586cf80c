// The colour model and the palette generator: HSB conversion, the 39 colours, hex and bytes.
#include <gtest/gtest.h>

#include <cmath>

#include "palette/hsb_color.h"
#include "tests/palette/palette_fixture.h"

using engine::ColorF;

namespace {
// Checks the HSB conversion against fixed values, then uses it as the reference for the hues the
// palette generator makes, and last checks the bytes and hex text. Building a PaletteScene already
// runs the generator once, so no frame is needed. The generator keeps its hue state in the
// component between runs, which makes the order of the runs matter. Colour channels are compared
// within 1e-5 because the conversion rounds, while alpha is expected to pass through unchanged.
void ExpectColor(ColorF got, ColorF want) {
  EXPECT_NEAR(got.r, want.r, 1e-5f);
  EXPECT_NEAR(got.g, want.g, 1e-5f);
  EXPECT_NEAR(got.b, want.b, 1e-5f);
  EXPECT_FLOAT_EQ(got.a, want.a);
}
}  // namespace

TEST(HSBColor, ConversionTable) {
  struct Case {
    HSBColor in;
    ColorF want;
  };
  // The last row worked through: the largest channel is the brightness 0.8, the smallest 0.8 * (1
  // - 0.5) = 0.4, and hue 30 lies halfway from red to yellow, so green is 0.6.
  const Case cases[] = {
      {{200, 0, 0.4f, 1}, {0.4f, 0.4f, 0.4f, 1}},  // no saturation: grey of the brightness
      {{0, 1, 1, 1}, {1, 0, 0, 1}},
      {{60, 1, 1, 1}, {1, 1, 0, 1}},  // pure yellow
      {{120, 1, 1, 1}, {0, 1, 0, 1}},
      {{180, 1, 1, 1}, {0, 1, 1, 1}},
      {{240, 1, 1, 1}, {0, 0, 1, 1}},
      {{300, 1, 1, 1}, {1, 0, 1, 1}},
      {{360, 1, 1, 1}, {1, 0, 0, 1}},                // 360 converts like 0
      {{400, 1, 1, 0.5f}, {0, 0, 0, 0.5f}},          // beyond 360: black, alpha kept
      {{-30, 1, 1, 1}, {1, 0, 0, 1}},                // negative hue: first range, green clamps to 0
      {{30, 0.5f, 0.8f, 2}, {0.8f, 0.6f, 0.4f, 2}},  // alpha is never clamped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "h " << c.in.h << " s " << c.in.s << " b " << c.in.b);
    ExpectColor(HSBColor::ToColor(c.in), c.want);
    ExpectColor(c.in.ToColor(), c.want);
  }
  EXPECT_FLOAT_EQ(HSBColor(10, 0.5f, 0.5f).a, 1) << "the three-value form is opaque";
}

TEST(PaletteGenerator, TellingRowsAsHex) {
  palette_test::PaletteScene p;
  const auto& colors = p.scroll->m_Colors;
  ASSERT_EQ(colors.size(), 39u) << "an empty palette gets 39 colours";
  // Index 0 is hue 0 at brightness 0.95: red 0.95 * 255 = 242.25 gives F2, the others 0.285 * 255
  // = 72.675 give 48. Index 6 is the fourth bright entry, hue 60.
  const std::pair<int, const char*> rows[] = {{0, "#F24848"},  {1, "#992D2D"},  {6, "#F2F248"},
                                              {36, "#999999"}, {37, "#191919"}, {38, "#FFFFFF"}};
  for (auto [i, hex] : rows) EXPECT_EQ(InfiniteScroll::ToRGBHex(colors[i]), hex) << "index " << i;
  // Bright then dark of each hue, 20 degrees apart.
  for (int pair = 0; pair < 18; ++pair) {
    // The last pair, 17, is hue 340 at indices 34 and 35; the three entries after it have no hue.
    ExpectColor(colors[2 * pair], HSBColor::ToColor({20.f * pair, 0.7f, 0.95f, 1}));
    ExpectColor(colors[2 * pair + 1], HSBColor::ToColor({20.f * pair, 0.7f, 0.6f, 1}));
  }
}

TEST(PaletteGenerator, LengthsAndRepeatedRuns) {
  palette_test::PaletteScene p;
  InfiniteScroll& s = *p.scroll;
  const std::vector<ColorF> first = s.m_Colors;
  InfiniteScrollAccess::MakeColors(s);
  EXPECT_EQ(s.m_Colors, first) << "the state wraps back: a second run gives the same palette";

  // Cleared entries make sure the comparison sees colours written by this run.
  s.m_Colors.assign(5, ColorF::Clear());
  InfiniteScrollAccess::MakeColors(s);
  ASSERT_EQ(s.m_Colors.size(), 5u) << "a palette with entries keeps its length";
  EXPECT_EQ(std::vector<ColorF>(first.begin(), first.begin() + 5), s.m_Colors);

  // Five entries left the state at hue 40, dark; restart from a fresh component for length 41.
  palette_test::PaletteScene q;
  // The constructor's run of 39 has wrapped the state, so this run begins at hue 0, bright.
  q.scroll->m_Colors.assign(41, ColorF::Clear());
  InfiniteScrollAccess::MakeColors(*q.scroll);
  EXPECT_EQ(InfiniteScroll::ToRGBHex(q.scroll->m_Colors[38]), "#FFFFFF");
  EXPECT_EQ(q.scroll->m_Colors[39], first[0]) << "beyond 39 the hues start again, bright";
  EXPECT_EQ(q.scroll->m_Colors[40], first[1]);
}

TEST(PaletteGenerator, ToByteTruncates) {
  // 0.5 * 255 = 127.5 and 0.999 * 255 = 254.745 would become 128 and 255 if rounded. Values
  // outside 0 to 1 clamp. NaN needs a defined result of its own, since converting it to an integer
  // is undefined in C++.
  const std::pair<float, int> cases[] = {{0.5f, 127},   {-1, 0}, {2, 255}, {1, 255},
                                         {0.999f, 254}, {0, 0},  {NAN, 0}};
  for (auto [in, want] : cases) EXPECT_EQ(InfiniteScrollAccess::ToByte(in), want) << in;
  EXPECT_EQ(InfiniteScroll::ToRGBHex({0.999f, 1, 2, 0}), "#FEFFFF") << "alpha is ignored";
}
