// What a deeper undo history costs: the same busy painting (25 presses at 1080 x 1920 on the
// first picture: bucket fills over the page and the cat, then glitter, pattern and
// animated-glitter strokes all over it) played with UndoDepth 20 and with the book's own 4,
// the baseline of the same run.
//   snapshots: in-process (the test harness), the bytes the history's compressed bands hold
//     once the painting is done, beside what as many whole canvases would take;
//   peak: the real program as a child process (headless, this build), its peak resident set
//     (the kernel's high-water mark) and the largest private anonymous memory sampled from
//     /proc while it runs. Each depth runs from a configuration beside the built assets that
//     extends game.json with that UndoDepth, so both load the same way.
// A smoke run (bench/smoke.h) plays six presses.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/ratio_reporter.h"
#include "bench/smoke.h"
#include "painter/painter.h"
#include "platform/core/scene.h"
#include "scene/game_setup.h"
#include "tests/harness/child_process.h"
#include "tests/harness/harness.h"

namespace {

namespace fs = std::filesystem;

const int kPresses = bench::SmokeOr(25, 6);
// The painting screen opened (--open-picture 0) and the ad consent of a first start answered,
// as in-process and as the program alike, so both lay the screen out the same.
const std::string kOpened = "wait 2.5\ntap-object ConsentNoButton\nwait 0.5\n";

// The busy painting in a 1080 x 1920 window (at 160 dpi the canvas spans about x 200..880, y
// 200..1200): four bucket fills (the page, the cat's head, body and belly), then long strokes
// across the page 50 pixels apart, each with the next of glitter, pattern and animated glitter, a
// new swatch every second one. Glitter and patterns are what compress worst.
std::string BusyPainting() {
  const char* effects[] = {"GlitterButton", "PatternButton", "AnimatedGlitterButton"};
  const char* fills[] = {"tap 240 1160", "tap 540 560", "tap 600 820", "tap 540 980"};
  std::string s = "tap-object BucketButton\nwait 0.3\n";
  for (int i = 0; i < kPresses; ++i) {
    const std::string swatch = "tap-object " + std::to_string(5 + i % 3) + "\nwait 0.3\n";
    if (i < 4) {
      s += swatch + fills[i] + "\n";
      continue;
    }
    s += std::string("tap-object ") + effects[i % 3] + "\nwait 0.3\n";
    if (i % 2) s += swatch;
    const int y = 230 + 50 * (i - 4);
    s += "drag 230 " + std::to_string(y) + " 850 " + std::to_string(y + 30) + " 20\n";
  }
  return s + "wait 0.5\n";
}

struct Snapshots {
  int count = 0;
  double compressedMb = 0, rawMb = 0;
};
std::map<int, Snapshots> g_snapshots;

void BM_UndoSnapshots(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  for (auto _ : state) {
    GameStart start{COLORBOOK_BINARY_DIR "/assets", {}, 0};
    ConfigResult config = LoadStartConfig(start);
    if (!config.config) {
      state.SkipWithError(config.error.c_str());
      return;
    }
    config.config->edition.UndoDepth = depth;
    harness::HarnessOptions options;
    options.windowWidth = 1080;
    options.windowHeight = 1920;  // at the harness's 160 dpi, as the program is run below
    std::unique_ptr<SceneAssets> assets;
    harness::Harness h(
        [&](engine::Scene& s) { assets = StartGame(s, start, std::move(*config.config)); },
        options);
    const engine::ScriptResult played = h.Run(kOpened + BusyPainting());
    if (!played.ok) {
      state.SkipWithError(played.message.c_str());
      return;
    }
    Painter* painter = Painter::instance;
    Snapshots s;
    for (const auto& snapshot : painter->DrawHistory) {
      ++s.count;
      s.compressedMb += snapshot->compressedBytes() / 1048576.0;
      s.rawMb += 4.0 * snapshot->width() * snapshot->height() / 1048576.0;
    }
    g_snapshots[depth] = s;
    state.counters["snapshots"] = s.count;
    state.counters["compressed_MB"] = s.compressedMb;
    state.counters["uncompressed_MB"] = s.rawMb;
    state.counters["canvas_px"] = painter->texWidth * painter->texHeight;
  }
}
BENCHMARK(BM_UndoSnapshots)->Arg(4)->Arg(20)->Iterations(1)->Unit(benchmark::kSecond);

struct Peak {
  bool ok = false;
  double rssMb = 0, anonMb = 0;
  std::string error;
};
std::map<int, Peak> g_peaks;

// The game run on a configuration that extends game.json with `depth`, playing the painting.
Peak RunGame(int depth) {
  Peak peak;
  std::string pattern = (fs::temp_directory_path() / "colorbook-undo-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return peak.error = "cannot make a temporary folder", peak;
  const fs::path dir = pattern;
  // Beside game.json, since an edition extends a file of its own folder.
  const fs::path edition = fs::path(COLORBOOK_BINARY_DIR) / "assets" /
                           ("undo-depth-bench-" + std::to_string(getpid()) + ".json");
  std::ofstream(edition) << R"({"Extends": "game.json", "Edition": {"UndoDepth": )" << depth
                         << "}}\n";
  std::ofstream(dir / "script.txt") << kOpened + BusyPainting();
  const std::vector<std::string> argv = {COLORBOOK_BINARY_DIR "/colorbook",
                                         "--data-dir",
                                         (dir / "data").string(),
                                         "--config",
                                         edition.string(),
                                         "--fixed-dt",
                                         "0.016667",
                                         "--seed",
                                         "1",
                                         "--window",
                                         "1080x1920",
                                         "--dpi",
                                         "160",
                                         "--open-picture",
                                         "0",
                                         "--script",
                                         (dir / "script.txt").string(),
                                         "--exit-after-script"};
  const fs::path log = dir / "output.txt";
  long bestAnon = 0;
  {
    harness::ChildProcess game;
    if (game.Start(argv, log)) {
      while (!game.Poll()) {
        long rss = 0, anon = 0;
        if (game.ReadSmapsRollup(rss, anon) && anon > bestAnon) bestAnon = anon;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      peak.ok = game.exitedOk();
      peak.rssMb = game.peakRssKb() / 1024.0;
    } else {
      peak.error = "cannot start " + argv[0];
    }
  }
  peak.anonMb = bestAnon / 1024.0;
  if (!peak.ok && peak.error.empty()) {
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    peak.error = "the game failed: " + text.str().substr(0, 400);
  }
  fs::remove(edition);
  fs::remove_all(dir);
  return peak;
}

void BM_UndoPeak(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const Peak p = RunGame(depth);
    if (!p.ok) {
      state.SkipWithError(p.error.c_str());
      return;
    }
    g_peaks[depth] = p;
    state.counters["peak_rss_MB"] = p.rssMb;
    state.counters["anon_MB"] = p.anonMb;
  }
}
BENCHMARK(BM_UndoPeak)->Arg(4)->Arg(20)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (g_snapshots.count(4) && g_snapshots.count(20)) {
    const Snapshots &four = g_snapshots[4], &twenty = g_snapshots[20];
    std::printf(
        "undo snapshots after %d presses: %d hold %.2f MB (%.2f MB uncompressed), "
        "%d hold %.2f MB (%.2f MB uncompressed)\n",
        kPresses, four.count, four.compressedMb, four.rawMb, twenty.count, twenty.compressedMb,
        twenty.rawMb);
    if (four.compressedMb > 0)
      std::printf("ratio snapshot bytes, depth 20 / depth 4: %.3f\n",
                  twenty.compressedMb / four.compressedMb);
    if (twenty.rawMb > 0)
      std::printf("ratio compressed / uncompressed at depth 20: %.3f\n",
                  twenty.compressedMb / twenty.rawMb);
  }
  if (g_peaks.count(4) && g_peaks.count(20)) {
    const Peak &four = g_peaks[4], &twenty = g_peaks[20];
    std::printf(
        "peak memory: depth 4 %.1f MB (anonymous %.1f MB), depth 20 %.1f MB "
        "(anonymous %.1f MB), %.1f MB more\n",
        four.rssMb, four.anonMb, twenty.rssMb, twenty.anonMb, twenty.rssMb - four.rssMb);
    if (four.rssMb > 0)
      std::printf("ratio peak memory, depth 20 / depth 4: %.3f\n", twenty.rssMb / four.rssMb);
  }
  benchmark::Shutdown();
  return 0;
}
