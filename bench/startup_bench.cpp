// Start to first frame of the real program (release build, headless), against a bare SDL +
// OpenGL ES program in the same run. Each program is started as a child with
// exit_at_first_present.so preloaded, which ends it right after its first frame is presented
// and finished, so the time from starting it to its end is its time to the first frame:
//   baseline, bare program: a window, a GL ES 3 context and one cleared frame;
//   start to first frame/0:  the game on the home screen, nothing saved yet (the consent to
//                            ads answered, as on any start after the first);
//   start to first frame/16: the same with 16 pictures painted and saved, as a child's would be.
// Goals: the game at most 2.5 times the bare program, and 16 saved paintings at most 1.1 times
// none. COLORBOOK_GAME names another build's program to measure (an earlier commit's) with this
// benchmark; COLORBOOK_BENCH_SMOKE=1 starts each program once.
//
// Then, in this process through the test harness: the PNG decodes from the game's start to the
// end of its first frame (counter png_decodes), with none and with 16 saved paintings.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "catalogue/picture_canvas.h"
#include "catalogue/texture_store.h"
#include "config/game_config.h"
#include "platform/core/color.h"
#include "platform/imaging/svg_raster.h"
#include "platform/services/device.h"
#include "platform/store/png_codec.h"
#include "platform/store/png_header.h"
#include "platform/store/settings_store.h"
#include "scene/game_setup.h"
#include "tests/harness/child_process.h"
#include "tests/harness/harness.h"
#include "tests/harness/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1080, kHeight = 1920;

bool Smoke() {
  const char* smoke = std::getenv("COLORBOOK_BENCH_SMOKE");
  return smoke && std::string(smoke) == "1";
}

std::string GameProgram() {
  const char* other = std::getenv("COLORBOOK_GAME");
  return other && *other ? other : COLORBOOK_BINARY_DIR "/colorbook";
}

engine::PixelTexture DecodeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  engine::PngDecodeResult d = engine::DecodePng(bytes);
  return d.ok() ? std::move(*d.texture) : engine::PixelTexture();
}

// A painting of picture `id` as the painter stores it: the line art at its canvas size with
// flat colour over a few bands of it, the way a child fills regions.
engine::PixelTexture Painting(const fs::path& picture, int id) {
  const engine::PixelTexture art = DecodeFile(picture);
  const picture_canvas::Size c = picture_canvas::SizeFor(art.width(), art.height());
  engine::PixelTexture canvas(c.width, c.height);
  canvas.Fill(engine::Color8{255, 255, 255, 255});
  const engine::Color8 colours[] = {{230, 60, 60, 255},
                                    {60, 170, 230, 255},
                                    {250, 200, 40, 255},
                                    {90, 200, 90, 255},
                                    {180, 90, 210, 255}};
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      const int ax = art.empty() ? 0 : x * art.width() / c.width;
      const int ay = art.empty() ? 0 : y * art.height() / c.height;
      const engine::Color8 line = art.empty() ? engine::Color8{0, 0, 0, 0} : art.GetPixel(ax, ay);
      if (line.a > 128 && line.r < 100) {
        canvas.SetPixel(x, y, engine::Color8{20, 20, 20, 255});
      } else if ((y * 7 / c.height + id) % 2 == 0) {
        canvas.SetPixel(x, y, colours[(y * 7 / c.height + x * 3 / c.width + id) % 5]);
      }
    }
  return canvas;
}

// A data folder with the ad consent answered and `paintings` pictures saved.
struct DataFolder {
  harness::TempDir temp{"colorbook-startup"};
  fs::path path = temp.file("data");

  explicit DataFolder(int paintings) {
    engine::SettingsStore store;
    if (!store.Open(path)) return;
    engine::SettingsStore::SetCurrent(&store);
    store.SetInt("PersonalizeAds", 1);
    const GameStart start{COLORBOOK_BINARY_DIR "/assets", {}, {}};
    const ConfigResult config = LoadStartConfig(start);
    int saved = 0;
    if (config.config)
      for (size_t id = 0; id < config.config->catalogue.size() && saved < paintings; ++id) {
        const PictureEntry& p = config.config->catalogue[id];
        if (p.Ads) continue;
        TextureStore::WriteTextureToStore(
            TextureStore::KeyFor(static_cast<int>(id)),
            Painting(engine::DrawablePicture(p.Picture), static_cast<int>(id)));
        ++saved;
      }
    store.Save();
    engine::SettingsStore::SetCurrent(nullptr);
    store.Close();
  }
};

DataFolder& Folder(int paintings) {
  static DataFolder none(0), sixteen(16);
  return paintings == 0 ? none : sixteen;
}

// Seconds from starting the program to its end (its first frame, with the preload); negative
// when it did not end well.
double StartToFirstFrame(std::vector<std::string> argv) {
  setenv("LD_PRELOAD", COLORBOOK_BINARY_DIR "/bench/exit_at_first_present.so", 1);
  harness::ChildProcess child;
  const auto start = Clock::now();
  const bool started = child.Start(std::move(argv));
  unsetenv("LD_PRELOAD");
  if (!started) return -1;
  child.Wait();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return child.exitedOk() ? seconds : -1;
}

void Measure(benchmark::State& state, const std::vector<std::string>& argv) {
  for (auto _ : state) {
    const double seconds = StartToFirstFrame(argv);
    if (seconds < 0) return state.SkipWithError("the program did not reach its first frame");
    state.SetIterationTime(seconds);
  }
}

void BM_Baseline_BareProgram(benchmark::State& state) {
  Measure(state, {COLORBOOK_BINARY_DIR "/bench/bare_gles_program",
                  std::to_string(kWidth) + "x" + std::to_string(kHeight)});
}

void BM_StartToFirstFrame(benchmark::State& state) {
  const DataFolder& data = Folder(static_cast<int>(state.range(0)));
  // A fixed frame time: the first frame is presented when it is done, not at a paced slot.
  Measure(state, {GameProgram(), "--data-dir", data.path.string(), "--window",
                  std::to_string(kWidth) + "x" + std::to_string(kHeight), "--dpi", "0",
                  "--fixed-dt", "0.016667"});
}

// The PNG decodes of the game's start, counted in this process up to the end of its first
// frame; the time is that of the whole start here (a second start in a process is quicker
// than a first, so the child processes above give the times that count).
void BM_PngDecodesToFirstFrame(benchmark::State& state) {
  const DataFolder& data = Folder(static_cast<int>(state.range(0)));
  uint64_t decodes = 0;
  for (auto _ : state) {
    const GameStart start{COLORBOOK_BINARY_DIR "/assets", {}, {}};
    ConfigResult config = LoadStartConfig(start);
    if (!config.config) return state.SkipWithError("no configuration");
    harness::HarnessOptions options;
    options.windowWidth = kWidth;
    options.windowHeight = kHeight;
    options.dataDir = data.path;
    engine::Device::SetNetworkReachable(false);
    std::unique_ptr<SceneAssets> assets;
    const uint64_t before = engine::PngDecodeCount();
    const auto t0 = Clock::now();
    auto h = std::make_unique<harness::Harness>(
        [&](engine::Scene& s) { assets = StartGame(s, start, std::move(*config.config)); },
        options);
    h->Step(1);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    decodes = engine::PngDecodeCount() - before;
    h.reset();  // the scene goes before its assets
    assets.reset();
  }
  state.counters["png_decodes"] = static_cast<double>(decodes);
}

void Register() {
  const int repetitions = Smoke() ? 1 : 5;
  const int iterations = Smoke() ? 1 : 4;
  benchmark::RegisterBenchmark("BM_Baseline_BareProgram", BM_Baseline_BareProgram)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(iterations)
      ->Repetitions(repetitions);
  benchmark::RegisterBenchmark("BM_StartToFirstFrame", BM_StartToFirstFrame)
      ->Arg(0)
      ->Arg(16)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(iterations)
      ->Repetitions(repetitions);
  benchmark::RegisterBenchmark("BM_PngDecodesToFirstFrame", BM_PngDecodesToFirstFrame)
      ->Arg(0)
      ->Arg(16)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
}

}  // namespace

int main(int argc, char** argv) {
  // The programs take turns, repetition by repetition, so that a busy machine's changes fall on
  // all of them alike.
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  Register();
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const std::string suffix =
      Smoke() ? "/iterations:1/repeats:1/manual_time" : "/iterations:4/repeats:5/manual_time";
  reporter.PrintRatio("start to first frame / bare program", "BM_StartToFirstFrame/0" + suffix,
                      "BM_Baseline_BareProgram" + suffix);
  reporter.PrintRatio("with 16 saved paintings / with none", "BM_StartToFirstFrame/16" + suffix,
                      "BM_StartToFirstFrame/0" + suffix);
  reporter.PrintRatio("with 16 saved paintings / bare program", "BM_StartToFirstFrame/16" + suffix,
                      "BM_Baseline_BareProgram" + suffix);
  benchmark::Shutdown();
  return 0;
}
