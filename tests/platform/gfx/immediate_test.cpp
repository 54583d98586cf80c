#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gfx/immediate.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/vertex_stream.h"
#include "tests/platform/gfx/gl_fixture.h"

namespace engine {
namespace {

constexpr Color8 kWhite{255, 255, 255, 255};
constexpr Color8 kNone{0, 0, 0, 0};

class ImmediateTest : public testing::GfxTest {
protected:
  static constexpr int kSize = 16;
  RenderTarget target{kSize, kSize};

  void SetUp() override {
    GfxTest::SetUp();
    target.Clear(ColorF::Clear());
    RenderTarget::SetActive(&target);
    Immediate::PushMatrix();
    Immediate::LoadPixelMatrix(0, kSize, 0, kSize);
  }
  void TearDown() override {
    Immediate::PopMatrix();
    RenderTarget::SetActive(nullptr);
    GfxTest::TearDown();
  }
  // The covered pixels as a picture row by row, top row first ("#" painted, "." not).
  std::vector<std::string> Covered() {
    PixelTexture px(kSize, kSize);
    target.ReadPixels({0, 0, kSize, kSize}, px, 0, 0);
    std::vector<std::string> rows;
    for (int y = kSize - 1; y >= 0; --y) {
      std::string row;
      for (int x = 0; x < kSize; ++x) row += px.GetPixel(x, y) == kNone ? '.' : '#';
      rows.push_back(row);
    }
    return rows;
  }
  // Columns painted on row y, as [first, last]; {-1, -1} when none; rows other than y must
  // stay empty.
  std::pair<int, int> OnlyRow(int y) {
    auto rows = Covered();
    int first = -1, last = -1;
    for (int r = 0; r < kSize; ++r) {
      const std::string& row = rows[static_cast<size_t>(kSize - 1 - r)];
      size_t a = row.find('#');
      if (r != y) {
        EXPECT_EQ(a, std::string::npos) << "row " << r << " painted: " << row;
        continue;
      }
      if (a != std::string::npos)
        first = static_cast<int>(a), last = static_cast<int>(row.rfind('#'));
    }
    return {first, last};
  }
};

// A line at an integer y covers row y (not y - 1, where Mesa would put a line on the row edge)
// from the smaller x to the larger x minus one, whichever way it runs; row 0 and the top row
// included.
TEST_F(ImmediateTest, LineAtIntegerYCoversRowYFromStartToEndMinusOne) {
  struct Case {
    float x0, x1;
    int y;
    int first, last;
  } cases[] = {{2, 9, 5, 2, 8}, {9, 2, 5, 2, 8}, {0, 16, 0, 0, 15}, {3, 4, 15, 3, 3}};
  for (const Case& c : cases) {
    target.Clear(ColorF::Clear());
    Immediate::Begin(Immediate::Lines);
    Immediate::Color(ColorF::White());
    Immediate::Vertex3(c.x0, static_cast<float>(c.y), 0);
    Immediate::Vertex3(c.x1, static_cast<float>(c.y), 0);
    Immediate::End();
    EXPECT_EQ(OnlyRow(c.y), std::make_pair(c.first, c.last)) << c.x0 << "->" << c.x1;
  }
}

TEST_F(ImmediateTest, SpansCoverExactlyTheirPixelsInOneDrawCall) {
  std::vector<Immediate::Span> spans = {{0, 0, 0}, {3, 2, 9}, {4, 9, 2}, {15, 0, 15}, {7, 5, 5}};
  Immediate::Color(ColorF::White());
  uint64_t before = VertexStream::drawCalls();
  Immediate::DrawSpans(spans);
  EXPECT_EQ(VertexStream::drawCalls(), before + 1);
  std::vector<std::string> expected(kSize, std::string(kSize, '.'));
  for (const Immediate::Span& s : spans)
    for (int x = std::min(s.x0, s.x1); x <= std::max(s.x0, s.x1); ++x)
      expected[static_cast<size_t>(kSize - 1 - s.y)][static_cast<size_t>(x)] = '#';
  EXPECT_EQ(Covered(), expected);
}

TEST_F(ImmediateTest, ManySpansStillOneDrawCall) {
  std::vector<Immediate::Span> spans;
  for (int i = 0; i < 5000; ++i) spans.push_back({i % kSize, i % 7, i % 7 + 3});
  uint64_t before = VertexStream::drawCalls();
  Immediate::DrawSpans(spans);
  EXPECT_EQ(VertexStream::drawCalls(), before + 1);
  EXPECT_EQ(Covered()[0], std::string("##########......"));
}

TEST_F(ImmediateTest, DrawsWithTheActivePassAndItsParameters) {
  // The colour comes from the material, not the vertices: proves the pass is used.
  Material m(R"(
in vec3 a_Position; uniform mat4 _MVP;
void main() { gl_Position = _MVP * vec4(a_Position, 1.0); })",
             R"(
uniform vec4 _Tint; out vec4 o;
void main() { o = _Tint; })");
  m.SetBlendMode(BlendMode::None);
  m.SetVector("_Tint", {0, 1, 0, 1});
  ASSERT_TRUE(m.SetPass(0));
  Immediate::DrawSpans(std::vector<Immediate::Span>{{2, 1, 3}});
  PixelTexture px(kSize, kSize);
  target.ReadPixels({0, 0, kSize, kSize}, px, 0, 0);
  EXPECT_EQ(px.GetPixel(3, 2), Color8(0, 255, 0, 255));
  EXPECT_FALSE(m.SetPass(1));
}

TEST_F(ImmediateTest, PopRestoresTheMatrixAndStrayCallsAreHarmless) {
  Immediate::PushMatrix();
  Immediate::LoadPixelMatrix(0, 2, 0, 2);  // each unit is 8 pixels now
  Immediate::PopMatrix();
  Immediate::PopMatrix();  // balanced by SetUp's push
  Immediate::PopMatrix();  // unbalanced: ignored
  Immediate::LoadPixelMatrix(0, kSize, 0, kSize);
  Immediate::Vertex3(1, 1, 0);  // outside Begin/End: ignored
  Immediate::End();
  Immediate::Begin(Immediate::Triangles);
  Immediate::Vertex3(0, 0, 0);
  Immediate::Vertex3(4, 0, 0);
  Immediate::End();  // incomplete triangle: nothing drawn
  Immediate::Begin(Immediate::Quads);
  Immediate::Color(ColorF::White());
  Immediate::Vertex3(0, 0, 0);
  Immediate::Vertex3(2, 0, 0);
  Immediate::Vertex3(2, 2, 0);
  Immediate::Vertex3(0, 2, 0);
  Immediate::End();
  auto rows = Covered();
  EXPECT_EQ(rows[kSize - 1], std::string("##.............."));
  EXPECT_EQ(rows[kSize - 3], std::string(kSize, '.'));
  Immediate::PushMatrix();  // for TearDown's pop
}

// Spans are regrouped into larger primitives under the pixel matrix; whatever the shape, every
// pixel must get exactly one fragment per span covering it, with its own position and uv.
class SpanCoverageTest : public testing::GfxTest {
protected:
  static constexpr int kSize = 96;
  RenderTarget target{kSize, kSize};
  // Counts fragments in red (additively, one step each); green and blue show the floor of the
  // interpolated position's x and of uv.y in pixels.
  Material counter{R"(
in vec3 a_Position; in vec2 a_UV; uniform mat4 _MVP; out vec2 pos; out vec2 uv;
void main() { pos = a_Position.xy; uv = a_UV; gl_Position = _MVP * vec4(a_Position, 1.0); })",
                   R"(
in vec2 pos; in vec2 uv; out vec4 o;
void main() { o = vec4(1.0 / 255.0, floor(pos.x) / 255.0, floor(uv.y * 96.0) / 255.0, 1.0); })"};

  // Draws the spans under a pixel matrix of kSize / scale units and reads the target back.
  PixelTexture Draw(const std::vector<Immediate::Span>& spans, int scale = 1) {
    target.Clear(ColorF::Clear());
    RenderTarget::SetActive(&target);
    Immediate::PushMatrix();
    Immediate::LoadPixelMatrix(0, static_cast<float>(kSize / scale), 0,
                               static_cast<float>(kSize / scale));
    counter.SetBlendMode(BlendMode::Additive);
    EXPECT_TRUE(counter.SetPass(0)) << counter.error();
    Immediate::DrawSpans(spans);
    Immediate::PopMatrix();
    RenderTarget::SetActive(nullptr);
    PixelTexture px(kSize, kSize);
    target.ReadPixels({0, 0, kSize, kSize}, px, 0, 0);
    return px;
  }
};

TEST_F(SpanCoverageTest, EveryShapeCoversEachPixelOncePerSpanAtItsOwnPosition) {
  using Spans = std::vector<Immediate::Span>;
  auto disc = [](int cx, int cy, double r) {
    Spans s;
    for (int y = 0; y < kSize; ++y) {
      const double dy = y + 0.5 - cy, h2 = r * r - dy * dy;
      if (h2 < 0) continue;
      const int h = static_cast<int>(std::sqrt(h2));
      if (h > 0) s.push_back({y, cx - h, cx + h - 1});
    }
    return s;
  };
  Spans ring;  // a disc with a round hole: two spans on the rows through the hole
  const Spans hole = disc(40, 56, 16);
  for (const Immediate::Span& o : disc(48, 48, 44)) {
    auto h = std::find_if(hole.begin(), hole.end(),
                          [&](const Immediate::Span& s) { return s.y == o.y; });
    if (h == hole.end()) {
      ring.push_back(o);
      continue;
    }
    ring.push_back({o.y, o.x0, h->x0 - 1});
    ring.push_back({o.y, h->x1 + 1, o.x1});
  }
  Spans scattered;  // overlapping, repeated and reversed spans, some reaching past the sides
  uint32_t seed = 12345;
  auto next = [&](int n) {
    return static_cast<int>((seed = seed * 1664525u + 1013904223u) >> 8) % n;
  };
  for (int i = 0; i < 300; ++i) scattered.push_back({next(kSize), next(110) - 7, next(110) - 7});
  Spans slanted, steep, zigzag, column, whole, abutting;
  for (int y = 0; y <= 35; ++y) slanted.push_back({y, y * 5 / 2, y * 5 / 2 + 6});
  for (int y = 2; y <= 10; ++y) steep.push_back({y, y * 9 - 10, y * 9});  // rows share a column
  for (int y = 5; y <= 60; ++y) zigzag.push_back({y, 10 + y % 2 * 4, 80 - y % 3 * 5});
  for (int y = 0; y < kSize; ++y) column.push_back({y, 95, 95}), whole.push_back({y, 0, 95});
  // Runs that meet end to end on every row, along a straight, a slanted and a ragged join, as a
  // fill's spans meet the one-pixel runs painted onto an outline beside them.
  for (int y = 4; y <= 70; ++y) {
    const int joins[] = {30, 40 + y / 3, 60 + y % 3};
    int from = 5;
    for (int j : joins) abutting.push_back({y, from, j}), from = j + 1;
    abutting.push_back({y, from, from});
  }
  struct Case {
    const char* name;
    Spans spans;
    int scale = 1;
  } cases[] = {
      {"disc", disc(48, 48, 40)},
      {"disc with a hole", ring},
      {"slanted band", slanted},
      {"steep thin band", steep},
      {"zigzag sides", zigzag},
      {"last column", column},
      {"whole target", whole},
      {"scattered", scattered},
      {"runs meeting end to end", abutting},
      {"disc, 2 pixels a unit", disc(24, 24, 20), 2},
  };
  for (const Case& c : cases) {
    const PixelTexture px = Draw(c.spans, c.scale);
    std::vector<int> expected(kSize * kSize, 0);
    for (const Immediate::Span& s : c.spans)
      for (int x = std::min(s.x0, s.x1); x <= std::max(s.x0, s.x1); ++x)
        for (int dy = 0; dy < c.scale; ++dy)
          for (int dx = 0; dx < c.scale; ++dx) {
            const int X = x * c.scale + dx, Y = s.y * c.scale + dy;
            if (X >= 0 && X < kSize && Y >= 0 && Y < kSize) ++expected[Y * kSize + X];
          }
    int wrong = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const Color8 p = px.GetPixel(x, y);
        const int n = expected[y * kSize + x];
        const bool ok = p.r == n && (n != 1 || (p.g == x / c.scale && p.b == y));
        if (!ok && wrong++ == 0)
          ADD_FAILURE() << c.name << ": pixel " << x << "," << y << " got " << int(p.r) << " ("
                        << int(p.g) << "," << int(p.b) << ") fragments, expected " << n;
      }
    EXPECT_EQ(wrong, 0) << c.name;
  }
}

}  // namespace
}  // namespace engine
