// The rasterised interface art: every SVG source became a PNG of its declared size with something
// drawn in it, the images the scene names exist, round buttons have see-through corners, the
// tool paint masks lie inside their icons, and images that are tinted at run time are white.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "platform/store/png_codec.h"

namespace {

namespace fs = std::filesystem;

// Checks the PNGs in the build tree against the SVG sources and against what the interface needs
// of them. The listing of the source folder drives the size test and the corner test, while the
// other tests walk fixed lists of names. Pixel checks go through one decoder, which records a
// failure and hands back an empty texture when a file can't be used, so a loop can go on to the
// next image and still leave the test failed. The tests share only the two folder paths and can
// run in any order.
const fs::path kSources = fs::path(COLORBOOK_SOURCE_DIR) / "assets" / "ui";
const fs::path kBuilt = fs::path(COLORBOOK_BINARY_DIR) / "assets" / "ui";

// A file that can't be opened yields no bytes, which is how the message tells a missing image from
// a damaged one. The failure is recorded without stopping the test, since a fatal assertion can't
// be used in a function that returns a value.
engine::PixelTexture Decode(const std::string& name) {
  std::ifstream in(kBuilt / (name + ".png"), std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  auto result = engine::DecodePng(bytes);
  if (!result.ok()) {
    ADD_FAILURE() << name << ".png: " << (bytes.empty() ? "missing" : result.error);
    return {};
  }
  return std::move(*result.texture);
}

// Directory order is unspecified, so the names are sorted to keep the test order the same on every
// machine. "logo.svg" is listed as "logo", ready for either extension.
std::vector<std::string> SourceNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kSources)) {
    if (entry.path().extension() == ".svg") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class RasterisedTest : public testing::TestWithParam<std::string> {};

TEST_P(RasterisedTest, HasTheSizeItsSourceDeclaresAndIsNotBlank) {
  std::ifstream in(kSources / (GetParam() + ".svg"));
  const std::string svg((std::istreambuf_iterator<char>(in)), {});
  std::smatch m;
  const std::regex size(R"re(<svg[^>]*\swidth="(\d+)"\s+height="(\d+)")re");
  ASSERT_TRUE(std::regex_search(svg, m, size)) << "the source must give its size in pixels";
  const auto t = Decode(GetParam());
  EXPECT_EQ(t.width(), std::stoi(m[1]));
  EXPECT_EQ(t.height(), std::stoi(m[2]));
  int drawn = 0;
  for (const auto& p : t.pixels()) drawn += p.a > 0;
  // A tool's paint mask is the part of its icon that takes the tint, and may be small (the
  // sticker tool's peeling corner); any other art fills more of its square.
  const bool paintMask = GetParam().ends_with("_paint");
  EXPECT_GT(drawn, static_cast<int>(t.pixels().size() / (paintMask ? 200 : 50)))
      << "almost nothing was drawn";
}

// The source name becomes the end of the test's name, so it may hold only letters, digits and
// underscores; GoogleTest rejects a hyphen there.
INSTANTIATE_TEST_SUITE_P(Ui, RasterisedTest, testing::ValuesIn(SourceNames()),
                         [](const auto& info) { return info.param; });

// The images the scene and the configuration refer to by name.
const char* const kRequired[] = {
    "logo",
    "home_background",
    "background_effect",
    "float_bubble",
    "button_draw",
    "button_fireworks",
    "button_rate",
    "button_settings",
    "button_new_game",
    "button_more_games",
    "button_privacy",
    "tile_frame",
    "tile_mask",
    "icon_lock",
    "icon_ad",
    "icon_no_network",
    "promo_puzzle",
    "promo_racing",
    "button_back",
    "button_undo",
    "button_clear",
    "tool_brush",
    "tool_marker",
    "tool_pen",
    "tool_bucket",
    "tool_glitter",
    "tool_animated_glitter",
    "tool_pattern",
    "tool_slot",
    "tool_highlight",
    "toggle_sound_on",
    "toggle_sound_off",
    "toggle_music_on",
    "toggle_music_off",
    "panel_frame",
    "button_close",
    "button_yes",
    "button_choice",
    "button_ad_settings",
    "button_watch",
    "button_next",
    "button_prev",
    "page_dot_on",
    "page_dot_off",
    "rate_stars",
    "swatch",
    "swatch_frame",
    "palette_bar",
    "white",
    "particle_sparkle",
    "particle_star",
    "particle_dot",
    "particle_heart",
    "rocket",
    "firework_spark",
    "firework_flash",
    "firework_burst",
    "fireworks_background",
};

TEST(UiArt, EveryImageTheSceneNamesExists) {
  for (const char* name : kRequired) {
    // Only presence is checked here, not whether the file decodes.
    EXPECT_TRUE(fs::exists(kBuilt / (std::string(name) + ".png"))) << name;
  }
}

TEST(UiArt, RoundButtonsHaveSeeThroughCorners) {
  for (const std::string& name : SourceNames()) {
    if (!name.starts_with("button_") && !name.starts_with("toggle_") && !name.starts_with("icon_"))
      continue;
    const auto t = Decode(name);
    // The decoder has already recorded this failure, and an empty texture has no corners to read.
    if (t.pixels().empty()) continue;
    // These are the last valid coordinates, not the sizes: 63 for an image 64 wide.
    const int w = t.width() - 1, h = t.height() - 1;
    for (auto [x, y] : {std::pair{0, 0}, {w, 0}, {0, h}, {w, h}}) {
      EXPECT_EQ(t.GetPixel(x, y).a, 0) << name << " corner " << x << "," << y;
    }
    // Without an opaque centre, a fully transparent image would pass the corner check.
    EXPECT_EQ(t.GetPixel(t.width() / 2, t.height() / 2).a, 255) << name << " centre";
  }
}

TEST(UiArt, ToolPaintMasksAreWhiteAndLieInsideTheirIcons) {
  for (const char* tool :
       {"brush", "marker", "pen", "bucket", "glitter", "animated_glitter", "pattern"}) {
    const auto icon = Decode(std::string("tool_") + tool);
    const auto mask = Decode(std::string("tool_") + tool + "_paint");
    if (icon.pixels().empty() || mask.pixels().empty()) continue;
    // Both images are read at the same coordinates below, so their sizes must agree. A mismatch
    // ends the whole test, leaving the later tools unchecked.
    ASSERT_EQ(icon.width(), mask.width()) << tool;
    ASSERT_EQ(icon.height(), mask.height()) << tool;
    int painted = 0, outside = 0, tinted = 0;
    for (int y = 0; y < icon.height(); ++y) {
      for (int x = 0; x < icon.width(); ++x) {
        const auto m = mask.GetPixel(x, y);
        // Faint mask pixels, such as softened edges, count neither as paint nor as errors.
        if (m.a < 128) continue;
        ++painted;
        // The comparison adds 0 or 1. Mask alpha 130 over icon alpha 190 counts as outside; over
        // 200 it doesn't.
        outside += icon.GetPixel(x, y).a < 200;
        tinted += (m.r < 250 || m.g < 250 || m.b < 250);
      }
    }
    EXPECT_GT(painted, 200) << tool << ": the mask shows almost no paint";
    EXPECT_EQ(outside, 0) << tool << ": paint would show outside the icon";
    EXPECT_EQ(tinted, 0) << tool << ": the mask must be white to take the swatch colour";
  }
}

TEST(UiArt, ImagesTintedAtRunTimeAreWhite) {
  for (const char* name :
       {"particle_sparkle", "particle_star", "particle_dot", "particle_heart", "firework_spark",
        "firework_flash", "firework_burst", "swatch", "white"}) {
    const auto t = Decode(name);
    int coloured = 0;
    // Almost transparent pixels are skipped because their colour hardly shows. For the rest, one
    // channel below 245 is enough to count.
    for (const auto& p : t.pixels()) coloured += p.a > 16 && (p.r < 245 || p.g < 245 || p.b < 245);
    EXPECT_EQ(coloured, 0) << name << " would not take its tint colour faithfully";
  }
}

TEST(UiArt, BackgroundsAreOpaqueScreens) {
  for (const char* name : {"home_background", "fireworks_background"}) {
    const auto t = Decode(name);
    // The screen's shape at half the reference resolution: stretched over the screen, soft
    // art loses nothing, and each costs a quarter of the memory.
    EXPECT_EQ(t.width(), 540) << name;
    EXPECT_EQ(t.height(), 960) << name;
    int holes = 0;
    // Even alpha 254 counts as a hole.
    for (const auto& p : t.pixels()) holes += p.a != 255;
    EXPECT_EQ(holes, 0) << name;
  }
}

TEST(UiArt, TheInterfaceFontsAreCopiedWhole) {
  for (const char* face : {"ComicNeue-Regular.otf", "ComicNeue-Bold.otf"}) {
    const fs::path path = fs::path(COLORBOOK_BINARY_DIR) / "assets" / "fonts" / face;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // An OpenType font with outlines starts with the tag "OTTO".
    EXPECT_EQ(bytes.substr(0, 4), "OTTO") << face;
    // The tag alone would pass for a copy cut off after its first bytes.
    EXPECT_GT(bytes.size(), 10000u) << face;
  }
}

}  // namespace
