#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/line_renderer.h"
#include "platform/gfx/particle_system.h"
#include "platform/gfx/render_pipeline.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/sprite.h"
#include "tests/platform/gfx/gl_fixture.h"

namespace engine {
namespace {

constexpr Color8 kBlack{0, 0, 0, 255};

// A camera at z = -10 looking along +z with 1 world unit per 4 target pixels, and helpers for
// world content.
class PipelineTest : public testing::GfxTest {
protected:
  Scene scene;
  RenderTarget target{32, 32, "world"};
  Camera* camera = nullptr;

  void SetUp() override {
    GfxTest::SetUp();
    Time::Reset();
    scene.Begin();  // components added from here on are created and enabled at once
    SceneObject* cam = scene.CreateObject("Camera");
    cam->SetPosition({0, 0, -10});
    camera = &cam->AddComponent<Camera>();
    camera->orthographicSize = 4;  // 8 units over 32 pixels
    camera->targetTexture = &target;
    camera->backgroundColor = ColorF::Black();
  }

  // A quad from (x0, y0) to (x1, y1) in world units with a colour.
  SceneObject* Quad(float x0, float y0, float x1, float y1, ColorF color, int layer = 0) {
    SceneObject* o = scene.CreateObject("Quad");
    o->SetLayer(layer);
    Mesh& m = *o->AddComponent<MeshFilter>().mesh;
    m.vertices = {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}};
    m.uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    m.triangles = {0, 1, 2, 0, 2, 3};
    m.RecalculateBounds();
    auto& r = o->AddComponent<MeshRenderer>();
    r.material().SetColor("_Color", color);
    return o;
  }

  PixelTexture Read(RenderTarget& t) {
    PixelTexture px(t.width(), t.height());
    t.ReadPixels({0, 0, t.width(), t.height()}, px, 0, 0);
    return px;
  }
};

TEST_F(PipelineTest, MeshRendererShowsUpWhereTheCameraSeesIt) {
  Quad(0, 0, 2, 1, ColorF(1, 0, 0, 1));  // pixels x 16..23, y 16..19
  RenderPipeline::RenderFrame(scene);
  PixelTexture px = Read(target);
  EXPECT_EQ(px.GetPixel(16, 16), Color8(255, 0, 0, 255));
  EXPECT_EQ(px.GetPixel(23, 19), Color8(255, 0, 0, 255));
  EXPECT_EQ(px.GetPixel(24, 16), kBlack);
  EXPECT_EQ(px.GetPixel(16, 20), kBlack);
  EXPECT_EQ(px.GetPixel(15, 15), kBlack);
}

TEST_F(PipelineTest, CullingMaskAndInactiveObjectsHideRenderers) {
  SceneObject* q = Quad(-4, -4, 4, 4, ColorF(1, 1, 1, 1), 3);
  camera->cullingMask = ~(1u << 3);
  RenderPipeline::RenderFrame(scene);
  EXPECT_EQ(Read(target).GetPixel(5, 5), kBlack);
  camera->cullingMask = 1u << 3;
  RenderPipeline::RenderFrame(scene);
  EXPECT_EQ(Read(target).GetPixel(5, 5), Color8(255, 255, 255, 255));
  q->SetActive(false);
  RenderPipeline::RenderFrame(scene);
  EXPECT_EQ(Read(target).GetPixel(5, 5), kBlack);
}

TEST_F(PipelineTest, NearerRenderersDrawOverFartherOnesUnlessSortingOrderSaysOtherwise) {
  SceneObject* back = Quad(-4, -4, 4, 4, ColorF(1, 0, 0, 1));
  back->SetPosition({0, 0, 1});
  Quad(-4, -4, 4, 4, ColorF(0, 0, 1, 1));  // nearer, created after: drawn last anyway
  SceneObject* late = Quad(-4, -4, 0, 4, ColorF(0, 1, 0, 1));
  late->SetPosition({0, 0, 2});  // farthest, but drawn last by its order
  late->GetComponent<MeshRenderer>()->sortingOrder = 1;
  RenderPipeline::RenderFrame(scene);
  PixelTexture px = Read(target);
  EXPECT_EQ(px.GetPixel(20, 10), Color8(0, 0, 255, 255));
  EXPECT_EQ(px.GetPixel(4, 10), Color8(0, 255, 0, 255));
}

// A screen camera shows a quad textured with another camera's target: that camera renders
// first although its depth is higher, and the overlay runs last, over everything.
TEST_F(PipelineTest, TargetCamerasFirstThenScreenCamerasThenOverlays) {
  camera->depth = 10;
  Quad(-4, -4, 4, 4, ColorF(0, 1, 0, 1), 1);
  camera->cullingMask = 1u << 1;
  SceneObject* screenCam = scene.CreateObject("Screen camera");
  screenCam->SetPosition({0, 0, -10});
  auto& onScreen = screenCam->AddComponent<Camera>();
  onScreen.cullingMask = 1u << 2;
  onScreen.orthographicSize = 1;
  SceneObject* shown = Quad(-5, -5, 5, 5, ColorF(1, 1, 1, 1), 2);
  shown->GetComponent<MeshRenderer>()->material().SetTexture("_MainTex", target);

  std::vector<std::string> order;
  int id = RenderPipeline::AddOverlay([&] {
    order.push_back("overlay");
    EXPECT_EQ(RenderTarget::active(), nullptr);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  });
  RenderPipeline::RenderFrame(scene);
  RenderPipeline::RemoveOverlay(id);
  PixelTexture shot = Graphics::ReadScreen();
  EXPECT_EQ(order, std::vector<std::string>{"overlay"});
  EXPECT_EQ(shot.GetPixel(30, 30), Color8(0, 255, 0, 255));
  EXPECT_EQ(shot.GetPixel(0, 0), Color8(255, 0, 255, 255));
  testing::WritePng(shot, "gfx_pipeline_screen");
}

TEST_F(PipelineTest, WithoutScreenCameraTheScreenIsCleared) {
  RenderTarget::SetActive(nullptr);
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  int hook = RenderPipeline::Install(scene);
  scene.Frame(1.f / 60);
  scene.RemoveHook(hook);
  EXPECT_EQ(Graphics::ReadScreen().GetPixel(3, 3), kBlack);
}

TEST_F(PipelineTest, LineRendererDrawsAStripWithWidthAndColour) {
  SceneObject* o = scene.CreateObject("Line");
  auto& line = o->AddComponent<LineRenderer>();
  line.SetPositionCount(3);
  std::vector<Vec3> pts = {{-3, -2, 0}, {3, -2, 0}, {3, 3, 0}};
  line.SetPositions(pts);
  line.startWidth = line.endWidth = 1;  // 4 pixels
  line.startColor = ColorF(1, 0, 0, 1);
  line.endColor = ColorF(0, 0, 1, 1);
  RenderPipeline::RenderFrame(scene);
  PixelTexture px = Read(target);
  testing::WritePng(px, "gfx_line_renderer");
  // World y = -2 is pixel row 8; the strip covers rows 6..9 along the first leg.
  EXPECT_GT(px.GetPixel(6, 8).r, 200);
  EXPECT_EQ(px.GetPixel(6, 11), kBlack);
  EXPECT_EQ(px.GetPixel(6, 5), kBlack);
  // The end of the second leg is blue; the middle blends.
  Color8 end = px.GetPixel(28, 27);
  EXPECT_GT(end.b, 200);
  EXPECT_LT(end.r, 60);
  EXPECT_EQ(px.GetPixel(28, 31), kBlack);
  // Out-of-range edits are ignored; fewer than two points draw nothing.
  line.SetPosition(7, {0, 0, 0});
  EXPECT_EQ(line.GetPosition(7), Vec3());
  line.SetPositionCount(1);
  RenderPipeline::RenderFrame(scene);
  EXPECT_EQ(Read(target).GetPixel(6, 8), kBlack);
}

// Texture u along a line: 0 to 1 over its length, or with tileTexture one unit per start
// width, so a repeating dot keeps its spacing however long the line grows. Strip and round
// geometry agree.
TEST_F(PipelineTest, LineTextureUStretchesOrCountsWidths) {
  SceneObject* o = scene.CreateObject("Line");
  auto& line = o->AddComponent<LineRenderer>();
  const std::vector<Vec3> pts = {{0, 0, 0}, {3, 0, 0}, {3, 1, 0}};  // 4 units long
  line.SetPositionCount(3);
  line.SetPositions(pts);
  line.startWidth = line.endWidth = 0.5f;
  struct Case {
    bool tile;
    float u[3];  // at each point
  } cases[] = {{false, {0, 0.75f, 1}}, {true, {0, 6, 8}}};
  const Vec3 forward{0, 0, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tile);
    line.tileTexture = c.tile;
    const std::vector<Vertex> strip = line.BuildStrip(forward);
    ASSERT_EQ(strip.size(), 6u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_FLOAT_EQ(strip[2 * i].uv.x, c.u[i]);
      EXPECT_FLOAT_EQ(strip[2 * i + 1].uv.x, c.u[i]);
    }
    std::vector<Vertex> round;
    std::vector<uint32_t> indices;
    line.BuildRound(forward, round, indices);
    // The two segment quads come first: a, b at one end, c, d at the other.
    ASSERT_GE(round.size(), 8u);
    EXPECT_FLOAT_EQ(round[0].uv.x, c.u[0]);
    EXPECT_FLOAT_EQ(round[2].uv.x, c.u[1]);
    EXPECT_FLOAT_EQ(round[4].uv.x, c.u[1]);
    EXPECT_FLOAT_EQ(round[7].uv.x, c.u[2]);
  }
}

TEST_F(PipelineTest, RoundCapsAndJointsFillOnlyTheArcs) {
  // Width 2 units (8 pixels) from (-2, -1) right to (2, -1), then up to (2, 3).
  SceneObject* o = scene.CreateObject("Line");
  auto& line = o->AddComponent<LineRenderer>();
  line.SetPositionCount(3);
  std::vector<Vec3> pts = {{-2, -1, 0}, {2, -1, 0}, {2, 3, 0}};
  line.SetPositions(pts);
  line.startWidth = line.endWidth = 2;
  auto pixel = [&](float x, float y) {  // world point to the pixel under it
    PixelTexture px = Read(target);
    return px.GetPixel(static_cast<int>((x + 4) * 4), static_cast<int>((y + 4) * 4));
  };
  struct Case {
    int corners, caps;
    bool behindStart, outerCorner, farCorner;
  } cases[] = {
      {0, 0, false, true, true},  // mitred, flat ends
      {6, 6, true, true, false},  // round: the far corner lies outside the arc
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.corners);
    line.numCornerVertices = c.corners;
    line.numCapVertices = c.caps;
    RenderPipeline::RenderFrame(scene);
    if (c.caps) testing::WritePng(Read(target), "gfx_line_round");
    EXPECT_EQ(pixel(-2.6f, -0.9f) != kBlack, c.behindStart);
    EXPECT_EQ(pixel(2.6f, -1.6f) != kBlack, c.outerCorner);
    EXPECT_EQ(pixel(2.85f, -1.85f) != kBlack, c.farCorner);
    EXPECT_NE(pixel(0, -1), kBlack);    // along the first leg
    EXPECT_NE(pixel(2, 1.5f), kBlack);  // along the second
    EXPECT_EQ(pixel(0, 1), kBlack);     // inside the turn, beyond the width
  }
}

TEST_F(PipelineTest, ParticleBurstStartsBetweenTwoColoursFadesAndDies) {
  Random::Seed(7);
  SceneObject* o = scene.CreateObject("Explosion");
  auto& ps = o->AddComponent<ParticleSystem>();
  ps.burstCount = 50;
  ps.startLifetime = 1;
  ps.startSpeed = MinMaxFloat(1, 2);
  ps.gravityModifier = 1;
  ps.startSize = 1;  // 4 pixels
  ps.startColor = MinMaxColor(ColorF(1, 0, 0, 1), ColorF::White());
  auto& r = o->AddComponent<ParticleSystemRenderer>();
  r.material().SetBlendMode(BlendMode::Additive);
  EXPECT_TRUE(ps.isPlaying());  // play on awake, burst at the first step
  EXPECT_EQ(ps.particleCount(), 0);
  ps.Simulate(0.f);
  ASSERT_EQ(ps.particleCount(), 50);
  bool blended = false;
  for (const auto& p : ps.particles()) {
    EXPECT_FLOAT_EQ(p.startColor.r, 1);
    EXPECT_GE(p.startColor.g, 0);
    EXPECT_LE(p.startColor.g, 1);
    EXPECT_FLOAT_EQ(p.startColor.g, p.startColor.b);  // one blend factor per particle
    blended |= p.startColor.g > 0.1f && p.startColor.g < 0.9f;
  }
  EXPECT_TRUE(blended);
  RenderPipeline::RenderFrame(scene);
  PixelTexture px = Read(target);
  EXPECT_GT(px.GetPixel(16, 16).r, 100);  // the burst's centre
  ps.Simulate(0.5f);
  RenderPipeline::RenderFrame(scene);
  testing::WritePng(Read(target), "gfx_particles");
  EXPECT_NEAR(ps.particles()[0].color.a, 0.5f, 1e-4);
  EXPECT_LT(ps.particles()[0].velocity.y, 2 - 9.81f * 0.5f + 1e-3f);
  EXPECT_TRUE(ps.isAlive());
  ps.Simulate(0.6f);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isAlive());
}

TEST_F(PipelineTest, SpriteRendererShowsItsRegionAtThePivot) {
  auto tex = std::make_shared<PixelTexture>(4, 2);
  tex->SetFilterMode(FilterMode::Point);
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 2; ++y)
      tex->SetPixel(x, y, x < 2 ? Color8(255, 0, 0, 255) : Color8(0, 255, 0, 255));
  tex->Apply();
  auto sprite = SpriteImage::FromTexture(tex, 1);  // 1 pixel per unit: 4 x 2 units
  sprite->rect = {2, 0, 2, 2};                     // the green half only
  sprite->pivot = {0, 0};
  SceneObject* o = scene.CreateObject("Sprite");
  o->AddComponent<SpriteRenderer>().sprite = sprite;
  RenderPipeline::RenderFrame(scene);
  PixelTexture px = Read(target);
  EXPECT_EQ(px.GetPixel(16, 16), Color8(0, 255, 0, 255));
  EXPECT_EQ(px.GetPixel(23, 23), Color8(0, 255, 0, 255));
  EXPECT_EQ(px.GetPixel(24, 16), kBlack);
  EXPECT_EQ(px.GetPixel(15, 16), kBlack);
}

// Instantiating a renderer whose material was made its own gives the copy its own material.
TEST_F(PipelineTest, CopiedRenderersKeepSeparateMaterialInstances) {
  SceneObject* q = Quad(-4, -4, 4, 4, ColorF(1, 0, 0, 1));
  SceneObject* copy = scene.Instantiate(*q);
  copy->GetComponent<MeshRenderer>()->material().SetColor("_Color", ColorF(0, 0, 1, 1));
  EXPECT_EQ(q->GetComponent<MeshRenderer>()->material().GetColor("_Color"), ColorF(1, 0, 0, 1));
}

}  // namespace
}  // namespace engine
