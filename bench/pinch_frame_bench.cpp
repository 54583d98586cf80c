// Frame time of the painting screen while two fingers pinch, against a painting frame at 1x,
// in the real game (the test harness: headless window, GL context, fixed frame time) at
// 1080 x 1920 on the first picture. Each iteration is one whole frame: its events, update,
// rendering and buffer swap.
//   paint: one finger drags the brush across the cat, a new segment every frame;
//   pinch: two fingers spread and close between 2x and 3x, the view changing every frame.
// Goal: pinch/paint at most 1.2. A smoke run (bench/smoke.h) measures a few frames of each.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "bench/harness_game.h"
#include "bench/ratio_reporter.h"
#include "bench/smoke.h"
#include "painter/painter.h"
#include "platform/core/scene.h"
#include "platform/tools/pointer_action.h"
#include "scene/game_setup.h"
#include "tests/harness/harness.h"

using engine::PointerAction;

namespace {
const int kFrames = bench::SmokeOr(150, 5);

using Game = bench::HarnessGame;

Game& TheGame() {
  static Game game;
  return game;
}

void BM_PaintingFrame_1x(benchmark::State& state) {
  Game& g = TheGame();
  // Up and down across the cat's body: the brush paints a segment each frame.
  g.h->QueueFinger(PointerAction::Down, 1, {540, 1000});
  g.h->Step();
  int i = 0;
  for (auto _ : state) {
    const float t = static_cast<float>(i++ % 120) / 120;
    g.h->QueueFinger(PointerAction::Move, 1, {400 + 280 * t, 900 + 250 * std::sin(6.28f * t)});
    g.h->Step();
  }
  g.h->QueueFinger(PointerAction::Up, 1, {540, 1000});
  g.h->Step();
}
BENCHMARK(BM_PaintingFrame_1x)->Unit(benchmark::kMillisecond)->Iterations(kFrames);

void BM_PinchingFrame(benchmark::State& state) {
  Game& g = TheGame();
  const float cx = 540, cy = 1000;
  // Back to 1x first (an earlier repetition left the picture zoomed): a pinch closing tenfold.
  g.h->QueueFinger(PointerAction::Down, 1, {cx - 300, cy});
  g.h->QueueFinger(PointerAction::Down, 2, {cx + 300, cy});
  g.h->Step();
  g.h->QueueFinger(PointerAction::Move, 1, {cx - 30, cy});
  g.h->QueueFinger(PointerAction::Move, 2, {cx + 30, cy});
  g.h->Step();
  g.h->QueueFinger(PointerAction::Up, 1, {cx - 30, cy});
  g.h->QueueFinger(PointerAction::Up, 2, {cx + 30, cy});
  g.h->Step();
  g.h->QueueFinger(PointerAction::Down, 1, {cx - 100, cy});
  g.h->QueueFinger(PointerAction::Down, 2, {cx + 100, cy});
  g.h->Step();
  int i = 0;
  for (auto _ : state) {
    // Spread 400 .. 600 pixels from a start of 200: zoom 2x .. 3x.
    const float spread = 500 + 100 * std::sin(0.1f * static_cast<float>(i++));
    g.h->QueueFinger(PointerAction::Move, 1, {cx - spread / 2, cy + 40});
    g.h->QueueFinger(PointerAction::Move, 2, {cx + spread / 2, cy + 40});
    g.h->Step();
  }
  g.h->QueueFinger(PointerAction::Up, 1, {cx, cy});
  g.h->QueueFinger(PointerAction::Up, 2, {cx, cy});
  g.h->Step();
  const Painter* p = Painter::instance;
  state.counters["zoom_at_end"] = p ? p->Zoom : 0;  // between 2 and 3: never clamped
}
BENCHMARK(BM_PinchingFrame)->Unit(benchmark::kMillisecond)->Iterations(kFrames);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TheGame();  // started before timing
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("pinch/paint", bench::WithIterations("BM_PinchingFrame", kFrames),
                      bench::WithIterations("BM_PaintingFrame_1x", kFrames));
  benchmark::Shutdown();
  return 0;
}
