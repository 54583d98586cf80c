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
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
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

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kSettle = 2s;
constexpr auto kMeasure = 10s;

// User plus system time of a running process, in seconds; negative once it is gone.
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return -1;
  // Fields after the command's closing parenthesis: state is field 3, utime 14, stime 15.
  std::istringstream rest(line.substr(line.rfind(')') + 2));
  std::string field;
  double utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stod(field);
    if (i == 15) stime = std::stod(field);
  }
  return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

pid_t Start(const fs::path& dataDir, std::vector<std::string> args) {
  std::vector<std::string> argv = {COLORBOOK_BINARY_DIR "/colorbook",
                                   "--data-dir",
                                   dataDir.string(),
                                   "--window",
                                   "1080x1920",
                                   "--dpi",
                                   "0"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  for (std::string& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, cargv[0], &quiet, nullptr, cargv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  return rc == 0 ? pid : -1;
}

// Percent of one core the program used over the measured 10 s; negative when it failed.
double MeasureRun(const fs::path& dataDir, const std::vector<std::string>& args) {
  const pid_t pid = Start(dataDir, args);
  if (pid <= 0) return -1;
  std::this_thread::sleep_for(kSettle);
  const double before = CpuSeconds(pid);
  const auto t0 = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(kMeasure);
  const double after = CpuSeconds(pid);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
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
