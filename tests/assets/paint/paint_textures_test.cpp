// The built glitter and pattern textures: the right size, opaque, seamless when tiled across the
// canvas, each glitter its own colour, enough of each for the palette, and round swatches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/store/png_codec.h"

namespace {

namespace fs = std::filesystem;

// Reads finished PNG files from the build folder and measures their pixels. A shared decoder
// records a failure and hands back an empty texture, so tests that index or average pixels first
// leave or skip on an empty one. Tiles are judged by comparing neighbouring lines, glitters by
// their mean hue and share of near-white pixels, and swatches by their corners and centre. The
// name lists drive most checks, while the minimum counts come from the folder itself.
const fs::path kDir = fs::path(COLORBOOK_BINARY_DIR) / "assets" / "paint";

engine::PixelTexture Decode(const std::string& name) {
  std::ifstream in(kDir / (name + ".png"), std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  auto result = engine::DecodePng(bytes);
  if (!result.ok()) {
    // An unreadable file leaves no bytes, which is reported as missing rather than as a decoding
    // error.
    ADD_FAILURE() << name << ": " << (bytes.empty() ? "missing" : result.error);
    return {};
  }
  return std::move(*result.texture);
}

const char* const kGlitters[] = {"glitter_gold",    "glitter_silver", "glitter_pink",
                                 "glitter_blue",    "glitter_green",  "glitter_purple",
                                 "glitter_rainbow", "glitter_red"};
const char* const kPatterns[] = {"pattern_stripes", "pattern_dots",    "pattern_stars",
                                 "pattern_checks",  "pattern_zigzag",  "pattern_waves",
                                 "pattern_hearts",  "pattern_confetti"};

// The sparkle noise must tile like the paints but has no place in the swatch checks, so it is
// added here and not to either name list.
std::vector<std::string> Tiles() {
  std::vector<std::string> all(std::begin(kGlitters), std::end(kGlitters));
  all.insert(all.end(), std::begin(kPatterns), std::end(kPatterns));
  all.push_back("sparkle_noise");
  return all;
}

// The sum over three channels runs from 0 to 765; alpha is ignored.
int Diff(engine::Color8 a, engine::Color8 b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Mean colour difference between column (or row) i and i + 1, wrapping at the end.
double NeighbourDiff(const engine::PixelTexture& t, int i, bool columns) {
  const int n = columns ? t.height() : t.width();
  const int size = columns ? t.width() : t.height();
  const int j = (i + 1) % size;
  double sum = 0;
  for (int k = 0; k < n; ++k) {
    sum += columns ? Diff(t.GetPixel(i, k), t.GetPixel(j, k))
                   : Diff(t.GetPixel(k, i), t.GetPixel(k, j));
  }
  return sum / n;
}

class TileTest : public testing::TestWithParam<std::string> {};

TEST_P(TileTest, IsAnOpaqueSquareOf256) {
  const auto t = Decode(GetParam());
  EXPECT_EQ(t.width(), 256);
  EXPECT_EQ(t.height(), 256);
  for (const auto& p : t.pixels()) {
    ASSERT_EQ(p.a, 255) << "a see-through pixel would let the canvas show through the paint";
  }
}

TEST_P(TileTest, IsSeamlessWhenRepeated) {
  const auto t = Decode(GetParam());
  // A failed decode has size 0, and the seam index would then be -1.
  if (t.width() < 4 || t.height() < 4) return;
  for (bool columns : {true, false}) {
    const int size = columns ? t.width() : t.height();
    // Repeated, the last line sits next to the first: that pair must look like any pair of
    // neighbours inside the tile. (A tile that does not wrap pairs unrelated lines, which differ
    // far more than even the most different neighbours inside.)
    double inside = 0;
    // The loop stops one short of the end to leave the seam pair out of the maximum it is compared
    // with.
    for (int i = 0; i + 1 < size; ++i) inside = std::max(inside, NeighbourDiff(t, i, columns));
    const double seam = NeighbourDiff(t, size - 1, columns);
    // The 5 percent margin scales with the tile's contrast, and the fixed 2 gives flat tiles some
    // room: an inside maximum of 40 allows a seam of 44, and a maximum of 0 allows 2.
    EXPECT_LE(seam, 1.05 * inside + 2.0)
        << (columns ? "left and right edges" : "top and bottom edges") << " do not meet";
  }
}

// The texture name becomes the test name, so it has to keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Paint, TileTest, testing::ValuesIn(Tiles()),
                         [](const auto& info) { return info.param; });

TEST(PaintTextures, ThereAreAtLeastSevenOfEachBecauseAFirstShowingSelectsSwatchSix) {
  int glitters = 0, patterns = 0;
  for (const auto& entry : fs::directory_iterator(kDir)) {
    const std::string name = entry.path().stem().string();
    // Swatch files share their tile's prefix and would otherwise be counted twice.
    if (entry.path().extension() != ".png" || name.ends_with("_swatch")) continue;
    glitters += name.starts_with("glitter_");
    patterns += name.starts_with("pattern_");
  }
  EXPECT_GE(glitters, 7);
  EXPECT_GE(patterns, 7);
}

// Hue is in degrees from 0 up to 360; saturation and value run from 0 to 1.
struct Hsv {
  double h, s, v;
};

// Channels are averaged first and the mean is then converted, because averaging hues would go
// wrong where red wraps from 360 to 0. The pixel list must not be empty, as its size is a divisor.
Hsv MeanColour(const engine::PixelTexture& t) {
  double r = 0, g = 0, b = 0;
  for (const auto& p : t.pixels()) {
    r += p.r;
    g += p.g;
    b += p.b;
  }
  const double n = 255.0 * t.pixels().size();
  r /= n, g /= n, b /= n;
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
  double h = 0;
  // A pure grey has no hue, so it stays 0 and the division by the channel spread is avoided. When
  // red leads, adding 6 before the remainder keeps the angle positive: (1, 0, 0.5) gives -0.5 + 6
  // = 5.5, or 330 degrees.
  if (d > 0) {
    if (mx == r)
      h = 60 * std::fmod((g - b) / d + 6, 6);
    else if (mx == g)
      h = 60 * ((b - r) / d + 2);
    else
      h = 60 * ((r - g) / d + 4);
  }
  return {h, mx > 0 ? d / mx : 0, mx};
}

TEST(PaintTextures, EachGlitterHasItsOwnColourAndSparkles) {
  struct Expect {
    const char* name;
    double hueFrom, hueTo;  // degrees; a range through 0 wraps
    bool grey;
  };
  const Expect expected[] = {
      {"glitter_gold", 30, 55, false},    {"glitter_silver", 0, 360, true},
      {"glitter_pink", 310, 345, false},  {"glitter_blue", 200, 230, false},
      {"glitter_green", 125, 160, false}, {"glitter_purple", 260, 290, false},
      {"glitter_red", 345, 15, false},
  };
  for (const Expect& e : expected) {
    const auto t = Decode(e.name);
    if (t.pixels().empty()) continue;
    const Hsv c = MeanColour(t);
    // Silver is recognised by its low saturation alone, since the hue of a near-grey is mostly
    // chance.
    if (e.grey) {
      EXPECT_LT(c.s, 0.12) << e.name;
    } else {
      EXPECT_GT(c.s, 0.35) << e.name;
      // A start above the end means the range passes through 0: for red, 345 to 15, both 350 and
      // 10 are accepted.
      const bool inRange = e.hueFrom < e.hueTo ? (c.h >= e.hueFrom && c.h <= e.hueTo)
                                               : (c.h >= e.hueFrom || c.h <= e.hueTo);
      EXPECT_TRUE(inRange) << e.name << " has mean hue " << c.h;
    }
    // Sparkle: some pixels flash near white while the body stays coloured.
    int bright = 0;
    for (const auto& p : t.pixels()) bright += (p.r > 240 && p.g > 240 && p.b > 240);
    // For a 256 x 256 tile the limits mean at least 66 and fewer than 16384 near-white pixels.
    const double share = static_cast<double>(bright) / t.pixels().size();
    EXPECT_GT(share, 0.001) << e.name << " has no glints";
    EXPECT_LT(share, 0.25) << e.name << " is washed out";
  }
  // The rainbow glitter shows every part of the colour wheel.
  const auto rainbow = Decode("glitter_rainbow");
  std::vector<int> sectors(6, 0);
  for (const auto& p : rainbow.pixels()) {
    // A one-pixel texture lets the mean-colour routine convert a single pixel.
    engine::PixelTexture one(1, 1);
    one.SetPixel(0, 0, p);
    const Hsv c = MeanColour(one);
    // Pale pixels are left out because their hue says little. The rest fall into six 60-degree
    // sectors, so a hue of 130 counts in sector 2.
    if (c.s > 0.3) ++sectors[static_cast<int>(c.h / 60) % 6];
  }
  for (int i = 0; i < 6; ++i) {
    // An even spread would give a sector about a sixth of the pixels; a thirtieth is enough to
    // pass, which is more than 2184 of 65536.
    EXPECT_GT(sectors[i], static_cast<int>(rainbow.pixels().size() / 30)) << "hue sector " << i;
  }
}

TEST(PaintTextures, SwatchesAreRoundCutsOfTheirTiles) {
  std::vector<std::string> tiles(std::begin(kGlitters), std::end(kGlitters));
  tiles.insert(tiles.end(), std::begin(kPatterns), std::end(kPatterns));
  for (const std::string& name : tiles) {
    const auto swatch = Decode(name + "_swatch");
    const auto tile = Decode(name);
    if (swatch.pixels().empty() || tile.pixels().empty()) continue;
    // The size is asserted because the fixed corner and centre coordinates below depend on it.
    ASSERT_EQ(swatch.width(), 128) << name;
    ASSERT_EQ(swatch.height(), 128) << name;
    for (auto [x, y] : {std::pair{0, 0}, {127, 0}, {0, 127}, {127, 127}}) {
      EXPECT_EQ(swatch.GetPixel(x, y).a, 0) << name << " corner " << x << "," << y;
    }
    // The centre is opaque and shows the tile's own centre.
    const auto c = swatch.GetPixel(64, 64);
    EXPECT_EQ(c.a, 255) << name;
    // Pixel 64 of 128 and pixel 128 of 256 are the same relative point; the allowance of 60 is out
    // of a possible 765.
    EXPECT_LE(Diff(c, tile.GetPixel(128, 128)), 60) << name;
  }
}

}  // namespace
