// SVG rasterising: exact sizes, expected pixels (rows bottom-up), the aspect-ratio side, and
// clear refusals of broken documents, unreadable files and oversized requests.
#include "platform/imaging/svg_raster.h"

#include <gtest/gtest.h>
#include <link.h>

#include <string>
#include <string_view>

using namespace engine;

namespace {
// Red on the top half, blue on the bottom half, transparent elsewhere: 40x20 px.
constexpr std::string_view kTwoBands = R"(<svg xmlns="http://www.w3.org/2000/svg"
    width="40" height="20" viewBox="0 0 40 20">
  <rect x="0" y="0" width="40" height="10" fill="#ff0000"/>
  <rect x="0" y="10" width="20" height="10" fill="#0000ff"/>
</svg>)";

std::span<const uint8_t> Bytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Whether librsvg is mapped into this process.
bool RsvgLoaded() {
  bool found = false;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) -> int {
        if (info->dlpi_name &&
            std::string_view(info->dlpi_name).find("librsvg") != std::string_view::npos)
          *static_cast<bool*>(out) = true;
        return 0;
      },
      &found);
  return found;
}
}  // namespace

// The library costs a start nothing until the first document is drawn. First in the file, so
// that no other test has drawn one in this process before it.
TEST(SvgRaster, LibrsvgIsLoadedByTheFirstDocumentDrawnNotBefore) {
  EXPECT_TRUE(SvgRasterAvailable());
  EXPECT_FALSE(RsvgLoaded());
  const SvgRasterResult r = RasterizeSvg(Bytes(kTwoBands), 8, 4);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(RsvgLoaded());
}

TEST(SvgRaster, RendersAtTheRequestedSizeWithTheTopRowLast) {
  const SvgRasterResult r = RasterizeSvg(Bytes(kTwoBands), 80, 40);
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.texture->width(), 80);
  ASSERT_EQ(r.texture->height(), 40);
  // Row 0 is the bottom: the blue half-band, then nothing; the top rows are red.
  EXPECT_EQ(r.texture->GetPixel(10, 5), (Color8{0, 0, 255, 255}));
  EXPECT_EQ(r.texture->GetPixel(70, 5), (Color8{0, 0, 0, 0}));
  EXPECT_EQ(r.texture->GetPixel(40, 35), (Color8{255, 0, 0, 255}));
}

TEST(SvgRaster, OneSideFollowsTheAspectRatioAndTheBackgroundFillsTheGaps) {
  const SvgRasterResult r = RasterizeSvg(Bytes(kTwoBands), 100, 0, Color8{255, 255, 255, 255});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.texture->height(), 50);
  EXPECT_EQ(r.texture->GetPixel(90, 10), (Color8{255, 255, 255, 255}));
  EXPECT_EQ(r.texture->GetPixel(10, 10), (Color8{0, 0, 255, 255}));
}

TEST(SvgRaster, RefusesWithAClearMessage) {
  struct Case {
    const char* name;
    std::string_view svg;
    int width, height;
    const char* expected;  // part of the message
  };
  const Case cases[] = {
      {"not SVG", "this is not a picture", 10, 10, "not a readable document"},
      {"truncated", kTwoBands.substr(0, 60), 10, 10, "not a readable document"},
      {"too wide", kTwoBands, 8193, 10, "over the limit"},
      {"too many pixels", kTwoBands, 8192, 8192, "over the limit"},
      {"too tall from the aspect ratio",
       R"(<svg xmlns="http://www.w3.org/2000/svg" width="1" height="1000"/>)", 100, 0,
       "over the limit"},
      {"no size to keep", R"(<svg xmlns="http://www.w3.org/2000/svg"/>)", 100, 0, "no size"},
      {"no size asked", kTwoBands, 0, 0, "asked for a 0x0"},
      {"negative size", kTwoBands, -5, 10, "asked for a -5x10"},
  };
  for (const Case& c : cases) {
    const SvgRasterResult r = RasterizeSvg(Bytes(c.svg), c.width, c.height);
    EXPECT_FALSE(r.ok()) << c.name;
    EXPECT_NE(r.error.find(c.expected), std::string::npos) << c.name << ": " << r.error;
  }
}

TEST(SvgRaster, AMissingFileIsNamedInTheMessage) {
  const SvgRasterResult r = RasterizeSvgFile("/nonexistent/owl.svg", 10, 10);
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.error.find("/nonexistent/owl.svg"), std::string::npos) << r.error;
}
