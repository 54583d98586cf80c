// The paged views' release rules, without a finger: the page nearest to where the content
// stopped, and the page a flick turns to under the two kinds of flick the views use.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "platform/ui/scroll_physics.h"

namespace scroll = engine::scroll;

TEST(ScrollPages, NearestPage) {
  // Stops of three pages 600 apart, as a row of pages rests: page i at -600 i.
  const std::vector<float> row{0, -600, -1200};
  // An endless strip after recycling: stops out of index order.
  const std::vector<float> strip{200, 300, -100, 0, 100};
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    const char* what;
    std::vector<float> stops;
    float position;
    int page;
  } cases[] = {
      {"on the first page", row, 0, 0},
      {"before the first page", row, 900, 0},
      {"just short of half-way", row, -299, 0},
      {"exactly half-way: the lower index", row, -300, 0},
      {"just past half-way", row, -301, 1},
      {"half-way between the last two", row, -900, 1},
      {"on the last page", row, -1200, 2},
      {"past the last page", row, -5000, 2},
      {"one page", {42}, -1e6f, 0},
      {"no pages", {}, 0, -1},
      {"no position", row, nan, -1},
      {"out of order", strip, -40, 3},
      {"out of order, past the highest stop", strip, 900, 1},
      {"out of order, tie between index 0 and 1", strip, 250, 0},
      {"out of order, tie between index 4 and 0", strip, 150, 0},
      {"out of order, tie between index 2 and 3", strip, -50, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(scroll::NearestPage(c.stops, c.position), c.page) << c.what;
}

TEST(ScrollPages, FlickPage) {
  // A row of pages 600 wide: a flick is a drag under 0.3 s that moved more than 100 units and
  // less than a page.
  scroll::FlickRule quick;
  quick.pageSize = 600;
  quick.maxSeconds = 0.3f;
  quick.minDistance = 100;
  quick.maxDistance = 600;
  // Cells 300 wide: a fast frame, or a drag over 5 % of a cell, turns; every cell the content
  // went more than 5 % into counts.
  scroll::FlickRule lean;
  lean.pageSize = 300;
  lean.minDistance = 15;
  lean.lean = 0.05f;
  const float inf = std::numeric_limits<float>::infinity();
  constexpr int kAny = scroll::kUnboundedPages;
  struct Case {
    const char* what;
    const scroll::FlickRule& rule;
    scroll::PageDrag drag;  // page, direction, distance, seconds, fast
    int pageCount;
    std::optional<int> page;  // none: no flick
  };
  const Case cases[] = {
      {"quick, forward", quick, {1, 1, 150, 0.1f}, 3, 2},
      {"quick, back", quick, {1, -1, 150, 0.1f}, 3, 0},
      {"quick past half a page: still one", quick, {0, 1, 590, 0.1f}, 3, 1},
      {"flick at the last page stays on it", quick, {2, 1, 150, 0.1f}, 3, 2},
      {"flick back at the first page stays on it", quick, {0, -1, 150, 0.1f}, 3, 0},
      {"one page", quick, {0, 1, 150, 0.1f}, 1, 0},
      {"no pages", quick, {0, 1, 150, 0.1f}, 0, {}},
      {"tiny: exactly the minimum distance", quick, {1, 1, 100, 0.1f}, 3, {}},
      {"slow: exactly the time limit", quick, {1, 1, 150, 0.3f}, 3, {}},
      {"long: a whole page", quick, {1, 1, 600, 0.1f}, 3, {}},
      {"a fast frame makes any drag a flick", quick, {1, 1, 10, 2, true}, 3, 2},
      {"lean: 4 % of a cell", lean, {0, 1, 12, 5}, kAny, {}},
      {"lean: 6 % of a cell", lean, {0, 1, 18, 5}, kAny, 1},
      {"lean: fast, 1 % of a cell", lean, {2, -1, 3, 0, true}, kAny, 1},
      {"lean: 2.04 cells", lean, {0, 1, 612, 5}, kAny, 2},
      {"lean: 2.3 cells", lean, {0, 1, 690, 5}, kAny, 3},
      {"lean: unbounded before the first", lean, {0, -1, 90, 5}, kAny, -1},
      {"lean: bounded by the page count", lean, {3, 1, 690, 5}, 4, 3},
      {"lean: an endless distance turns one", lean, {5, 1, inf, 0, true}, kAny, 6},
  };
  for (const Case& c : cases)
    EXPECT_EQ(scroll::FlickPage(c.drag, c.rule, c.pageCount), c.page) << c.what;

  // No page size: a flick still turns exactly one page.
  scroll::FlickRule sizeless = quick;
  sizeless.pageSize = 0;
  EXPECT_EQ(scroll::FlickPage({4, 1, 0, 0, true}, sizeless, kAny), 5);
}
