// Frame time of a replay against the painting frames that made it, in the real game (the test
// harness: headless window, GL context, fixed frame time) at 1080 x 1920 on the first picture,
// with the edition's Replay on and undo twenty presses deep. Each iteration is one whole frame:
// its events, update, rendering and buffer swap.
//   paint: 200 presses, ten frames each: eight brush segments, or a bucket fill every fifth
//          press; a new colour every third press and an undo every fifteenth;
//   replay: the record of that painting played back at ten times its speed, from the start
//           again whenever it ends.
// Goal: replay/paint at most 1.3. Counter: the stored record's bytes for the 200 presses.
// A smoke run (bench/smoke.h) paints 10 presses and replays a few frames.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "bench/harness_game.h"
#include "bench/ratio_reporter.h"
#include "bench/smoke.h"
#include "catalogue/texture_store.h"
#include "painter/painter.h"
#include "platform/core/scene.h"
#include "platform/store/base64.h"
#include "platform/store/settings_store.h"
#include "platform/tools/pointer_action.h"
#include "scene/game_setup.h"
#include "tests/harness/harness.h"

using engine::PointerAction;

namespace {
const int kPresses = bench::SmokeOr(200, 10);
constexpr int kFramesPerPress = 10;
const int kPaintFrames = kPresses * kFramesPerPress;
const int kReplayFrames = bench::SmokeOr(400, 5);

using Game = bench::HarnessGame;

Game& TheGame() {
  static Game game(
      [](GameConfig& c) {
        c.edition.Replay = true;
        c.edition.UndoDepth = 20;
      },
      true);
  return game;
}

// Where press k starts, in window pixels: spread over the cat and the paper round it.
engine::Vec2 PressPoint(int k) {
  return {320 + std::fmod(k * 137.f, 440.f), 620 + std::fmod(k * 211.f, 640.f)};
}

void BM_PaintingFrame(benchmark::State& state) {
  Game& g = TheGame();
  Painter* p = Painter::instance;
  int frame = 0;
  for (auto _ : state) {
    const int press = frame / kFramesPerPress, step = frame % kFramesPerPress;
    const engine::Vec2 at = PressPoint(press);
    const bool fill = press % 5 == 4;
    if (step == 0) {
      if (p && press % 15 == 14) p->Undo();
      if (p && fill) p->BucketButton();
      if (p && !fill) p->BrushButton(true);
      if (p && press % 3 == 0) {
        PaintChoice choice;
        choice.colour = {std::fmod(press * 0.37f, 1.f), 0.6f, 0.3f, 1};
        p->ApplyChoice(choice);
      }
      g.h->QueueFinger(PointerAction::Down, 1, at);
    } else if (step == kFramesPerPress - 1) {
      g.h->QueueFinger(PointerAction::Up, 1, at);
    } else if (!fill) {
      const float t = static_cast<float>(step);
      g.h->QueueFinger(PointerAction::Move, 1, {at.x + 9 * t, at.y + 14 * std::sin(0.8f * t)});
    }
    g.h->Step();
    ++frame;
  }
  g.h->Step(30);  // the last snapshot settles
  if (p && p->SaveCanvas()) {
    const std::string key = TextureStore::ReplayKeyFor(TextureStore::KeyFor(0));
    const auto bytes = engine::Base64Decode(g.h->store().GetString(key, ""));
    state.counters["record_bytes"] = bytes ? static_cast<double>(bytes->size()) : 0;
  }
}
BENCHMARK(BM_PaintingFrame)->Unit(benchmark::kMillisecond)->Iterations(kPaintFrames);

void BM_ReplayFrame(benchmark::State& state) {
  Game& g = TheGame();
  Painter* p = Painter::instance;
  int replays = 0;
  for (auto _ : state) {
    if (p && !p->replaying()) {
      p->PlayReplay();
      ++replays;
    }
    g.h->Step();
  }
  if (p) p->StopReplay();
  state.counters["replays_started"] = replays;
}
BENCHMARK(BM_ReplayFrame)->Unit(benchmark::kMillisecond)->Iterations(kReplayFrames);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TheGame();  // started before timing
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("replay/paint", bench::WithIterations("BM_ReplayFrame", kReplayFrames),
                      bench::WithIterations("BM_PaintingFrame", kPaintFrames));
  benchmark::Shutdown();
  return 0;
}
