#include <gtest/gtest.h>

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
    GL::PushMatrix();
    GL::LoadPixelMatrix(0, kSize, 0, kSize);
  }
  void TearDown() override {
    GL::PopMatrix();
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
    GL::Begin(GL::Lines);
    GL::Color(ColorF::White());
    GL::Vertex3(c.x0, static_cast<float>(c.y), 0);
    GL::Vertex3(c.x1, static_cast<float>(c.y), 0);
    GL::End();
    EXPECT_EQ(OnlyRow(c.y), std::make_pair(c.first, c.last)) << c.x0 << "->" << c.x1;
  }
}

TEST_F(ImmediateTest, SpansCoverExactlyTheirPixelsInOneDrawCall) {
  std::vector<GL::Span> spans = {{0, 0, 0}, {3, 2, 9}, {4, 9, 2}, {15, 0, 15}, {7, 5, 5}};
  GL::Color(ColorF::White());
  uint64_t before = VertexStream::drawCalls();
  GL::DrawSpans(spans);
  EXPECT_EQ(VertexStream::drawCalls(), before + 1);
  std::vector<std::string> expected(kSize, std::string(kSize, '.'));
  for (const GL::Span& s : spans)
    for (int x = std::min(s.x0, s.x1); x <= std::max(s.x0, s.x1); ++x)
      expected[static_cast<size_t>(kSize - 1 - s.y)][static_cast<size_t>(x)] = '#';
  EXPECT_EQ(Covered(), expected);
}

TEST_F(ImmediateTest, ManySpansStillOneDrawCall) {
  std::vector<GL::Span> spans;
  for (int i = 0; i < 5000; ++i) spans.push_back({i % kSize, i % 7, i % 7 + 3});
  uint64_t before = VertexStream::drawCalls();
  GL::DrawSpans(spans);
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
  GL::DrawSpans(std::vector<GL::Span>{{2, 1, 3}});
  PixelTexture px(kSize, kSize);
  target.ReadPixels({0, 0, kSize, kSize}, px, 0, 0);
  EXPECT_EQ(px.GetPixel(3, 2), Color8(0, 255, 0, 255));
  EXPECT_FALSE(m.SetPass(1));
}

TEST_F(ImmediateTest, PopRestoresTheMatrixAndStrayCallsAreHarmless) {
  GL::PushMatrix();
  GL::LoadPixelMatrix(0, 2, 0, 2);  // each unit is 8 pixels now
  GL::PopMatrix();
  GL::PopMatrix();  // balanced by SetUp's push
  GL::PopMatrix();  // unbalanced: ignored
  GL::LoadPixelMatrix(0, kSize, 0, kSize);
  GL::Vertex3(1, 1, 0);  // outside Begin/End: ignored
  GL::End();
  GL::Begin(GL::Triangles);
  GL::Vertex3(0, 0, 0);
  GL::Vertex3(4, 0, 0);
  GL::End();  // incomplete triangle: nothing drawn
  GL::Begin(GL::Quads);
  GL::Color(ColorF::White());
  GL::Vertex3(0, 0, 0);
  GL::Vertex3(2, 0, 0);
  GL::Vertex3(2, 2, 0);
  GL::Vertex3(0, 2, 0);
  GL::End();
  auto rows = Covered();
  EXPECT_EQ(rows[kSize - 1], std::string("##.............."));
  EXPECT_EQ(rows[kSize - 3], std::string(kSize, '.'));
  GL::PushMatrix();  // for TearDown's pop
}

}  // namespace
}  // namespace engine
