// Checks the built line art as the painter will see it: every SVG source is in the built assets
// and rasterises, on white, at a phone's canvas size, and every region a child can colour is big
// enough for a small fingertip.
// Regions are found with the painter's own outline rule (a pixel is paintable when any of its
// red, green or blue bytes reaches the tolerance, 200 by default) and its 4-neighbour joins.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/imaging/svg_raster.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTolerance = 200;
// A small fingertip covers about 24 x 24 canvas pixels.
constexpr int kFingertip = 24;
constexpr int kMinRegionArea = kFingertip * kFingertip;
// Anti-aliased corners where outlines meet leave a few light pixels walled in; nobody aims at them.
constexpr int kMaxSpeckArea = 40;
constexpr int kMinEnclosedRegions = 5;

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // row-major from the top row, 4 bytes a pixel

  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

struct Region {
  int area = 0;
  int minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool touchesBorder = false;

  int Width() const { return maxX - minX + 1; }
  int Height() const { return maxY - minY + 1; }
};

bool IsPaintable(const uint8_t* rgba) {
  return rgba[0] >= kTolerance || rgba[1] >= kTolerance || rgba[2] >= kTolerance;
}

// The drawing area of a portrait phone above the toolbar, where the game rasterises a picture.
constexpr int kCanvasWidth = 1080, kCanvasHeight = 1580;

// The picture as the painting screen makes it: fitted on white at the canvas size.
std::optional<Image> Rasterize(const fs::path& file, std::string& error) {
  engine::SvgRasterResult r =
      engine::RasterizeSvgFileFitted(file, kCanvasWidth, kCanvasHeight, {255, 255, 255, 255});
  if (!r.ok()) {
    error = r.error;
    return std::nullopt;
  }
  Image image;
  image.width = r.texture->width();
  image.height = r.texture->height();
  for (int y = image.height - 1; y >= 0; --y)  // the texture's row 0 is the bottom
    for (int x = 0; x < image.width; ++x) {
      const engine::Color8 c = r.texture->GetPixel(x, y);
      image.rgba.insert(image.rgba.end(), {c.r, c.g, c.b, c.a});
    }
  return image;
}

// Labels the 4-connected regions of paintable pixels, as the area lock joins them.
std::vector<Region> PaintableRegions(const Image& image) {
  const int w = image.width, h = image.height;
  // 1 = paintable and not yet labelled; cleared once a pixel joins a region.
  std::vector<uint8_t> open(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < open.size(); ++i) open[i] = IsPaintable(&image.rgba[i * 4]) ? 1 : 0;
  std::vector<Region> regions;
  std::vector<int> stack;
  for (int start = 0; start < w * h; ++start) {
    if (!open[start]) continue;
    Region region{0, start % w, start / w, start % w, start / w, false};
    open[start] = 0;
    stack.push_back(start);
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      const int x = i % w, y = i / w;
      ++region.area;
      region.minX = std::min(region.minX, x);
      region.maxX = std::max(region.maxX, x);
      region.minY = std::min(region.minY, y);
      region.maxY = std::max(region.maxY, y);
      if (x == 0 || y == 0 || x == w - 1 || y == h - 1) region.touchesBorder = true;
      const int neighbours[4] = {x > 0 ? i - 1 : -1, x < w - 1 ? i + 1 : -1, y > 0 ? i - w : -1,
                                 y < h - 1 ? i + w : -1};
      for (int n : neighbours) {
        if (n >= 0 && open[n]) {
          open[n] = 0;
          stack.push_back(n);
        }
      }
    }
    regions.push_back(region);
  }
  return regions;
}

fs::path SourceFolder() {
  return fs::path(COLORBOOK_SOURCE_DIR) / "assets" / "pictures";
}
fs::path BuiltFolder() {
  return fs::path(COLORBOOK_BINARY_DIR) / "assets" / "pictures";
}

std::vector<std::string> PictureNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(SourceFolder())) {
    if (entry.path().extension() == ".svg") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string Describe(const Region& r) {
  std::ostringstream out;
  out << r.area << " px, box " << r.Width() << " x " << r.Height() << " at x " << r.minX << ".."
      << r.maxX << ", y " << r.minY << ".." << r.maxY << " (from the top-left)";
  return out.str();
}

// Builds a small test image from rows of characters: '#' outline, '.' white, 'r' a dark red,
// 'R' bright red.
Image FromRows(const std::vector<std::string>& rows) {
  Image image;
  image.height = static_cast<int>(rows.size());
  image.width = static_cast<int>(rows[0].size());
  for (const auto& row : rows) {
    for (char c : row) {
      uint8_t rgb[3] = {255, 255, 255};
      if (c == '#') rgb[0] = rgb[1] = rgb[2] = 27;
      if (c == 'r') rgb[0] = 199, rgb[1] = 40, rgb[2] = 40;
      if (c == 'R') rgb[0] = 255, rgb[1] = 0, rgb[2] = 0;
      image.rgba.insert(image.rgba.end(), {rgb[0], rgb[1], rgb[2], 255});
    }
  }
  return image;
}

TEST(PaintableRegions, JoinsOnlyWhatThePainterJoins) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    std::vector<int> areas;  // in the order regions are first met, top row first
  };
  const Case cases[] = {
      {"an outlined box splits inside from outside",
       {".....", ".###.", ".#.#.", ".###.", "....."},
       {16, 1}},
      {"diagonal contact does not join", {".#", "#."}, {1, 1}},
      {"a dark colour with every channel below the tolerance is an outline",
       {"..r..", "..r.."},
       {4, 4}},
      {"a colour with one channel at the tolerance is paintable", {"..R..", "..R.."}, {10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> areas;
    for (const auto& region : PaintableRegions(FromRows(c.rows))) areas.push_back(region.area);
    EXPECT_EQ(areas, c.areas);
  }
}

TEST(PictureAssets, EverySourceIsBuiltWithItsThumbnail) {
  const auto names = PictureNames();
  EXPECT_GE(names.size(), 16u) << "the gallery needs at least 16 pictures in " << SourceFolder();
  for (const auto& name : names) {
    EXPECT_TRUE(fs::exists(BuiltFolder() / (name + ".svg"))) << name << ": not in the build";
    EXPECT_TRUE(fs::exists(BuiltFolder() / "thumbs" / (name + ".png"))) << name << ": no thumbnail";
  }
}

struct DecodedPicture {
  std::string error;  // set when the picture does not rasterise
  Image image;
  std::vector<Region> regions;
};

// Each picture is decoded and labelled once and shared by the tests that read it.
const DecodedPicture& Load(const std::string& name) {
  static std::map<std::string, DecodedPicture> cache;
  auto [it, inserted] = cache.try_emplace(name);
  if (inserted) {
    const fs::path svg = BuiltFolder() / (name + ".svg");
    if (auto image = Rasterize(svg, it->second.error)) {
      it->second.image = std::move(*image);
      it->second.regions = PaintableRegions(it->second.image);
    } else {
      it->second.error = svg.string() + " does not rasterise: " + it->second.error;
    }
  }
  return it->second;
}

class PictureRegions : public testing::TestWithParam<std::string> {
protected:
  void SetUp() override {
    const DecodedPicture& picture = Load(GetParam());
    ASSERT_TRUE(picture.error.empty()) << GetParam() << ": " << picture.error;
    image_ = &picture.image;
    regions_ = &picture.regions;
  }

  const Image* image_ = nullptr;
  const std::vector<Region>* regions_ = nullptr;
};

TEST_P(PictureRegions, EveryColourableRegionFitsAFingertip) {
  for (const auto& region : *regions_) {
    if (region.area <= kMaxSpeckArea) continue;
    const bool fits = region.area >= kMinRegionArea && region.Width() >= kFingertip &&
                      region.Height() >= kFingertip;
    EXPECT_TRUE(fits) << GetParam() << ": region too small for a fingertip: " << Describe(region);
  }
}

TEST_P(PictureRegions, LinesOnOpaqueWhiteWithEnclosedParts) {
  // A transparent or coloured ground would read as outline (or as paint) in the painter.
  const Image& image = *image_;
  for (auto [x, y] : {std::pair{0, 0},
                      {image.width - 1, 0},
                      {0, image.height - 1},
                      {image.width - 1, image.height - 1}}) {
    const uint8_t* p = image.At(x, y);
    EXPECT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255 && p[3] == 255)
        << GetParam() << ": corner (" << x << ", " << y << ") is not opaque white";
  }
  // Line art is grey only: white, the outline colour and their anti-aliased blends.
  int coloured = 0;
  for (size_t i = 0; i < image.rgba.size(); i += 4) {
    const int r = image.rgba[i], g = image.rgba[i + 1], b = image.rgba[i + 2];
    if (std::abs(r - g) > 8 || std::abs(g - b) > 8 || std::abs(r - b) > 8) ++coloured;
  }
  EXPECT_EQ(coloured, 0) << GetParam() << ": has coloured pixels; the line art must be grey";

  const bool backgroundReachesBorder =
      std::any_of(regions_->begin(), regions_->end(),
                  [](const Region& r) { return r.touchesBorder && r.area > kMinRegionArea; });
  EXPECT_TRUE(backgroundReachesBorder) << GetParam() << ": no background region at the border";
  const auto enclosed = std::count_if(regions_->begin(), regions_->end(), [](const Region& r) {
    return !r.touchesBorder && r.area > kMaxSpeckArea;
  });
  EXPECT_GE(enclosed, kMinEnclosedRegions)
      << GetParam() << ": too few closed parts to colour; are its outlines open?";
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureRegions, testing::ValuesIn(PictureNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

}  // namespace
