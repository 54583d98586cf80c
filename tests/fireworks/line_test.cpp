// The fireworks logic without a window: the pixel walk's order and sampling, screen pixels to
// world positions, a line's point spacing, and the launch step by step (rocket hops, the
// explosions at the last points, the clean-up), on a hand-built canvas with stand-in templates.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "fireworks/fireworks_manager.h"
#include "fireworks/line.h"
#include "fireworks/pixel_walk.h"
#include "platform/core/input.h"
#include "platform/core/pixel_texture.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/gfx/line_renderer.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/particle_system.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/sprite.h"

using engine::ColorF;
using engine::ObjectHandle;
using engine::SceneObject;
using engine::Vec3;
using Pixels = std::vector<std::pair<int, int>>;

namespace {
Pixels Walk(int x0, int y0, int x1, int y1, int offset) {
  Pixels out;
  WalkPixels(x0, y0, x1, y1, offset, [&](int x, int y) { out.push_back({x, y}); });
  return out;
}

TEST(PixelWalk, OffersTheStaircaseEveryOffsetPlusOnePixels) {
  struct Case {
    const char* name;
    int x0, y0, x1, y1, offset;
    Pixels offered;
  } cases[] = {
      {"x first: a diagonal step is an x step, then a y step",
       0,
       0,
       3,
       2,
       0,
       {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {3, 1}, {3, 2}}},
      {"backwards and down", 3, 2, 0, 0, 0, {{3, 2}, {2, 2}, {2, 1}, {1, 1}, {0, 1}, {0, 0}}},
      {"one pixel, every pixel offered", 5, 5, 5, 5, 0, {{5, 5}}},
      {"one pixel, one to skip", 5, 5, 5, 5, 1, {}},
      {"seven pixels, offset 2: the 3rd and the 6th", 0, 0, 6, 0, 2, {{2, 0}, {5, 0}}},
      {"steep", 0, 0, 1, 3, 0, {{0, 0}, {0, 1}, {1, 1}, {1, 2}, {1, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Walk(c.x0, c.y0, c.x1, c.y1, c.offset), c.offered);
  }
  // Every walk is 4-connected and visits |dx| + |dy| + 1 pixels, from the start to the end.
  for (int x1 = -4; x1 <= 4; ++x1)
    for (int y1 = -4; y1 <= 4; ++y1) {
      const Pixels p = Walk(1, -1, x1, y1, 0);
      ASSERT_EQ(p.size(), static_cast<size_t>(std::abs(x1 - 1) + std::abs(y1 + 1) + 1));
      EXPECT_EQ(p.front(), std::make_pair(1, -1));
      EXPECT_EQ(p.back(), std::make_pair(x1, y1));
      for (size_t i = 1; i < p.size(); ++i)
        EXPECT_EQ(std::abs(p[i].first - p[i - 1].first) + std::abs(p[i].second - p[i - 1].second),
                  1);
    }
}

// A canvas of 10 x 17.78 world units on a 1080 x 1920 screen, with a rocket and an explosion
// template and one particle image.
class FireworksLogic : public ::testing::Test {
protected:
  engine::Scene scene;
  SceneObject* canvas = nullptr;
  FireworksManager* fm = nullptr;
  SceneObject* boom = nullptr;
  std::shared_ptr<engine::SpriteImage> image;
  int savedWidth = engine::Screen::width, savedHeight = engine::Screen::height;

  void SetUp() override {
    engine::Time::Reset();
    engine::Input::Reset();
    engine::Random::Seed(3);
    engine::Screen::width = 1080;
    engine::Screen::height = 1920;
    scene.Begin();
    canvas = scene.CreateObject("FireWorks");
    engine::Mesh& quad = *canvas->AddComponent<engine::MeshFilter>().mesh;
    quad.SetVertices({{-5, -8.89f, 0}, {-5, 8.89f, 0}, {5, 8.89f, 0}, {5, -8.89f, 0}});
    quad.RecalculateBounds();
    canvas->AddComponent<engine::MeshRenderer>();
    fm = &canvas->AddComponent<FireworksManager>();
    SceneObject* templates = scene.CreateObject("Templates");
    templates->SetActive(false);
    fm->Mecha = scene.CreateObject("Rocket", templates);
    boom = scene.CreateObject("Boom", templates);
    auto& ps = boom->AddComponent<engine::ParticleSystem>();
    ps.startLifetime = engine::MinMaxFloat(0.5f, 1.5f);
    ps.burstCount = 20;
    boom->AddComponent<engine::ParticleSystemRenderer>();
    fm->Fire = {boom};
    image = engine::SpriteImage::FromTexture(std::make_shared<engine::PixelTexture>(2, 2));
    fm->FireImage = {image};
  }
  void TearDown() override {
    engine::Screen::width = savedWidth;
    engine::Screen::height = savedHeight;
  }

  Line& NewLine() {
    SceneObject* o = scene.CreateObject("Fire line ", canvas);
    o->AddComponent<engine::LineRenderer>();
    return o->AddComponent<Line>();
  }
  // Seconds of frames at an exactly representable frame time.
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += 0.125f) scene.Frame(0.125f);
  }
  std::vector<SceneObject*> Explosions() const {
    std::vector<SceneObject*> out;
    for (SceneObject* c : canvas->children())
      if (c->name() == "Boom") out.push_back(c);
    return out;
  }
};

TEST_F(FireworksLogic, PixelToWorldTakesTheQuadCentreAsTheOrigin) {
  struct Case {
    int x, y;
    Vec3 world;
  } cases[] = {
      {540, 960, {0, 0, 0}},     {0, 0, {-5, -8.89f, 0}},   {1080, 1920, {5, 8.89f, 0}},
      {0, 1920, {-5, 8.89f, 0}}, {1080, 0, {5, -8.89f, 0}}, {270, 1440, {-2.5f, 4.445f, 0}},
  };
  for (const Case& c : cases) {
    const Vec3 w = fm->PixelToWorld(c.x, c.y);
    EXPECT_NEAR(w.x, c.world.x, 1e-5f) << c.x << "," << c.y;
    EXPECT_NEAR(w.y, c.world.y, 1e-5f) << c.x << "," << c.y;
    EXPECT_EQ(w.z, 0);
  }
}

TEST_F(FireworksLogic, APointIsKeptOnlyBeyondTheMinimumSpacingOnXAndY) {
  Line& line = NewLine();
  line.UpdateLine({1, 1, 0}, true, 0.4f);
  ASSERT_TRUE(line.points);
  EXPECT_EQ(*line.points, (std::vector<Vec3>{{1, 1, 0}, {1, 1, 0}}));
  EXPECT_EQ(line.m_Scale, 0);  // not recorded by the first point
  line.UpdateLine({1.05f, 1, 0}, true, 0.4f);
  EXPECT_EQ(line.points->size(), 2u);
  EXPECT_EQ(line.m_Scale, 0.4f);
  line.UpdateLine({1.2f, 1, 0}, true, 0.4f);
  EXPECT_EQ(line.points->size(), 3u);
  line.UpdateLine({1.2f, 1, 7}, true, 0.4f);  // z does not count
  EXPECT_EQ(line.points->size(), 3u);
  Line& other = NewLine();
  other.UpdateLine({0, 0, 0}, true, 0.4f);
  other.UpdateLine({0.1f, 0, 0}, true, 0.4f);  // exactly the spacing: not beyond it
  EXPECT_EQ(other.points->size(), 2u);
  // The renderer shows the points once the line has had its first frame.
  scene.Frame(0.125f);
  other.UpdateLine({0.5f, 0, 0}, true, 0.4f);
  EXPECT_EQ(other.object().GetComponent<engine::LineRenderer>()->positionCount(), 3);
}

TEST_F(FireworksLogic, ALaunchHopsTwoPointsAStepAndExplodesOnTheLastTwo) {
  struct Case {
    const char* name;
    std::vector<Vec3> points;
    // Per step from the launch: points left, and where an explosion went off (if one did).
    std::vector<std::pair<size_t, std::vector<Vec3>>> steps;
  } cases[] = {
      {"four points",
       {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}},
       {{4, {}}, {2, {{2, 0, 0}}}, {1, {{3, 0, 0}}}, {0, {}}}},
      {"five points",
       {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}},
       {{5, {}}, {3, {}}, {1, {{4, 0, 0}}}, {0, {}}}},
      {"a tap", {{2, 2, 0}, {2, 2, 0}}, {{2, {{2, 2, 0}}}, {1, {{2, 2, 0}}}, {0, {}}}},
  };
  const float step = 0.25f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Line& line = NewLine();
    scene.Frame(0.125f);  // the line's first frame
    line.points = c.points;
    ObjectHandle lineObject(&line.object());
    line.FireWorksSetting(step, ColorF(1, 0, 0, 1));
    ASSERT_EQ(line.object().childCount(), 1u);
    ObjectHandle rocket(line.object().child(0));
    size_t seen = 0;
    for (size_t s = 0; s < c.steps.size(); ++s) {
      SCOPED_TRACE("step " + std::to_string(s));
      if (s > 0) Run(step);
      const auto& [left, blasts] = c.steps[s];
      if (left == 0) {
        EXPECT_FALSE(lineObject);
        EXPECT_FALSE(rocket);
        break;
      }
      ASSERT_TRUE(lineObject);
      EXPECT_EQ(line.points->size(), left);
      EXPECT_EQ(rocket->position(), line.points->front());
      EXPECT_EQ(line.object().GetComponent<engine::LineRenderer>()->positionCount(),
                static_cast<int>(left));
      const std::vector<SceneObject*> now = Explosions();
      ASSERT_EQ(now.size(), seen + blasts.size());
      for (size_t i = 0; i < blasts.size(); ++i) EXPECT_EQ(now[seen + i]->position(), blasts[i]);
      seen = now.size();
    }
    Run(2);  // every explosion is gone after its longest lifetime
    EXPECT_TRUE(Explosions().empty());
  }
}

TEST_F(FireworksLogic, AnExplosionTakesTheLineColourToWhiteAndAParticleImage) {
  Line& line = NewLine();
  scene.Frame(0.125f);
  line.points = std::vector<Vec3>{{1, 1, 0}, {1, 1, 0}};
  const ColorF colour(0, 0.5f, 1, 1);
  line.FireWorksSetting(1, colour);
  scene.Frame(0.125f);  // the burst is emitted in the frame's late update
  const std::vector<SceneObject*> blasts = Explosions();
  ASSERT_EQ(blasts.size(), 1u);
  auto* ps = blasts[0]->GetComponent<engine::ParticleSystem>();
  ASSERT_EQ(ps->particleCount(), 20);
  for (const auto& p : ps->particles()) {
    // One blend factor f per particle: colour + f * (white - colour).
    const float f = p.startColor.r;
    EXPECT_GE(f, 0);
    EXPECT_LE(f, 1);
    EXPECT_NEAR(p.startColor.g, 0.5f + f * 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(p.startColor.b, 1);
  }
  auto* r = blasts[0]->GetComponent<engine::ParticleSystemRenderer>();
  EXPECT_EQ(r->material().GetTexture("_MainTex").pixels(), image->texture.get());
  // The template keeps no image of its own.
  EXPECT_TRUE(boom->GetComponent<engine::ParticleSystemRenderer>()
                  ->drawMaterial()
                  .GetTexture("_MainTex")
                  .empty());
}

TEST_F(FireworksLogic, ALineWithoutPointsIsDiscardedAndLaunchesNothing) {
  Line& line = NewLine();
  ObjectHandle lineObject(&line.object());
  line.Check();
  line.BezierInterpolate();
  EXPECT_TRUE(line.bezierDrawingPoints.empty());
  line.FireWorksSetting(0.25f, ColorF(1, 1, 0, 1));
  EXPECT_EQ(line.object().childCount(), 0u);  // no rocket
  scene.Frame(0.125f);
  EXPECT_FALSE(lineObject);
  // A line with points is left alone by Check and smoothed at release.
  Line& kept = NewLine();
  kept.points = std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  kept.m_Scale = 0.3f;
  kept.Check();
  kept.BezierInterpolate();
  scene.Frame(0.125f);
  EXPECT_EQ(kept.object().parent(), canvas);
  EXPECT_GT(kept.bezierDrawingPoints.size(), 3u);
}
}  // namespace
