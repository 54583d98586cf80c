// A long session of the real program (headless, release build): 20 different pictures opened
// from the gallery, painted and saved in turn, then the gallery once more. Memory must stay
// bounded: peak resident set under 170 MB, and flat from the fifth picture on (a picture left
// behind must leave nothing behind). Its baseline, run the same way in the same process, is
// the program showing its gallery with nothing painted.
//
// The edition played is the built catalogue repeated to 20 plain pictures (no locks, no ad
// tiles) in a grid of five columns, so every tile is on the screen. After each picture is
// saved the script writes a screenshot; its appearance marks the moment the resident set is
// read from /proc, which gives the curve printed at the end. A smoke run (bench/smoke.h)
// paints two pictures.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/ratio_reporter.h"
#include "bench/smoke.h"
#include "tests/harness/child_process.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const int kPictures = bench::SmokeOr(20, 2);
constexpr double kGoalMb = 170;

struct Soak {
  bool ok = false;
  std::string error;
  double peakMb = 0;           // the kernel's high-water mark over the whole run
  std::vector<double> rssMb;   // resident set when picture i had been saved
  std::vector<double> highMb;  // high-water mark by then
};

// The built catalogue's plain pictures, repeated to kPictures entries, as an edition file.
bool WriteEdition(const fs::path& file) {
  const fs::path assets = fs::path(COLORBOOK_BINARY_DIR) / "assets";
  std::ifstream in(assets / "game.json");
  json config = json::parse(in, nullptr, false);
  if (config.is_discarded()) return false;
  std::vector<std::string> plain;
  for (const json& e : config["Catalogue"])
    if (!e.value("Ads", false))
      plain.push_back((assets / e["Picture"].get<std::string>()).string());
  if (plain.empty()) return false;
  json catalogue = json::array();
  for (int i = 0; i < kPictures; ++i) catalogue.push_back({{"Picture", plain[i % plain.size()]}});
  config["Catalogue"] = catalogue;
  for (json& g : config["MoreGames"]) g["Icon"] = (assets / g["Icon"].get<std::string>()).string();
  config["Gallery"] = {{"CellSize", {190, 190}}, {"Spacing", {12, 12}}, {"Columns", 5},
                       {"PaddingLeft", 20},      {"PaddingRight", 20},  {"PaddingTop", 20},
                       {"PaddingBottom", 20}};
  std::ofstream(file) << config.dump(2);
  return true;
}

// Each picture: its tile, a few bucket fills in the canvas, Back, and a marker screenshot.
std::string SoakScript(int pictures) {
  // The first start's ad consent is answered; the run is offline, so no advertisement covers
  // a tile.
  std::string s = "wait 1\ntap-object ConsentNoButton\nwait 0.5\ntap-object DrawButton\nwait 2.5\n";
  for (int i = 0; i < pictures; ++i) {
    s += "tap-object Image " + std::to_string(i) + "\nwait 2.5\n";
    s += "tap-object BucketButton\n";
    for (auto [x, y] : {std::pair{270, 480}, {120, 300}, {420, 650}, {200, 700}})
      s += "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
    s += "tap-object BackButton\nwait 3\nscreenshot saved_" + std::to_string(i) + "\n";
  }
  s += "wait 1\nscreenshot gallery\n";
  return s;
}

Soak Run(int pictures) {
  Soak soak;
  std::string pattern = (fs::temp_directory_path() / "colorbook-soak-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return soak.error = "cannot make a temporary folder", soak;
  const fs::path dir = pattern;
  if (!WriteEdition(dir / "edition.json")) {
    fs::remove_all(dir);
    return soak.error = "cannot read the built catalogue", soak;
  }
  std::ofstream(dir / "script.txt") << SoakScript(pictures);
  std::vector<std::string> argv = {COLORBOOK_BINARY_DIR "/colorbook",
                                   "--data-dir",
                                   (dir / "data").string(),
                                   "--config",
                                   (dir / "edition.json").string(),
                                   "--fixed-dt",
                                   "0.016667",
                                   "--seed",
                                   "1",
                                   "--script",
                                   (dir / "script.txt").string(),
                                   "--screenshot-dir",
                                   (dir / "shots").string(),
                                   "--exit-after-script",
                                   "--offline"};
  {
    harness::ChildProcess game;
    if (!game.Start(argv, dir / "output.txt")) {
      fs::remove_all(dir);
      return soak.error = "cannot start the game", soak;
    }
    while (!game.Poll()) {
      long rss = 0, hwm = 0;
      const bool alive = game.ReadStatus(rss, hwm);
      // A marker that has appeared: the picture before it is saved and left.
      const fs::path next = dir / "shots" / ("saved_" + std::to_string(soak.rssMb.size()) + ".png");
      std::error_code ec;
      if (alive && static_cast<int>(soak.rssMb.size()) < pictures && fs::exists(next, ec)) {
        soak.rssMb.push_back(rss / 1024.0);
        soak.highMb.push_back(hwm / 1024.0);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    soak.ok = game.exitedOk();
    soak.peakMb = game.peakRssKb() / 1024.0;
  }
  if (!soak.ok) {
    std::ifstream in(dir / "output.txt");
    std::stringstream text;
    text << in.rdbuf();
    soak.error = "the game failed: " + text.str().substr(0, 400);
  }
  fs::remove_all(dir);
  return soak;
}

Soak g_soak, g_gallery;

void BM_Soak_GalleryOnly(benchmark::State& state) {
  for (auto _ : state) {
    g_gallery = Run(0);
    if (!g_gallery.ok) state.SkipWithError(g_gallery.error.c_str());
    state.counters["peak_rss_MB"] = g_gallery.peakMb;
  }
}
BENCHMARK(BM_Soak_GalleryOnly)->Iterations(1)->Unit(benchmark::kSecond);

void BM_Soak_TwentyPicturesPaintedAndSaved(benchmark::State& state) {
  for (auto _ : state) {
    g_soak = Run(kPictures);
    if (!g_soak.ok) state.SkipWithError(g_soak.error.c_str());
    state.counters["peak_rss_MB"] = g_soak.peakMb;
  }
}
BENCHMARK(BM_Soak_TwentyPicturesPaintedAndSaved)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (g_soak.ok) {
    for (size_t i = 0; i < g_soak.rssMb.size(); ++i)
      std::printf("soak after picture %2zu: resident %.1f MB, peak so far %.1f MB\n", i + 1,
                  g_soak.rssMb[i], g_soak.highMb[i]);
    std::printf("soak peak: %.1f MB (goal under %.0f MB)\n", g_soak.peakMb, kGoalMb);
    std::printf("ratio soak peak / goal: %.3f\n", g_soak.peakMb / kGoalMb);
    if (g_soak.highMb.size() >= 5)
      std::printf("ratio peak after the last picture / peak after the fifth: %.3f\n",
                  g_soak.highMb.back() / g_soak.highMb[4]);
    if (g_gallery.ok && g_gallery.peakMb > 0)
      std::printf("ratio soak peak / gallery-only peak: %.3f\n", g_soak.peakMb / g_gallery.peakMb);
  }
  benchmark::Shutdown();
  return 0;
}
