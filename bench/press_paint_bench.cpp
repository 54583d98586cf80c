// Press to paint visible, in real time: the whole game in this process on its real-time main
// loop (App::RunOnce: paced to 60 Hz, idle while nothing moves), headless, on the painting
// screen of the first picture with the bucket chosen, in phone windows 540, 1080 and 1440
// pixels wide (9:16). Measured from outside the loop: every swap of the window is caught on
// its way to SDL, timestamped once the frame is drawn, and the pixel at the press point is
// read from the frame being swapped.
//   press to paint: from an idle screen the pointer goes down on the cat's background; the
//                   time from the event being queued to the swap of the first frame whose
//                   probe pixel shows the paint. paint_frame says which frame that was: 0 the
//                   press frame (the first swapped after the event), 1 the one after it.
//                   Each press is undone and the loop left to go idle before the next.
//   baseline:       one frame answering an event the same way: a pointer move over the
//                   picture (nothing is painted), from the event to the swap of its frame.
// Iteration times are the measured latencies (manual time); COLORBOOK_BENCH_SMOKE=1 plays two
// presses a size. Measure GPU work with LP_NUM_THREADS=4 on llvmpipe.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "platform/core/pixel_texture.h"
#include "platform/core/scene.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/render_target.h"
#include "platform/sdl/app.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/store/settings_store.h"
#include "scene/game_setup.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// What the swap watcher saw: each swapped frame's time and probe pixel.
struct Swap {
  Clock::time_point at;
  engine::Color8 probe;
};
std::vector<Swap> g_swaps;
std::optional<engine::Vec2> g_probe;  // window pixel, top-left origin

bool Differs(engine::Color8 a, engine::Color8 b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24;
}

}  // namespace

// Every swap of the game passes here (the program's own definition is found before SDL's):
// the probe pixel is read from the frame about to be shown, which also waits until it is
// drawn, then the frame goes on to SDL.
extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
  using Real = void (*)(SDL_Window*);
  static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
  if (g_probe) {
    engine::RenderTarget* active = engine::RenderTarget::active();
    engine::RenderTarget::SetActive(nullptr);
    engine::PixelTexture pixel(1, 1, "probe");
    const int y = engine::Graphics::activeHeight() - 1 - static_cast<int>(g_probe->y);
    engine::Graphics::ReadPixels({static_cast<int>(g_probe->x), y, 1, 1}, pixel, 0, 0);
    engine::RenderTarget::SetActive(active);
    g_swaps.push_back({Clock::now(), pixel.GetPixel(0, 0)});
  }
  if (real) real(window);
}

namespace {

bool Smoke() {
  const char* s = std::getenv("COLORBOOK_BENCH_SMOKE");
  return s && std::string(s) == "1";
}

class Game {
public:
  explicit Game(int width) : width_(width) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    dir_ = (fs::temp_directory_path() / "colorbook-press-XXXXXX").string();
    if (!mkdtemp(dir_.data())) return;
    store.Open(dir_);
    engine::SettingsStore::SetCurrent(&store);
    store.SetInt("PersonalizeAds", 1);  // no consent panel over the picture
    GameStart start{COLORBOOK_BINARY_DIR "/assets", {}, 0};
    ConfigResult config = LoadStartConfig(start);
    if (!config.config) return;
    engine::PlatformConfig pc;
    pc.width = width;
    pc.height = width * 16 / 9;
    pc.vsync = false;
    pc.hidden = true;
    std::string error;
    platform = engine::SdlPlatform::Create(pc, error);
    if (!platform) return;
    scene = std::make_unique<engine::Scene>();
    app = std::make_unique<engine::App>(*platform, *scene, std::nullopt);
    assets = StartGame(*scene, start, std::move(*config.config));
    // The picture fades in, then the bucket is chosen.
    engine::ScriptPlayer player(*app);
    ok = player.RunLine("wait-tappable 20 BucketButton").ok &&
         player.RunLine("tap-object BucketButton").ok && player.RunLine("wait 1").ok;
    g_probe = tap();
  }
  ~Game() {
    g_probe.reset();
    app.reset();
    scene.reset();
    assets.reset();
    platform.reset();
    engine::SettingsStore::SetCurrent(nullptr);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // The cat's background, left of the picture, at this window's scale.
  engine::Vec2 tap() const { return {0.22f * width_, 0.3f * width_ * 16 / 9}; }

  // Runs the real-time loop until it idles (false when it does not within a few seconds).
  bool UntilIdle() {
    const auto end = Clock::now() + std::chrono::seconds(5);
    do app->RunOnce();
    while (!app->idle() && Clock::now() < end);
    return app->idle();
  }
  // Runs the loop until a swap after `from` shows a probe pixel other than `before`; the
  // event time to that swap, and its index among the swaps since the event.
  std::optional<std::pair<double, int>> UntilProbeChanges(Clock::time_point from,
                                                          engine::Color8 before) {
    const auto end = Clock::now() + std::chrono::seconds(2);
    while (Clock::now() < end) {
      for (size_t i = 0; i < g_swaps.size(); ++i)
        if (Differs(g_swaps[i].probe, before))
          return std::pair{std::chrono::duration<double>(g_swaps[i].at - from).count(),
                           static_cast<int>(i)};
      app->RunOnce();
    }
    return std::nullopt;
  }
  // The pixel the screen shows at the probe: that of the last frame swapped. The log of swaps
  // starts afresh.
  engine::Color8 Shown() {
    if (!g_swaps.empty()) last_ = g_swaps.back().probe;
    g_swaps.clear();
    return last_;
  }

  engine::SettingsStore store;
  std::unique_ptr<engine::SdlPlatform> platform;
  std::unique_ptr<SceneAssets> assets;
  std::unique_ptr<engine::Scene> scene;
  std::unique_ptr<engine::App> app;
  bool ok = false;

private:
  int width_;
  std::string dir_;
  engine::Color8 last_{};
};

// One game at a time, for the window width asked.
Game* GameAt(int width) {
  static std::unique_ptr<Game> game;
  static int gameWidth = 0;
  if (!game || gameWidth != width) {
    game.reset();
    game = std::make_unique<Game>(width);
    gameWidth = width;
  }
  return game->ok ? game.get() : nullptr;
}

int Presses() {
  return Smoke() ? 2 : 20;
}

void BM_Baseline_EventToFrame(benchmark::State& state) {
  Game* g = GameAt(static_cast<int>(state.range(0)));
  if (!g || !g->UntilIdle()) return state.SkipWithError("the game did not start or idle");
  for (auto _ : state) {
    g->Shown();
    const auto t0 = Clock::now();
    g->platform->PushMouse(engine::PointerAction::Move, g->tap());
    while (g_swaps.empty() && Clock::now() < t0 + std::chrono::seconds(2)) g->app->RunOnce();
    if (g_swaps.empty()) return state.SkipWithError("no frame answered the event");
    state.SetIterationTime(std::chrono::duration<double>(g_swaps.front().at - t0).count());
    if (!g->UntilIdle()) return state.SkipWithError("the loop did not idle");
  }
}
BENCHMARK(BM_Baseline_EventToFrame)
    ->Arg(540)
    ->Arg(1080)
    ->Arg(1440)
    ->Iterations(Presses())
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_PressToPaint(benchmark::State& state) {
  Game* g = GameAt(static_cast<int>(state.range(0)));
  if (!g || !g->UntilIdle()) return state.SkipWithError("the game did not start or idle");
  engine::ScriptPlayer player(*g->app);
  double frames = 0;
  for (auto _ : state) {
    const engine::Color8 before = g->Shown();
    const auto t0 = Clock::now();
    g->platform->PushMouse(engine::PointerAction::Down, g->tap());
    const auto seen = g->UntilProbeChanges(t0, before);
    if (!seen) return state.SkipWithError("the paint never showed at the press point");
    state.SetIterationTime(seen->first);
    frames += seen->second;
    // Not timed: the release, the undo, and the loop idle again on the bare picture.
    g->platform->PushMouse(engine::PointerAction::Up, g->tap());
    if (!g->UntilIdle() || !player.RunLine("tap-object UndoButton").ok)
      return state.SkipWithError("the press could not be undone");
    // The script's frames leave the loop as it was (idle); a move wakes it to show them.
    g->platform->PushMouse(engine::PointerAction::Move, g->tap());
    if (!g->UntilIdle()) return state.SkipWithError("the loop did not idle");
    if (Differs(g->Shown(), before)) return state.SkipWithError("the undo left paint behind");
  }
  state.counters["paint_frame"] = frames / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PressToPaint)
    ->Arg(540)
    ->Arg(1080)
    ->Arg(1440)
    ->Iterations(Presses())
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

// Each window size plays in a process of its own (a fresh GPU context and game), one after
// the other, each printing its own table and ratio.
int main(int argc, char** argv) {
  for (const int width : {540, 1080, 1440}) {
    const pid_t child = fork();
    if (child < 0) return 1;
    if (child > 0) {
      int status = 0;
      waitpid(child, &status, 0);
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
      continue;
    }
    std::vector<char*> args(argv, argv + argc);
    std::string filter = "--benchmark_filter=/" + std::to_string(width) + "/";
    args.push_back(filter.data());
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::string w = "/" + std::to_string(width);
    const std::string it = "/iterations:" + std::to_string(Presses()) + "/manual_time";
    const std::string what = "press to paint / event to frame at " + std::to_string(width);
    reporter.PrintRatio(what.c_str(), "BM_PressToPaint" + w + it,
                        "BM_Baseline_EventToFrame" + w + it);
    benchmark::Shutdown();
    std::fflush(stdout);
    _exit(0);
  }
  return 0;
}
