// CPU use of the real program (release build, headless, real time: no fixed frame time) over
// 10 s of a screen left alone, in percent of one core, read from the kernel's count of the
// child's user and system time between 2 s (start-up done) and 12 s after it started:
//   home:              the home screen;
//   painting, idle:    the painting screen on the first picture, nothing animated on it;
//   painting, glitter: the same picture saved with animated glitter on it, which the canvas
//                      animates every frame (60 frames a second);
//   baseline, busy:    the painting screen drawing frames as fast as it can, as every screen
//                      did before frames were paced and idle screens stopped drawing (a
//                      fixed frame time, which stays unpaced).
// Goals: the idle painting screen under 5 % of a core; the home screen at most its 60 Hz cost.
// A smoke run (bench/smoke.h) settles and measures for half a second each.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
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
using namespace std::chrono_literals;

const std::chrono::milliseconds kSettle = bench::SmokeOr<std::chrono::milliseconds>(2s, 500ms);
const std::chrono::milliseconds kMeasure = bench::SmokeOr<std::chrono::milliseconds>(10s, 500ms);

// Percent of one core the program used over the measured time; negative when it failed.
double MeasureRun(const fs::path& dataDir, const std::vector<std::string>& args) {
  std::vector<std::string> argv = {COLORBOOK_BINARY_DIR "/colorbook",
                                   "--data-dir",
                                   dataDir.string(),
                                   "--window",
                                   "1080x1920",
                                   "--dpi",
                                   "0"};
  argv.insert(argv.end(), args.begin(), args.end());
  harness::ChildProcess game;
  if (!game.Start(argv)) return -1;
  std::this_thread::sleep_for(kSettle);
  const double before = game.CpuSeconds();
  const auto t0 = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(kMeasure);
  const double after = game.CpuSeconds();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  game.Kill(SIGTERM);
  game.Wait();
  if (before < 0 || after < 0) return -1;
  return 100 * (after - before) / wall;
}

// A data folder of its own for a run (removed when done).
struct DataDir {
  fs::path path;
  DataDir() {
    std::string pattern = (fs::temp_directory_path() / "colorbook-cpu-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~DataDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

void Report(benchmark::State& state, const std::vector<std::string>& args,
            const std::string& script = {}) {
  DataDir dir;
  if (dir.path.empty()) return state.SkipWithError("no temporary folder");
  {
    // Prepared with a fixed frame time: the ad consent answered (so that no panel stays up),
    // then whatever the run needs (a picture painted and saved).
    std::ofstream(dir.path / "prepare.txt") << "wait 2.5\ntap-object ConsentNoButton\nwait 0.5\n"
                                            << script;
    const std::string prepare =
        "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + std::string(COLORBOOK_BINARY_DIR) +
        "/colorbook' --data-dir '" + (dir.path / "data").string() +
        "' --window 1080x1920 --open-picture 0 --fixed-dt 0.016667 "
        "--script '" +
        (dir.path / "prepare.txt").string() + "' --exit-after-script > /dev/null 2>&1";
    if (std::system(prepare.c_str()) != 0) return state.SkipWithError("preparing failed");
  }
  double percent = 0;
  for (auto _ : state) {
    percent = MeasureRun(dir.path / "data", args);
    if (percent < 0) return state.SkipWithError("the game did not run");
    state.SetIterationTime(percent);  // so that the ratios compare the percentages
  }
  state.counters["cpu_percent_of_a_core"] = percent;
}

void BM_Home(benchmark::State& state) {
  Report(state, {});
}
void BM_PaintingIdle(benchmark::State& state) {
  Report(state, {"--open-picture", "0"});
}
void BM_PaintingGlitter(benchmark::State& state) {
  // Animated glitter dragged across the cat's background, then Back saves the picture.
  Report(state, {"--open-picture", "0"},
         "wait 1\ntap-object AnimatedGlitterButton\ndrag 120 600 300 700 8\n"
         "tap-object BackButton\nwait 2\n");
}
void BM_Baseline_PaintingBusy(benchmark::State& state) {
  Report(state, {"--open-picture", "0", "--fixed-dt", "0.016667"});
}

BENCHMARK(BM_Home)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_PaintingIdle)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_PaintingGlitter)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_Baseline_PaintingBusy)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("idle painting / busy painting, CPU",
                      "BM_PaintingIdle/iterations:1/manual_time",
                      "BM_Baseline_PaintingBusy/iterations:1/manual_time");
  reporter.PrintRatio("idle home / busy painting, CPU", "BM_Home/iterations:1/manual_time",
                      "BM_Baseline_PaintingBusy/iterations:1/manual_time");
  reporter.PrintRatio("painting with animated glitter (60 Hz) / busy painting, CPU",
                      "BM_PaintingGlitter/iterations:1/manual_time",
                      "BM_Baseline_PaintingBusy/iterations:1/manual_time");
  benchmark::Shutdown();
  return 0;
}
