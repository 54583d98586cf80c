// Pages from photos: pictures drawn here whose regions are known come out as those regions,
// closed; the fixture photos give a number of regions a child can colour, each one filled alone
// by the bucket's area lock; and bad photos and sizes are refused with a reason.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "imaging/photo_page.h"
#include "painter/scanline_fill.h"
#include "platform/store/png_codec.h"

using engine::Color8;
using engine::PixelTexture;
using photo_page::MakePage;
using photo_page::PageSize;

namespace {

struct PagePoint {
  int x, y;
};

// The page's regions as the bucket sees them: pixels it may paint (a channel at least 200),
// 4-connected.
struct PageRegions {
  int width = 0;
  std::vector<int> label;  // -1 on a line
  std::vector<int64_t> area;

  explicit PageRegions(const PixelTexture& page) : width(page.width()) {
    const int w = page.width(), h = page.height();
    const auto px = page.pixels();
    label.assign(px.size(), -1);
    std::vector<int> stack;
    for (int start = 0; start < static_cast<int>(px.size()); ++start) {
      if (!Paintable(px[start]) || label[start] >= 0) continue;
      const int id = static_cast<int>(area.size());
      area.push_back(0);
      label[start] = id;
      stack.push_back(start);
      while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        ++area[id];
        const int x = i % w, y = i / w;
        const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto& n : next) {
          if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
          const int j = n[1] * w + n[0];
          if (Paintable(px[j]) && label[j] < 0) label[j] = id, stack.push_back(j);
        }
      }
    }
  }
  static bool Paintable(Color8 c) { return std::max({c.r, c.g, c.b}) >= 200; }
  int at(PagePoint p) const { return label[p.y * width + p.x]; }
  int CountAtLeast(int64_t minArea) const {
    return static_cast<int>(
        std::count_if(area.begin(), area.end(), [&](int64_t a) { return a >= minArea; }));
  }
};

float Ramp(int y, int h, float from, float to) {
  return from + (to - from) * y / std::max(1, h - 1);
}

Color8 Grey(float v) {
  const auto g = static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
  return Color8{g, g, g, 255};
}

// A mid-grey disc on a light gradient.
PixelTexture Disc() {
  PixelTexture t(400, 300);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) {
      const bool inside = std::hypot(x - 200.0f, y - 150.0f) < 100;
      t.SetPixel(x, y, Grey(inside ? 110 : Ramp(y, 300, 190, 245)));
    }
  return t;
}

// A grey circle drawn 4 pixels wide on a gradient, broken for 10 pixels on its right, as an
// outline fades where its two sides are nearly the same grey.
PixelTexture BrokenRing() {
  PixelTexture t(400, 400);
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 400; ++x) {
      const bool ring = std::fabs(std::hypot(x - 200.0f, y - 200.0f) - 120) <= 2;
      const bool gap = x > 300 && std::abs(y - 200) <= 5;
      t.SetPixel(x, y, Grey(ring && !gap ? 120 : Ramp(y, 400, 200, 250)));
    }
  return t;
}

// A house drawn with 4-pixel grey strokes on a gradient: a wall, a roof above it, a door and a
// window in the wall.
bool OnRect(int x, int y, int x0, int y0, int x1, int y1) {
  const bool inX = x >= x0 - 2 && x <= x1 + 2, inY = y >= y0 - 2 && y <= y1 + 2;
  return inX && inY &&
         (std::abs(x - x0) <= 2 || std::abs(x - x1) <= 2 || std::abs(y - y0) <= 2 ||
          std::abs(y - y1) <= 2);
}
PixelTexture House() {
  PixelTexture t(480, 400);
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 480; ++x) {
      // Roof: from (100, 250) and (380, 250) up to the ridge at (240, 360).
      const float half = 140.0f * (360 - y) / 110.0f;
      const bool roofSide = y >= 250 && y <= 362 && std::fabs(std::fabs(x - 240.0f) - half) <= 3;
      const bool stroke = OnRect(x, y, 100, 40, 380, 250) || OnRect(x, y, 140, 40, 200, 160) ||
                          OnRect(x, y, 260, 140, 340, 210) || roofSide;
      t.SetPixel(x, y, Grey(stroke ? 120 : Ramp(x + y, 880, 200, 250)));
    }
  return t;
}

// Points of the picture (in photo pixels) that lie well inside each intended region.
struct Picture {
  const char* name;
  PixelTexture (*make)();
  PageSize size;
  std::vector<std::vector<PagePoint>> regions;
};

// The page pixel a photo pixel lands on, for a photo fitted into the page and centred.
PagePoint OnPage(PagePoint p, const PixelTexture& photo, const PageSize& size) {
  const double fit = std::min(static_cast<double>(size.width) / photo.width(),
                              static_cast<double>(size.height) / photo.height());
  const int fw = static_cast<int>(std::lround(photo.width() * fit));
  const int fh = static_cast<int>(std::lround(photo.height() * fit));
  return {static_cast<int>((size.width - fw) / 2 + (p.x + 0.5) * fit),
          static_cast<int>((size.height - fh) / 2 + (p.y + 0.5) * fit)};
}

PixelTexture LoadFixture(const std::string& name) {
  std::ifstream in(COLORBOOK_SOURCE_DIR "/tests/fixtures/photos/" + name, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  auto decoded = engine::DecodePng(bytes);
  EXPECT_TRUE(decoded.texture) << name << ": " << decoded.error;
  return decoded.texture ? std::move(*decoded.texture) : PixelTexture();
}

void ExpectWhitePaperWithDarkLines(const PixelTexture& page, const PageSize& size) {
  ASSERT_EQ(page.width(), size.width);
  ASSERT_EQ(page.height(), size.height);
  int dark = 0;
  for (Color8 c : page.pixels()) {
    ASSERT_EQ(c.a, 255);
    ASSERT_TRUE(c.r == c.g && c.g == c.b);
    dark += c.r < 40;
  }
  EXPECT_GT(dark, 0);
}

}  // namespace

TEST(PhotoPage, EachIntendedRegionOfADrawnPictureIsOneClosedRegion) {
  const Picture pictures[] = {
      // Inside the disc, outside it (the gradient and the page's margins).
      {"disc",
       Disc,
       {600, 600, 40},
       {{{200, 150}, {140, 150}, {260, 150}, {200, 90}, {200, 210}},
        {{10, 10}, {390, 290}, {200, 270}, {60, 150}}}},
      {"disc on a landscape page",
       Disc,
       {900, 400, 30},
       {{{200, 150}, {150, 120}, {250, 180}}, {{5, 150}, {395, 150}, {200, 5}}}},
      // Inside the circle and outside it: the break is bridged.
      {"broken ring",
       BrokenRing,
       {600, 600, 40},
       {{{200, 200}, {300, 200}, {200, 300}}, {{10, 10}, {340, 200}, {390, 390}}}},
      // Outside, the roof, the wall around the door and window, the door, the window.
      {"house",
       House,
       {720, 1000, 40},
       {{{20, 20}, {460, 380}, {60, 300}, {420, 300}},
        {{240, 300}, {200, 270}, {280, 270}},
        {{120, 200}, {360, 60}, {230, 100}, {300, 230}},
        {{170, 100}, {150, 60}},
        {{300, 175}, {280, 160}}}},
  };
  for (const Picture& p : pictures) {
    SCOPED_TRACE(p.name);
    const PixelTexture photo = p.make();
    const auto made = MakePage(photo, p.size);
    ASSERT_TRUE(made.error.empty()) << made.error;
    ExpectWhitePaperWithDarkLines(made.page, p.size);
    const PageRegions regions(made.page);
    std::vector<int> seen;
    for (const auto& points : p.regions) {
      const int id = regions.at(OnPage(points[0], photo, p.size));
      ASSERT_GE(id, 0) << "a line lies over the region's first point";
      for (PagePoint q : points)
        EXPECT_EQ(regions.at(OnPage(q, photo, p.size)), id)
            << "the region is split at (" << q.x << ", " << q.y << ")";
      EXPECT_EQ(std::count(seen.begin(), seen.end(), id), 0) << "two regions leak into each other";
      seen.push_back(id);
    }
    EXPECT_EQ(made.regions, static_cast<int>(p.regions.size()));
  }
}

TEST(PhotoPage, PhotosGiveAColourableNumberOfRegionsEachFilledAlone) {
  const PageSize sizes[] = {{720, 1280, 40}, {1024, 768, 50}};
  for (const char* name : {"face.png", "cat.png", "cup.png"})
    for (const PageSize& size : sizes) {
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(size.width));
      const PixelTexture photo = LoadFixture(name);
      const auto made = MakePage(photo, size);
      ASSERT_TRUE(made.error.empty()) << made.error;
      ExpectWhitePaperWithDarkLines(made.page, size);
      EXPECT_GE(made.regions, photo_page::kMinRegions);
      EXPECT_LE(made.regions, photo_page::kMaxRegions);

      // On the page itself: the regions at least a fingertip across, each locked alone.
      const PageRegions regions(made.page);
      const auto fingertipArea =
          static_cast<int64_t>(3.14159f * size.fingertip * size.fingertip / 4);
      const int big = regions.CountAtLeast(fingertipArea);
      EXPECT_GE(big, photo_page::kMinRegions);
      EXPECT_LE(big, photo_page::kMaxRegions);
      const LineArt art{made.page.pixels().data(), size.width, size.height, 200};
      std::vector<char> tapped(regions.area.size());
      AreaLock lock;
      std::unique_ptr<bool[]> marks(new bool[made.page.pixels().size()]);
      for (size_t i = 0; i < regions.label.size(); ++i) {
        const int id = regions.label[i];
        if (id < 0 || regions.area[id] < fingertipArea || tapped[id]) continue;
        tapped[id] = 1;
        std::fill_n(marks.get(), regions.label.size(), false);
        lock.ClearArea(art, marks.get(), static_cast<int>(i % size.width),
                       static_cast<int>(i / size.width));
        int64_t inside = 0, outside = 0;
        for (size_t j = 0; j < regions.label.size(); ++j)
          if (marks[j]) (regions.label[j] == id ? inside : outside) += 1;
        EXPECT_EQ(inside, regions.area[id]);
        EXPECT_EQ(outside, 0) << "a tap in one region reaches another";
      }
    }
}

namespace {
PixelTexture Uniform() {
  PixelTexture t(300, 200);
  t.Fill(Color8{128, 140, 150, 255});
  return t;
}
// A soft fog: a faint gradient with a faint ripple.
PixelTexture Fog() {
  PixelTexture t(400, 300);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x)
      t.SetPixel(x, y, Grey(180 + 6.0f * y / 300 + 2.0f * std::sin(x * 0.05f)));
  return t;
}
// A checkerboard of squares each larger than a fingertip: hundreds of regions, whatever the
// simplification.
PixelTexture Checkers() {
  PixelTexture t(1000, 1000);
  for (int y = 0; y < 1000; ++y)
    for (int x = 0; x < 1000; ++x) t.SetPixel(x, y, Grey((x / 50 + y / 50) % 2 ? 40 : 230));
  return t;
}
PixelTexture OneByOne() {
  PixelTexture t(1, 1);
  t.Fill(Color8{0, 0, 0, 255});
  return t;
}
PixelTexture ThinStrip() {
  PixelTexture t(4000, 2);
  for (int x = 0; x < 4000; ++x) t.SetPixel(x, x % 2, Grey(x % 7 ? 20 : 240));
  return t;
}
}  // namespace

TEST(PhotoPage, RefusesWhatGivesNoColourablePage) {
  struct Case {
    const char* what;
    PixelTexture photo;
    PageSize size;
    const char* error;
  };
  const Case cases[] = {
      {"empty photo", PixelTexture(), {600, 800}, "no pixels"},
      {"page too small", Disc(), {16, 800}, "page size"},
      {"page too large", Disc(), {600, photo_page::kMaxPageSide + 1}, "page size"},
      {"fingertip not a number", Disc(), {600, 800, std::nanf("")}, "fingertip"},
      {"fingertip wider than the page", Disc(), {600, 800, 500}, "fingertip"},
      {"uniform photo", Uniform(), {600, 800}, "no lines"},
      {"fog", Fog(), {600, 800}, "no lines"},
      {"a single pixel", OneByOne(), {600, 800}, "no lines"},
      {"a strip two pixels high", ThinStrip(), {600, 800}, "no lines"},
      {"too busy", Checkers(), {800, 800}, "too many details"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto made = MakePage(c.photo, c.size);
    EXPECT_TRUE(made.page.empty());
    EXPECT_NE(made.error.find(c.error), std::string::npos) << made.error;
  }
}

TEST(PhotoPage, ABusyPhotoIsSimplifiedUntilItCanBeColoured) {
  // 64 small rings, each enclosing a little more than a fingertip, beside a large disc: too
  // many regions at first; simplified, the rings go as specks and the disc stays.
  PixelTexture photo(1000, 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 1000; ++x) {
      const float cx = 30 + 60 * std::floor(x / 60.0f), cy = 60 + 60 * std::floor((y - 30) / 60.0f);
      const float ring = std::hypot(x - cx, y - cy);
      const bool inGrid = x < 480 && y >= 30 && y < 510;
      const bool dark =
          (inGrid && ring > 21 && ring < 25) || std::hypot(x - 740.0f, y - 300.0f) < 200;
      photo.SetPixel(x, y, Grey(dark ? 60 : 235));
    }
  const auto made = MakePage(photo, {1000, 600, 30});
  ASSERT_TRUE(made.error.empty()) << made.error;
  EXPECT_GT(made.simplified, 0);
  EXPECT_LE(made.regions, photo_page::kMaxRegions);
  // The disc is still its own region.
  const PageRegions regions(made.page);
  EXPECT_NE(regions.at({740, 300}), regions.at({990, 10}));
  EXPECT_GE(regions.at({740, 300}), 0);
}

TEST(PhotoPage, APhotoLargerThanThePageAndOneSmallerGiveTheSameRegions) {
  // The same drawn house, once smaller than the page and once three times larger.
  const PixelTexture house = House();
  PixelTexture big(house.width() * 3, house.height() * 3);
  for (int y = 0; y < big.height(); ++y)
    for (int x = 0; x < big.width(); ++x) big.SetPixel(x, y, house.GetPixel(x / 3, y / 3));
  const PageSize size{720, 600, 40};
  const auto fromSmall = MakePage(house, size);
  const auto fromBig = MakePage(big, size);
  ASSERT_TRUE(fromSmall.error.empty()) << fromSmall.error;
  ASSERT_TRUE(fromBig.error.empty()) << fromBig.error;
  EXPECT_EQ(fromSmall.regions, 5);
  EXPECT_EQ(fromBig.regions, 5);
}

TEST(PhotoPage, TransparentPartsAreReadAsPaper) {
  // A disc on a transparent (black, alpha 0) background: the disc's outline only.
  PixelTexture photo(400, 300);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x)
      photo.SetPixel(x, y,
                     std::hypot(x - 200.0f, y - 150.0f) < 100 ? Grey(100) : Color8{0, 0, 0, 0});
  const auto made = MakePage(photo, {600, 600, 40});
  ASSERT_TRUE(made.error.empty()) << made.error;
  EXPECT_EQ(made.regions, 2);
  const PageRegions regions(made.page);
  EXPECT_GE(regions.at({5, 300}), 0) << "the transparent background became a line";
}
