// Frame cost of the fireworks screen in the real game at 1080 x 1920 (release build, headless
// on the machine's GL): frames with ten rockets flying and their explosions bursting, against
// the idle fireworks screen in the same run (goal: at most 2x). Beside it, the CPU cost of the
// particle update, reported per thousand particles. A smoke run (bench/smoke.h) plays a few
// frames of each.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "bench/smoke.h"
#include "fireworks/fireworks_manager.h"
#include "fireworks/line.h"
#include "palette/hsb_color.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/gfx/line_renderer.h"
#include "platform/gfx/particle_system.h"
#include "platform/sdl/app.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/store/settings_store.h"
#include "platform/tools/script.h"
#include "scene/game_setup.h"

namespace {
namespace fs = std::filesystem;

const double kIdleSeconds = bench::SmokeOr(2.0, 0.01);
const double kRocketsSeconds = bench::SmokeOr(4.0, 0.01);
const int kWarmUpFrames = bench::SmokeOr(240, 24);

// The game on the fireworks screen, made once for the whole run.
struct Game {
  std::unique_ptr<engine::SdlPlatform> platform;
  engine::SettingsStore store;
  std::unique_ptr<engine::Scene> scene;
  std::unique_ptr<engine::App> app;
  std::unique_ptr<SceneAssets> assets;
  fs::path temp;
  std::string error;

  bool Run(const std::string& lines) {
    auto script = engine::ParseScript(lines, "bench", error);
    if (!script) return false;
    engine::ScriptPlayer player(*app, temp);
    engine::ScriptResult r = player.Run(*script);
    if (!r.ok) error = r.message;
    return r.ok;
  }
  // One released line of `points` points 0.1 units apart across the sky, as the pointer
  // handling hands it over: its rocket takes off at once.
  void Launch(int points) {
    FireworksManager* fm = FireworksManager::instance;
    engine::SceneObject* o = scene->Instantiate(*fm->LineTemplate, &fm->object());
    o->SetName("Fire line ");
    o->SetActive(true);
    auto* line = o->GetComponent<Line>();
    const float x0 = engine::Random::Range(-4.f, 0.f), y0 = engine::Random::Range(-7.f, 5.f);
    const float bend = engine::Random::Range(-0.02f, 0.02f);
    std::vector<engine::Vec3> pts;
    float x = x0, y = y0, dx = 0.1f, dy = 0;
    for (int i = 0; i < points; ++i) {
      pts.push_back({x, y, 0});
      const float nx = dx - dy * bend * 10, ny = dy + dx * bend * 10;
      const float len = std::sqrt(nx * nx + ny * ny);
      dx = nx / len * 0.1f, dy = ny / len * 0.1f;
      x += dx, y += dy;
    }
    line->points = pts;
    const engine::ColorF colour = HSBColor(engine::Random::Range(0.f, 360.f), 1, 1).ToColor();
    auto* r = o->GetComponent<engine::LineRenderer>();
    r->startColor = r->endColor = colour;
    r->startWidth = r->endWidth = fm->Size;
    line->FireWorksSetting(fm->Speed, colour);
  }
  size_t busy() const {
    return FireworksManager::instance ? FireworksManager::instance->object().childCount() : 0;
  }
};

Game* TheGame() {
  static Game* game = [] {
    auto* g = new Game;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    char pattern[] = "/tmp/colorbook-bench-XXXXXX";
    g->temp = mkdtemp(pattern) ? pattern : "/tmp";
    engine::PlatformConfig config;
    config.width = 1080;
    config.height = 1920;
    config.vsync = false;
    config.hidden = true;
    g->platform = engine::SdlPlatform::Create(config, g->error);
    if (!g->platform) return g;
    engine::Random::Seed(1);
    engine::Time::Reset();
    g->store.Open(g->temp);
    // The ad consent was answered before, so its panel does not cover the home screen.
    g->store.SetInt("PersonalizeAds", 1);
    engine::SettingsStore::SetCurrent(&g->store);
    g->scene = std::make_unique<engine::Scene>();
    g->app = std::make_unique<engine::App>(*g->platform, *g->scene, 1.f / 60);
    GameStart start{COLORBOOK_BINARY_DIR "/assets", {}, {}};
    ConfigResult c = LoadStartConfig(start);
    if (!c.config) {
      g->error = c.error;
      return g;
    }
    g->assets = StartGame(*g->scene, start, std::move(*c.config));
    if (!g->Run("wait 2\ntap-object FireWorksButton\nwait 3\nexpect-active FireWorksPanel"))
      return g;
    return g;
  }();
  return game;
}

void BM_FireworksIdleFrame(benchmark::State& state) {
  Game* g = TheGame();
  if (!g->app || !FireworksManager::instance) return state.SkipWithError(g->error.c_str());
  while (g->busy()) g->app->StepFrame();
  for (auto _ : state) g->app->StepFrame();
}
BENCHMARK(BM_FireworksIdleFrame)->Unit(benchmark::kMillisecond)->MinTime(kIdleSeconds);

// Frames of a sky that always has ten rockets in flight and the bursts of those that landed:
// a new line of 80 points every 12 frames, each rocket hopping every third frame (40 hops,
// 120 frames). Making a line is not counted.
void BM_FireworksTenRocketsFrame(benchmark::State& state) {
  Game* g = TheGame();
  if (!g->app || !FireworksManager::instance) return state.SkipWithError(g->error.c_str());
  FireworksManager::instance->Speed = 0.04f;
  auto step = [&](int64_t frame) {
    if (frame % 12 == 0) g->Launch(80);
    g->app->StepFrame();
  };
  int64_t frame = 0;
  for (; frame < kWarmUpFrames; ++frame) step(frame);  // reach the steady state first
  double particles = 0, rockets = 0, bursts = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    if (frame % 12 == 0) {
      state.PauseTiming();
      g->Launch(80);
      state.ResumeTiming();
    }
    g->app->StepFrame();
    ++frame;
    ++frames;
    for (engine::SceneObject* c : FireworksManager::instance->object().children()) {
      if (c->name() == "Fire line ")
        rockets += static_cast<double>(c->childCount());
      else
        bursts += 1;
      for (auto* ps : c->GetComponentsInChildren<engine::ParticleSystem>())
        particles += ps->particleCount();
    }
  }
  state.counters["rockets"] = rockets / static_cast<double>(frames);
  state.counters["bursts"] = bursts / static_cast<double>(frames);
  state.counters["particles"] = particles / static_cast<double>(frames);
}
BENCHMARK(BM_FireworksTenRocketsFrame)->Unit(benchmark::kMillisecond)->MinTime(kRocketsSeconds);

// One simulation step of a thousand particles in flight (gravity, drag, fade).
void BM_ParticleUpdatePerThousand(benchmark::State& state) {
  engine::Scene scene;
  scene.Begin();
  auto& ps = scene.CreateObject("Sparks")->AddComponent<engine::ParticleSystem>();
  ps.maxParticles = 1000;
  ps.burstCount = 1000;
  ps.startLifetime = 1e9f;
  ps.gravityModifier = 0.3f;
  ps.drag = 1.5f;
  ps.Simulate(0);
  for (auto _ : state) {
    ps.Simulate(1.f / 60);
    benchmark::DoNotOptimize(ps.particles().data());
  }
  state.SetItemsProcessed(state.iterations() * ps.particleCount());
}
BENCHMARK(BM_ParticleUpdatePerThousand)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("ten rockets and bursts / idle fireworks frame (goal <= 2)",
                      bench::WithMinTime("BM_FireworksTenRocketsFrame", kRocketsSeconds),
                      bench::WithMinTime("BM_FireworksIdleFrame", kIdleSeconds));
  benchmark::Shutdown();
  // The game's GL objects go with the process (its context outlives every scene).
  std::fflush(stdout);
  std::_Exit(0);
}
