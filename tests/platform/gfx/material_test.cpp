/*
 * Checks that material parameters reach the GPU and stay with the material they were set on, even
 * when several materials share one program. The test shaders turn parameters into colour channels,
 * so a lost or leaked value shows up as a wrong channel. The drawing tests follow one path: set
 * values, make the pass current, draw spans into a small target and read a pixel back. The rest
 * cover compile errors, loading sources from files and the blend modes.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/log.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/immediate.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_target.h"
#include "tests/platform/gfx/gl_fixture.h"

namespace engine {
namespace {

// The text has no version line, and GLSL ES knows in and out variables only from version 300, so
// the line must be added before the driver compiles it.
constexpr const char* kVertex = R"(
in vec3 a_Position; in vec2 a_UV; in vec4 a_Color; uniform mat4 _MVP;
out vec2 uv; out vec4 color;
void main() { uv = a_UV; color = a_Color; gl_Position = _MVP * vec4(a_Position, 1.0); })";

// Shows the parameters: red = _Level, green = _Tint.g, blue = the texture's blue.
constexpr const char* kFragment = R"(
in vec2 uv; in vec4 color;
uniform float _Level; uniform vec4 _Tint; uniform sampler2D _Pattern;
out vec4 o;
void main() { o = vec4(_Level, _Tint.g, texture(_Pattern, uv).b, 1.0); })";

class MaterialTest : public testing::GfxTest {
protected:
  RenderTarget target{4, 4};

  // Draws one full-target span pass with m and returns pixel (1, 1).
  Color8 DrawWith(Material& m) {
    // Starts from zero in every channel, so a draw that paints nothing cannot pass on the colour
    // of the draw before.
    target.Clear(ColorF::Clear());
    RenderTarget::SetActive(&target);
    Immediate::PushMatrix();
    Immediate::LoadPixelMatrix(0, 4, 0, 4);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
    // function returns a colour.
    EXPECT_TRUE(m.SetPass(0)) << m.error();
    // A span is a row, then its first and last column, both included: four spans of 0 to 3 fill
    // all 16 pixels.
    std::vector<Immediate::Span> rows = {{0, 0, 3}, {1, 0, 3}, {2, 0, 3}, {3, 0, 3}};
    Immediate::DrawSpans(rows);
    Immediate::PopMatrix();
    RenderTarget::SetActive(nullptr);
    PixelTexture px(4, 4);
    target.ReadPixels({0, 0, 4, 4}, px, 0, 0);
    return px.GetPixel(1, 1);
  }
};

TEST_F(MaterialTest, ParametersSetBeforeCompileAndBetweenDrawsKeepTheirValues) {
  Material m(kVertex, kFragment, "params");
  m.SetBlendMode(BlendMode::None);
  m.SetFloat("_Level", 1);
  m.SetVector("_Tint", {0, 1, 0, 0});
  m.SetFloat("_NotInShader", 3);  // kept, never applied
  PixelTexture blue(1, 1);
  blue.Fill(Color8(0, 0, 255, 255));
  m.SetTexture("_Pattern", blue);
  // Level 1, tint green 1 and a blue texel each give 255 in their channel, hence white.
  EXPECT_EQ(DrawWith(m), Color8(255, 255, 255, 255));
  m.SetFloat("_Level", 0);
  EXPECT_EQ(DrawWith(m), Color8(0, 255, 255, 255));  // tint and texture still set
  m.SetTexture("_Pattern", nullptr);                 // unset sampler reads white
  // White has blue 255 as well, so the pixel stays the same; a sampler that read black would give
  // blue 0.
  EXPECT_EQ(DrawWith(m), Color8(0, 255, 255, 255));
  EXPECT_EQ(m.GetFloat("_NotInShader"), 3);
  EXPECT_EQ(m.GetVector("_Tint"), Vec4(0, 1, 0, 0));
  // HasProperty asks about the shader, not the stored values: the unknown name still has its 3 but
  // does not count as a property.
  EXPECT_TRUE(m.HasProperty("_Level"));
  EXPECT_FALSE(m.HasProperty("_NotInShader"));
}

// Copies, and materials made from the same sources, share one program; a value set on one never
// shows when drawing another.
TEST_F(MaterialTest, CopiesKeepTheirOwnValues) {
  Material a(kVertex, kFragment);
  a.SetBlendMode(BlendMode::None);
  // Copied while _Level is still unset, so the 1 given to the first material below must not reach
  // this copy.
  Material b = a;
  Material c(kVertex, kFragment, "same sources");
  c.SetBlendMode(BlendMode::None);
  a.SetFloat("_Level", 1);
  // The order matters: uniforms belong to the program in GL, so this draw leaves a 1 behind in it.
  // The next two materials read 0 only if that value is replaced for them.
  EXPECT_EQ(DrawWith(a).r, 255);
  EXPECT_EQ(DrawWith(b).r, 0);
  EXPECT_EQ(DrawWith(c).r, 0);
  EXPECT_EQ(c.shader()->program(), a.shader()->program());
  // One extra newline changes the text but not the meaning, and is enough to expect a separate
  // program.
  Material other(kVertex, std::string(kFragment) + "\n", "other sources");
  ASSERT_TRUE(other.Compile());
  EXPECT_NE(other.shader()->program(), a.shader()->program());
}

// An immediate pass draws with its own values even when another material of the same program
// was used in between (as a renderer drawn meanwhile would).
TEST_F(MaterialTest, AnImmediatePassGetsItsValuesBackAfterAnotherUseOfItsProgram) {
  Material a(kVertex, kFragment), c(kVertex, kFragment);
  a.SetBlendMode(BlendMode::None);
  a.SetFloat("_Level", 1);
  target.Clear(ColorF::Clear());
  RenderTarget::SetActive(&target);
  Immediate::PushMatrix();
  Immediate::LoadPixelMatrix(0, 4, 0, 4);
  ASSERT_TRUE(a.SetPass(0));
  // Falls on purpose between SetPass and the draw. It puts the second material's unset _Level into
  // the shared program, so red would be 0 if the draw did not bring back the first one's values.
  ASSERT_TRUE(c.Use(Mat4::Identity()));
  Immediate::DrawSpans(std::vector<Immediate::Span>{{1, 0, 3}});
  Immediate::PopMatrix();
  RenderTarget::SetActive(nullptr);
  PixelTexture px(4, 4);
  target.ReadPixels({0, 0, 4, 4}, px, 0, 0);
  EXPECT_EQ(px.GetPixel(1, 1).r, 255);
}

TEST_F(MaterialTest, CompileErrorsComeBackWithTheDriverLog) {
  // Has to exist before the compile to record its message. The echo is switched off around the
  // expected failure and back on afterwards.
  LogCapture log;
  SetLogEcho(false);
  Material bad(kVertex, "out vec4 o; void main() { o = undefined_thing; }", "bad");
  EXPECT_FALSE(bad.Compile());
  EXPECT_NE(bad.error().find("fragment shader did not compile"), std::string::npos);
  // The undeclared name appears only in the shader text, so finding it here shows that the
  // driver's own message is passed on.
  EXPECT_NE(bad.error().find("undefined_thing"), std::string::npos) << bad.error();
  EXPECT_FALSE(bad.SetPass(0));
  // Drawing with a broken material draws nothing and does not crash.
  RenderTarget t(2, 2);
  Graphics::Blit(PixelTexture(), t, &bad);
  SetLogEcho(true);
  EXPECT_TRUE(log.Contains("bad"));
}

TEST_F(MaterialTest, FromFilesReadsBothSourcesAndNamesAMissingFile) {
  std::string dir = COLORBOOK_BINARY_DIR;
  // Both streams are temporaries that close at the end of their statement, so the files are
  // complete before they are read.
  std::ofstream(dir + "/gfx_test.vert") << kVertex;
  std::ofstream(dir + "/gfx_test.frag") << kFragment;
  std::string error;
  auto m = Material::FromFiles(dir + "/gfx_test.vert", dir + "/gfx_test.frag", error);
  ASSERT_TRUE(m) << error;
  EXPECT_TRUE(m->Compile()) << m->error();
  EXPECT_FALSE(Material::FromFiles(dir + "/gfx_test.vert", dir + "/missing.frag", error));
  EXPECT_NE(error.find("missing.frag"), std::string::npos);
}

// Each blend mode drawing half-transparent green (vertex colour) over opaque red.
TEST_F(MaterialTest, BlendModes) {
  // Source alpha is 0.5. Alpha mode halves both colours, 128 and 128. Premultiplied adds the green
  // unscaled, 255, over half the red. Additive scales the green to 128 and keeps the red at 255.
  // The three blending modes must leave the opaque target opaque; None simply writes the source,
  // alpha included.
  struct Case {
    BlendMode mode;
    Color8 expected;
  } cases[] = {
      {BlendMode::None, {0, 255, 0, 128}},
      {BlendMode::Alpha, {128, 128, 0, 255}},
      {BlendMode::Premultiplied, {128, 255, 0, 255}},
      {BlendMode::Additive, {255, 128, 0, 255}},
  };
  for (const Case& c : cases) {
    Material m;
    m.SetBlendMode(c.mode);
    target.Clear(ColorF(1, 0, 0, 1));
    RenderTarget::SetActive(&target);
    Immediate::PushMatrix();
    Immediate::LoadPixelMatrix(0, 4, 0, 4);
    m.SetPass(0);
    // The colour applies to vertices issued after it, so it must come before the spans.
    Immediate::Color(ColorF(0, 1, 0, 0.5f));
    Immediate::DrawSpans(std::vector<Immediate::Span>{{0, 0, 3}});
    Immediate::PopMatrix();
    RenderTarget::SetActive(nullptr);
    PixelTexture px(4, 4);
    target.ReadPixels({0, 0, 4, 4}, px, 0, 0);
    Color8 got = px.GetPixel(0, 0);
    // Half of 255 is 127.5, which may round either way, so a difference of one is allowed.
    EXPECT_NEAR(got.r, c.expected.r, 1) << static_cast<int>(c.mode);
    EXPECT_NEAR(got.g, c.expected.g, 1) << static_cast<int>(c.mode);
    EXPECT_NEAR(got.a, c.expected.a, 1) << static_cast<int>(c.mode);
  }
}

}  // namespace
}  // namespace engine
