// Peak memory of the whole game, run as the real program (headless, release build): the
// painting screen opened on the first picture at 1080 x 1920, then 20 strokes. Its baseline,
// run the same way in the same process, is the program drawing one frame of its home screen.
//
// Each run reports its peak resident set (what the system counts against the program: the
// kernel's high-water mark of the child) and, sampled from /proc while it runs, the largest
// private anonymous memory (the heap, the driver's buffers) and the file pages mapped at that
// moment (mostly the GL driver's own code). The goal for the painting runs is under 150 MB: 20
// plain strokes, and 20 strokes alternating glitter, pattern and animated glitter. A smoke run
// (bench/smoke.h) draws two strokes of each kind.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/ratio_reporter.h"
#include "bench/smoke.h"
#include "tests/harness/child_process.h"

namespace {

namespace fs = std::filesystem;

constexpr double kGoalMb = 150;
const int kStrokes = bench::SmokeOr(20, 2);

struct Peak {
  bool ok = false;
  double rssMb = 0;   // the kernel's high-water mark
  double anonMb = 0;  // largest sampled anonymous resident memory
  double fileMb = 0;  // file-backed resident memory at that sample
  std::string error;
};

// Runs the game with a script in a fresh temporary folder and measures it.
Peak RunGame(const std::vector<std::string>& args, const std::string& script) {
  Peak peak;
  std::string pattern = (fs::temp_directory_path() / "colorbook-memory-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return peak.error = "cannot make a temporary folder", peak;
  const fs::path dir = pattern;
  std::ofstream(dir / "script.txt") << script;
  std::vector<std::string> argv = {COLORBOOK_BINARY_DIR "/colorbook",
                                   "--data-dir",
                                   (dir / "data").string(),
                                   "--fixed-dt",
                                   "0.016667",
                                   "--seed",
                                   "1",
                                   "--script",
                                   (dir / "script.txt").string(),
                                   "--exit-after-script"};
  argv.insert(argv.end(), args.begin(), args.end());
  const fs::path log = dir / "output.txt";
  long bestAnon = 0, fileAtBest = 0;
  {
    harness::ChildProcess game;
    if (!game.Start(argv, log)) {
      fs::remove_all(dir);
      return peak.error = "cannot start " + argv[0], peak;
    }
    while (!game.Poll()) {
      long rss = 0, anon = 0;
      if (game.ReadSmapsRollup(rss, anon) && anon > bestAnon) {
        bestAnon = anon;
        fileAtBest = rss - anon;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    peak.ok = game.exitedOk();
    peak.rssMb = game.peakRssKb() / 1024.0;
  }
  peak.anonMb = bestAnon / 1024.0;
  peak.fileMb = fileAtBest / 1024.0;
  if (!peak.ok) {
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    peak.error = "the game failed: " + text.str().substr(0, 400);
  }
  fs::remove_all(dir);
  return peak;
}

// The screen opened and the ad consent panel of a first start answered.
constexpr const char* kOpened = "wait 2.5\ntap-object ConsentNoButton\nwait 0.5\n";

// Stroke i of twenty across the middle of a 1080 x 1920 window.
std::string Stroke(int i) {
  return "drag " + std::to_string(300 + 10 * i) + " " + std::to_string(700 + 30 * i) + " " +
         std::to_string(700 - 10 * i) + " " + std::to_string(740 + 30 * i) + " 12\n";
}

std::string TwentyStrokes() {
  std::string s = kOpened;
  for (int i = 0; i < kStrokes; ++i) s += Stroke(i);
  return s;
}

// The same strokes, each after choosing an effect in turn: glitter, pattern, animated glitter
// (the tiles and colours also change, every third stroke taking the next swatch).
std::string TwentyEffectStrokes() {
  const char* effects[] = {"GlitterButton", "PatternButton", "AnimatedGlitterButton"};
  std::string s = kOpened;
  for (int i = 0; i < kStrokes; ++i) {
    s += std::string("tap-object ") + effects[i % 3] + "\nwait 0.4\n";
    if (i % 3 == 0 && i > 0) s += "tap-object " + std::to_string(6 + i / 3 % 2) + "\nwait 0.4\n";
    s += Stroke(i);
  }
  return s;
}

void Report(benchmark::State& state, const Peak& p) {
  if (!p.ok) {
    state.SkipWithError(p.error.c_str());
    return;
  }
  state.counters["peak_rss_MB"] = p.rssMb;
  state.counters["anon_MB"] = p.anonMb;
  state.counters["file_MB"] = p.fileMb;
}

double g_paintingRss = 0, g_homeRss = 0;

void BM_Memory_HomeScreen(benchmark::State& state) {
  for (auto _ : state) {
    const Peak p = RunGame({"--window", "1080x1920"}, "frames 2\n");
    Report(state, p);
    g_homeRss = p.rssMb;
  }
}
BENCHMARK(BM_Memory_HomeScreen)->Iterations(1)->Unit(benchmark::kSecond);

void BM_Memory_PaintingTwentyStrokes(benchmark::State& state) {
  for (auto _ : state) {
    const Peak p = RunGame({"--window", "1080x1920", "--open-picture", "0"}, TwentyStrokes());
    Report(state, p);
    g_paintingRss = p.rssMb;
  }
}
BENCHMARK(BM_Memory_PaintingTwentyStrokes)->Iterations(1)->Unit(benchmark::kSecond);

double g_effectsRss = 0;

void BM_Memory_PaintingTwentyEffectStrokes(benchmark::State& state) {
  for (auto _ : state) {
    const Peak p = RunGame({"--window", "1080x1920", "--open-picture", "0"}, TwentyEffectStrokes());
    Report(state, p);
    g_effectsRss = p.rssMb;
  }
}
BENCHMARK(BM_Memory_PaintingTwentyEffectStrokes)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (g_paintingRss > 0) {
    std::printf("peak memory, painting after %d strokes: %.1f MB (goal under %.0f MB)\n", kStrokes,
                g_paintingRss, kGoalMb);
    std::printf("ratio painting peak / goal: %.3f\n", g_paintingRss / kGoalMb);
    if (g_homeRss > 0)
      std::printf("ratio painting peak / home screen peak: %.3f\n", g_paintingRss / g_homeRss);
  }
  if (g_effectsRss > 0) {
    std::printf(
        "peak memory, %d glitter, pattern and animated glitter strokes: %.1f MB (goal "
        "under %.0f MB)\n",
        kStrokes, g_effectsRss, kGoalMb);
    std::printf("ratio effect strokes peak / goal: %.3f\n", g_effectsRss / kGoalMb);
  }
  benchmark::Shutdown();
  return 0;
}
