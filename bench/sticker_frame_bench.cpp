// Frame time of the painting screen with 20 stickers on the painting against none, in the real
// game (the test harness: headless window, GL context, fixed frame time) at 1080 x 1920 on the
// first picture, the edition's stickers on. Each iteration is one whole frame while one finger
// drags the brush across the cat, a new segment every frame (its events, update, rendering and
// buffer swap):
//   none:         the picture as it opens;
//   20 stickers:  after 20 stickers were laid across it (Painter::PlaceSticker), which live in
//                 the painted canvas, so the frame draws what it drew before;
//   holding:      with the sticker tool, a finger carrying a sticker over those 20 (the preview
//                 moving every frame), for comparison.
// Goal: 20 stickers/none at most 1.1. A smoke run (bench/smoke.h) measures a few frames of each.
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
constexpr int kStickers = 20;

using Game = bench::HarnessGame;

Game& TheGame() {
  static Game game([](GameConfig& c) { c.edition.Stickers = true; });
  return game;
}

// Up and down across the cat's body: the brush paints a segment each frame.
void BrushFrames(benchmark::State& state, Game& g) {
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

void BM_PaintingFrame_NoStickers(benchmark::State& state) {
  Game& g = TheGame();
  if (!Painter::instance) return state.SkipWithError("the game did not start");
  BrushFrames(state, g);
}
BENCHMARK(BM_PaintingFrame_NoStickers)->Unit(benchmark::kMillisecond)->Iterations(kFrames);

void BM_PaintingFrame_20Stickers(benchmark::State& state) {
  Game& g = TheGame();
  Painter* p = Painter::instance;
  if (!p || !p->Stickers) return state.SkipWithError("the game did not start with stickers");
  const engine::RenderTarget* canvas = p->FinalRendererTexture;
  const float w = static_cast<float>(canvas->width()), h = static_cast<float>(canvas->height());
  int laid = 0;
  for (int i = 0; i < kStickers; ++i) {
    const engine::Vec2 at{w * (0.1f + 0.8f * static_cast<float>(i % 5) / 4),
                          h * (0.1f + 0.8f * static_cast<float>(i / 5) / 3)};
    laid += p->PlaceSticker(i % 14, at, 0.16f * w);
  }
  g.h->Step(5);
  state.counters["stickers"] = laid;
  BrushFrames(state, g);
}
BENCHMARK(BM_PaintingFrame_20Stickers)->Unit(benchmark::kMillisecond)->Iterations(kFrames);

void BM_HoldingStickerFrame(benchmark::State& state) {
  Game& g = TheGame();
  Painter* p = Painter::instance;
  if (!p || !p->Stickers) return state.SkipWithError("the game did not start with stickers");
  p->StickerButton();
  g.h->QueueFinger(PointerAction::Down, 1, {540, 1000});
  g.h->Step();
  int i = 0;
  for (auto _ : state) {
    const float t = static_cast<float>(i++ % 120) / 120;
    g.h->QueueFinger(PointerAction::Move, 1, {400 + 280 * t, 900 + 250 * std::sin(6.28f * t)});
    g.h->Step();
  }
  // Let go: one more sticker laid, the brush chosen again.
  g.h->QueueFinger(PointerAction::Up, 1, {540, 1000});
  g.h->Step();
  p->BrushButton(true);
}
BENCHMARK(BM_HoldingStickerFrame)->Unit(benchmark::kMillisecond)->Iterations(kFrames);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TheGame();  // started before timing
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("20 stickers/none",
                      bench::WithIterations("BM_PaintingFrame_20Stickers", kFrames),
                      bench::WithIterations("BM_PaintingFrame_NoStickers", kFrames));
  reporter.PrintRatio("holding/none", bench::WithIterations("BM_HoldingStickerFrame", kFrames),
                      bench::WithIterations("BM_PaintingFrame_NoStickers", kFrames));
  benchmark::Shutdown();
  return 0;
}
