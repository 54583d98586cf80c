// Help for small fingers: a press on an outline or in a sliver of a region moves to the
// nearest region large enough within the reach; off, such a press paints nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "painter/touch_help.h"
#include "tests/painter/ascii_picture.h"
#include "tests/painter/painter_fixture.h"

using engine::Color8;
using engine::PixelTexture;

namespace {

using Picture = painter_test::AsciiPicture;

// Left: a large region (columns 0..4); a 3-column outline; a 1-pixel sliver at column 8; an
// outline; the right region (columns 10..13).
const Picture kArt({
    "#####.####....",
    ".....###.#....",
    ".....###.#....",
    ".....###.#....",
    ".....###.#....",
    ".....###.#....",
    "#####.####....",
});

std::optional<HelpedPress> Press(const Picture& p, int x, int y, int radius, size_t tiny) {
  std::unique_ptr<bool[]> lock = std::make_unique<bool[]>(p.pixels.size());
  AreaLock().ClearArea(p.Art(), lock.get(), x, y);
  if (!TouchHelper::NeedsHelp(lock.get(), p.pixels.size(), tiny, nullptr)) return HelpedPress{x, y};
  return TouchHelper().Find(p.Art(), lock.get(), x, y, radius, tiny);
}

TEST(TouchHelp, PressesMoveToTheNearestLargeEnoughRegionWithinReach) {
  struct Case {
    const char* what;
    int x, y, radius;
    size_t tiny;
    std::optional<std::pair<int, int>> expected;
  };
  const Case cases[] = {
      {"on the outline's left edge: the left region next to it", 5, 3, 2, 6, {{4, 3}}},
      {"on the outline's right edge: only the too-small sliver in reach", 7, 3, 2, 6, std::nullopt},
      {"the sliver counts when it is large enough", 7, 3, 2, 3, {{8, 3}}},
      {"in the sliver, too small: the right region 2 columns on", 8, 3, 2, 6, {{10, 3}}},
      {"in the middle of the outline, reach 1: nothing in reach", 6, 3, 1, 6, std::nullopt},
      {"inside a large region: stays", 2, 3, 2, 6, {{2, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<HelpedPress> got = Press(kArt, c.x, c.y, c.radius, c.tiny);
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (got) {
      EXPECT_EQ(std::make_pair(got->x, got->y), *c.expected);
    }
  }
}

// Through the painter: a bucket tap on the inner pixel of box A's ink ring fills the box with
// TouchHelp and paints nothing without it.
TEST(TouchHelp, BucketTapOnAnOutlineFillsTheNearestRegionOnlyWhenOn) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "TouchHelp on" : "TouchHelp off");
    painter_test::PainterScene s;
    s.painter->TouchHelp = on;
    s.painter->BucketButton();
    s.painter->PaintColor = {0, 0, 1, 1};
    const PixelTexture before = s.Canvas();
    s.Tap(19, 40);
    const PixelTexture after = s.Canvas();
    const Color8 inside = after.GetPixel(40, 40);
    EXPECT_EQ(inside.b > 200 && inside.r < 60, on);
    EXPECT_EQ(after.GetPixel(8, 8), before.GetPixel(8, 8));  // the outer region stays
    if (!on) {
      EXPECT_TRUE(painter_test::SamePixels(before, after));
    }
    EXPECT_EQ(PainterAccess::SavedElement(*s.painter), 1);  // a snapshot either way
  }
}

}  // namespace
