// The fireworks screen in the whole game, played as a child does: home, the fireworks button,
// then fingers on the night sky. Lines, rockets and explosions are found by name under the
// canvas quad ("FireWorks"); sounds through the players that are playing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fireworks/fireworks_manager.h"
#include "fireworks/line.h"
#include "platform/audio/sound_player.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/line_renderer.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/particle_system.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/services/ads/simulated_ad_network.h"
#include "platform/store/settings_store.h"
#include "scene/game_setup.h"
#include "tests/harness/harness.h"

using engine::Color8;
using engine::ObjectHandle;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {
// Hue in degrees and saturation of a pixel.
struct Hsv {
  float h, s;
};
Hsv HueOf(Color8 c) {
  const float r = c.r / 255.f, g = c.g / 255.f, b = c.b / 255.f;
  const float hi = std::max({r, g, b}), lo = std::min({r, g, b}), d = hi - lo;
  float h = 0;
  if (d > 0) {
    if (hi == r)
      h = 60 * std::fmod((g - b) / d + 6, 6.f);
    else if (hi == g)
      h = 60 * ((b - r) / d + 2);
    else
      h = 60 * ((r - g) / d + 4);
  }
  return {h, hi > 0 ? d / hi : 0};
}
float HueDistance(float a, float b) {
  const float d = std::fabs(a - b);
  return std::min(d, 360 - d);
}

class FireworksGame : public ::testing::Test {
protected:
  std::unique_ptr<SceneAssets> assets;
  std::unique_ptr<harness::Harness> h;
  SceneObject* canvas = nullptr;
  FireworksManager* fm = nullptr;

  void SetUp() override {
    engine::ads::ResetAds();
    GameStart start{COLORBOOK_BINARY_DIR "/assets", {}, {}};
    ConfigResult config = LoadStartConfig(start);
    ASSERT_TRUE(config.config) << config.error;
    h = std::make_unique<harness::Harness>([&](engine::Scene& s) {
      // The ad consent was answered before, so its panel does not cover the home screen.
      engine::SettingsStore::Current().SetInt("PersonalizeAds", 1);
      assets = StartGame(s, start, std::move(*config.config));
    });
    Script("wait 2\ntap-object FireWorksButton\nwait 3\nexpect-active FireWorksPanel");
    canvas = h->Find("FireWorks");
    ASSERT_NE(canvas, nullptr);
    fm = canvas->GetComponent<FireworksManager>();
    ASSERT_EQ(fm, FireworksManager::instance);
  }
  // The start-up's interstitial has loaded long before the screen is left.
  static bool InterstitialShown() {
    const auto shown = engine::ads::Simulator()->fullScreenAd();
    return shown && shown->format == engine::ads::AdFormat::Interstitial;
  }

  void Script(const std::string& lines) {
    const engine::ScriptResult r = h->Run(lines);
    ASSERT_TRUE(r.ok) << r.message;
  }
  std::vector<SceneObject*> Named(const std::string& prefix) const {
    std::vector<SceneObject*> out;
    for (SceneObject* c : canvas->children())
      if (!c->destroyPending() && c->name().rfind(prefix, 0) == 0) out.push_back(c);
    return out;
  }
  std::vector<SceneObject*> Lines() const { return Named("Fire line "); }
  // Explosions are the canvas's other "Fire ..." children.
  std::vector<SceneObject*> Explosions() const {
    std::vector<SceneObject*> out;
    for (SceneObject* c : Named("Fire "))
      if (c->name() != "Fire line ") out.push_back(c);
    return out;
  }
  static int Playing(const std::string& clipPrefix) {
    int n = 0;
    for (engine::SoundPlayer* p : engine::SoundPlayer::NowPlaying())
      n += p->clip && p->clip->name().rfind(clipPrefix, 0) == 0;
    return n;
  }
  // A line across the screen, held down (not released).
  void Stroke(Vec2 from, Vec2 to, int moves) {
    h->Press(from.x, from.y);
    for (int i = 1; i <= moves; ++i) {
      const float t = static_cast<float>(i) / moves;
      h->Move(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
    }
  }
  // Names of the dumped objects under the canvas.
  std::vector<std::string> DumpedUnderCanvas() {
    // Dumps go into the screenshot folder, the harness's temporary folder.
    const std::filesystem::path file = h->tempDir() / "scene.json";
    Script("dump scene.json");
    nlohmann::json dump = nlohmann::json::parse(std::ifstream(file));
    std::vector<std::string> names;
    for (const auto& o : dump["objects"]) {
      const std::string path = o.value("path", "");
      if (path.rfind("FireWorksPanel/FireWorks/", 0) == 0) names.push_back(path);
    }
    return names;
  }
};

TEST_F(FireworksGame, ADragDrawsOneSaturatedColourAlongTheFingersPath) {
  Stroke({80, 800}, {460, 250}, 24);
  ASSERT_EQ(Lines().size(), 1u);
  Line* line = Lines()[0]->GetComponent<Line>();
  ASSERT_TRUE(line->points);
  EXPECT_GT(line->points->size(), 50u);  // about one point per 0.1 units of the stroke
  const Hsv drawn = HueOf(fm->DrawColor);
  EXPECT_GT(drawn.s, 0.99f);
  h->Step();
  engine::PixelTexture frame = h->ReadFrame();
  // Along the path (window y down, frame rows up), the line's hue at full saturation.
  for (float t = 0.1f; t < 0.95f; t += 0.1f) {
    const Vec2 w{80 + 380 * t, 800 - 550 * t};
    const Color8 c =
        frame.GetPixel(static_cast<int>(w.x), frame.height() - 1 - static_cast<int>(w.y));
    const Hsv got = HueOf(c);
    EXPECT_LT(HueDistance(got.h, drawn.h), 4) << "at " << t;
    EXPECT_GT(got.s, 0.9f) << "at " << t;
  }
  // Off the path: the sky.
  EXPECT_LT(HueOf(frame.GetPixel(460, frame.height() - 800)).s, 0.9f);
}

TEST_F(FireworksGame, ReleaseLaunchesARocketThatEatsTheLineAndEndsInBursts) {
  Stroke({80, 800}, {460, 250}, 24);
  ObjectHandle lineObject(Lines()[0]);
  auto* renderer = lineObject->GetComponent<engine::LineRenderer>();
  const int drawn = renderer->positionCount();
  const Vec3 end = lineObject->GetComponent<Line>()->points->back();
  h->Release(460, 250);
  ASSERT_EQ(lineObject->childCount(), 1u);
  ObjectHandle rocket(lineObject->child(0));
  EXPECT_EQ(rocket->name(), "Mecha");
  EXPECT_EQ(Playing("rocket_loop"), 1);
  // The rocket moves towards the end and the line shrinks behind it.
  float lastDistance = Vec3::Distance(rocket->position(), end);
  int lastCount = renderer->positionCount();
  EXPECT_LT(lastCount, drawn + 1);
  for (int i = 0; i < 4; ++i) {
    h->Step(5);
    ASSERT_TRUE(rocket);
    const float d = Vec3::Distance(rocket->position(), end);
    EXPECT_LT(d, lastDistance);
    EXPECT_LT(renderer->positionCount(), lastCount);
    EXPECT_EQ(rocket->position(), lineObject->GetComponent<Line>()->points->front());
    lastDistance = d;
    lastCount = renderer->positionCount();
  }
  // Then the bursts: coloured particles near the end, each with its explosion sound.
  std::vector<ObjectHandle> bursts;
  int explosionSounds = 0;
  std::vector<ObjectHandle> sounds;
  bool sawParticles = false;
  for (int frame = 0; frame < 120; ++frame) {
    h->Step();
    for (SceneObject* e : Explosions())
      if (std::none_of(bursts.begin(), bursts.end(),
                       [&](const ObjectHandle& b) { return b.get() == e; }))
        bursts.emplace_back(e);
    for (engine::SoundPlayer* p : engine::SoundPlayer::NowPlaying()) {
      if (!p->clip || p->clip->name().rfind("explosion_", 0) != 0) continue;
      SceneObject* o = &p->object();
      if (std::none_of(sounds.begin(), sounds.end(),
                       [&](const ObjectHandle& b) { return b.get() == o; })) {
        sounds.emplace_back(o);
        ++explosionSounds;
      }
    }
    for (SceneObject* e : Explosions())
      if (auto* ps = e->GetComponent<engine::ParticleSystem>(); ps && ps->particleCount() > 0) {
        sawParticles = true;
        EXPECT_LT(Vec3::Distance(e->position(), end), 0.5f);
      }
  }
  EXPECT_TRUE(sawParticles);
  EXPECT_GE(bursts.size(), 1u);
  EXPECT_LE(bursts.size(), 2u);
  EXPECT_EQ(explosionSounds, static_cast<int>(bursts.size()));
  // The line and the rocket went one step after the last burst, and the rocket's loop with them.
  EXPECT_FALSE(lineObject);
  EXPECT_FALSE(rocket);
  EXPECT_EQ(Playing("rocket_loop"), 0);
  h->Step(180);
  EXPECT_TRUE(DumpedUnderCanvas().empty());
}

TEST_F(FireworksGame, ATapBurstsTwiceOnTheTappedPoint) {
  // The press frame also walks its one pixel: the line starts with its point stored twice.
  h->Press(270, 480);
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Lines()[0]->GetComponent<Line>()->points->size(), 2u);
  ObjectHandle line(Lines()[0]);
  h->Release(270, 480);
  const Vec3 tapped = fm->PixelToWorld(270, 960 - 1 - 480);  // window rows run down
  ASSERT_EQ(Explosions().size(), 1u);                        // the first at once
  EXPECT_LT(Vec3::Distance(Explosions()[0]->position(), tapped), 0.01f);
  h->Step(2);  // one hop later the second, and the line goes one hop after that
  ASSERT_EQ(Explosions().size(), 2u);
  EXPECT_LT(Vec3::Distance(Explosions()[1]->position(), tapped), 0.01f);
  h->Step(2);
  EXPECT_FALSE(line);
}

TEST_F(FireworksGame, TenLinesOneAfterAnotherAllLaunchAndAllCleanUp) {
  fm->Speed = 0.1f;  // slow enough that all ten fly at once
  std::vector<ObjectHandle> lines, rockets;
  for (int i = 0; i < 10; ++i) {
    const float y = 150 + 70 * i;
    Stroke({60, y}, {480, y + 40}, 6);
    lines.emplace_back(Lines().back());
    h->Release(480, y + 40);
    ASSERT_EQ(lines.back()->childCount(), 1u) << "line " << i << " launched no rocket";
    rockets.emplace_back(lines.back()->child(0));
  }
  EXPECT_EQ(Lines().size(), 10u);
  EXPECT_EQ(Playing("rocket_loop"), 10);
  h->Step(6 * 60);
  for (int i = 0; i < 10; ++i) {
    EXPECT_FALSE(lines[i]) << "line " << i;
    EXPECT_FALSE(rockets[i]) << "rocket " << i;
  }
  EXPECT_TRUE(DumpedUnderCanvas().empty());
  EXPECT_EQ(Playing("rocket_loop"), 0);
}

TEST_F(FireworksGame, APressOnTheBackButtonDrawsNothing) {
  engine::LogCapture log;
  Script("press-object BackFromFireWorksButton");
  EXPECT_EQ(log.Count("IsPointerOverUIObject"), 1u);
  EXPECT_TRUE(Lines().empty());
  h->Move(300, 500);  // dragging on from the button still draws no line
  EXPECT_TRUE(Lines().empty());
}

TEST_F(FireworksGame, AStrokeThatLeavesTheScreenDoesNotBridgeTheGap) {
  h->Press(200, 300);
  h->Move(100, 300);
  h->Move(20, 300);
  h->Move(-60, 300);  // off the screen: the ray misses the canvas
  EXPECT_TRUE(fm->ClickOutside);
  h->Move(-60, 700);
  h->Move(20, 700);  // back at another height
  h->Move(150, 700);
  ASSERT_EQ(Lines().size(), 1u);
  const std::vector<Vec3>& points = *Lines()[0]->GetComponent<Line>()->points;
  // Every point lies on one of the two horizontal runs: none fills the way between them.
  const Vec3 upper = fm->PixelToWorld(0, 960 - 300), lower = fm->PixelToWorld(0, 960 - 700);
  int onUpper = 0, onLower = 0;
  for (const Vec3& p : points) {
    const bool up = std::fabs(p.y - upper.y) < 0.05f, low = std::fabs(p.y - lower.y) < 0.05f;
    EXPECT_TRUE(up || low) << "a point at y " << p.y << " bridges the gap";
    onUpper += up;
    onLower += low;
  }
  EXPECT_GT(onUpper, 5);
  EXPECT_GT(onLower, 5);
  h->Release(150, 700);
}

TEST_F(FireworksGame, LeavingWhileRocketsFlyRemovesEverythingAtOnceAndAsksForAnInterstitial) {
  fm->Speed = 0.25f;  // slow rockets, still flying when the screen goes
  Stroke({60, 300}, {480, 300}, 8);
  h->Release(480, 300);
  Stroke({60, 500}, {480, 520}, 8);
  h->Release(480, 520);
  ASSERT_EQ(Lines().size(), 2u);
  ASSERT_FALSE(InterstitialShown());
  Script("tap-object BackFromFireWorksButton");
  SceneObject* panel = h->Find("FireWorksPanel");
  for (int frame = 0; frame < 200 && panel->activeSelf(); ++frame) {
    ASSERT_EQ(Lines().size(), 2u) << "a rocket landed before the screen went";
    h->Step();
  }
  ASSERT_FALSE(panel->activeSelf());
  EXPECT_EQ(canvas->childCount(), 0u);  // gone in the frame that hid the screen
  EXPECT_EQ(Playing("rocket_loop"), 0);
  EXPECT_TRUE(InterstitialShown());
}

TEST_F(FireworksGame, APauseRemovesEverythingWithoutAnInterstitial) {
  fm->Speed = 0.25f;
  Stroke({60, 300}, {480, 300}, 8);
  h->Release(480, 300);
  h->Step(30);
  ASSERT_FALSE(Explosions().empty() && Lines().empty());
  Stroke({60, 600}, {300, 650}, 4);  // a line still being drawn
  for (SDL_WindowEventID id : {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    e.window.windowID = h->platform().windowId();
    h->platform().PushEvent(e);
    h->Step();
    if (id == SDL_WINDOWEVENT_MINIMIZED) {
      EXPECT_EQ(canvas->childCount(), 0u);
      EXPECT_EQ(fm->CurrentLine, nullptr);
    }
  }
  EXPECT_EQ(Playing("rocket_loop"), 0);
  EXPECT_FALSE(InterstitialShown());
  // The screen works on after the pause.
  Stroke({60, 400}, {480, 400}, 6);
  EXPECT_EQ(Lines().size(), 1u);
}
// Turning the phone on the fireworks screen: the sky still fills the screen, the world keeps
// its width across it, and a tap anywhere bursts under the finger.
TEST_F(FireworksGame, TurningThePhoneKeepsTheSkyUnderEveryFinger) {
  std::string error;
  ASSERT_TRUE(h->platform().ResizeWindow(960, 540, error)) << error;
  h->Step(3);
  const auto& v = canvas->GetComponent<engine::MeshFilter>()->mesh->vertices;
  const engine::Mat4 m = canvas->localToWorld();
  const Vec3 bl = fm->Maincam->WorldToScreenPoint(m.TransformPoint(v[0]));
  const Vec3 tr = fm->Maincam->WorldToScreenPoint(m.TransformPoint(v[2]));
  EXPECT_NEAR(bl.x, 0, 1);
  EXPECT_NEAR(bl.y, 0, 1);
  EXPECT_NEAR(tr.x, 960, 1);
  EXPECT_NEAR(tr.y, 540, 1);
  EXPECT_NEAR(2 * fm->Maincam->orthographicSize * fm->Maincam->aspect(), fm->WorldWidth, 0.01f);

  for (Vec2 at : {Vec2{900, 60}, Vec2{40, 500}}) {
    h->Press(at.x, at.y);
    h->Release(at.x, at.y);
    ASSERT_FALSE(Explosions().empty()) << "a tap at " << at.x << ", " << at.y << " missed the sky";
    const Vec3 tapped = fm->PixelToWorld(static_cast<int>(at.x), 540 - 1 - static_cast<int>(at.y));
    EXPECT_LT(Vec3::Distance(Explosions().back()->position(), tapped), 0.01f);
    h->Step(6);
  }
}
}  // namespace
