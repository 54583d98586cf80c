// Making a colouring page from a 12-megapixel photo (4000 x 3000: the cat fixture scaled up,
// with a sensor-like grain so that the smoothing has texture to remove) for a 1080 x 1920
// phone page, on one core; and from a busy one (a disc on large checks, with grain) that is
// simplified twice before it can be coloured, the most a page costs in practice. The baseline reads
// every pixel of the same photo once and sums its greys: the least any page maker must do.
// Counters: the peak memory the page took beyond what the process held before (VmHWM after reset,
// less VmRSS before; Linux), and the regions.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "imaging/photo_page.h"
#include "platform/store/png_codec.h"

using engine::Color8;
using engine::PixelTexture;

namespace {
constexpr int kPhotoW = 4000, kPhotoH = 3000;
const photo_page::PageSize kPage{1080, 1920, 60};

const PixelTexture& Photo() {
  static const PixelTexture photo = [] {
    std::ifstream in(COLORBOOK_SOURCE_DIR "/tests/fixtures/photos/cat.png", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    auto decoded = engine::DecodePng(bytes);
    PixelTexture big(kPhotoW, kPhotoH);
    if (!decoded.texture) return big;
    const PixelTexture& small = *decoded.texture;
    uint32_t grain = 12345;
    auto px = big.pixels();
    for (int y = 0; y < kPhotoH; ++y)
      for (int x = 0; x < kPhotoW; ++x) {
        Color8 c = small.GetPixel(x * small.width() / kPhotoW, y * small.height() / kPhotoH);
        grain = grain * 1664525u + 1013904223u;
        const int n = static_cast<int>(grain >> 28) - 8;  // -8 .. 7
        auto add = [n](uint8_t v) { return static_cast<uint8_t>(std::clamp(v + n, 0, 255)); };
        px[static_cast<size_t>(y) * kPhotoW + x] = Color8{add(c.r), add(c.g), add(c.b), 255};
      }
    return big;
  }();
  return photo;
}

const PixelTexture& BusyPhoto() {
  static const PixelTexture photo = [] {
    PixelTexture big(kPhotoW, kPhotoH);
    uint32_t grain = 54321;
    auto px = big.pixels();
    for (int y = 0; y < kPhotoH; ++y)
      for (int x = 0; x < kPhotoW; ++x) {
        const bool disc = std::hypot(x - 2000.0f, y - 1500.0f) < 1000;
        const float check = (x / 400 + y / 400) % 2 ? 30.0f : 0.0f;
        grain = grain * 1664525u + 1013904223u;
        const float v = (disc ? 90.0f : 200.0f) + check + 30 * std::sin(x * 0.003f) +
                        static_cast<float>(grain >> 28) - 8;
        const auto g = static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
        px[static_cast<size_t>(y) * kPhotoW + x] = Color8{g, g, g, 255};
      }
    return big;
  }();
  return photo;
}

// A /proc/self/status field in kB, or -1.
long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  return -1;
}

void BM_Baseline_ReadEveryPhotoPixel(benchmark::State& state) {
  for (auto _ : state) {
    uint64_t sum = 0;
    for (Color8 c : Photo().pixels()) sum += c.r * 77u + c.g * 150u + c.b * 29u;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_Baseline_ReadEveryPhotoPixel)->Unit(benchmark::kMillisecond);

void RunPage(benchmark::State& state, const PixelTexture& photo) {
  // Peak memory of one page, measured once before timing.
  std::ofstream("/proc/self/clear_refs") << "5";
  const long before = StatusKb("VmRSS:");
  photo_page::Result made = photo_page::MakePage(photo, kPage);
  const long peak = StatusKb("VmHWM:");
  if (!made.error.empty()) {
    state.SkipWithError(made.error.c_str());
    return;
  }
  for (auto _ : state) {
    made = photo_page::MakePage(photo, kPage);
    benchmark::DoNotOptimize(made.page.pixels().data());
  }
  state.counters["peak_MB"] = before >= 0 && peak >= 0 ? (peak - before) / 1024.0 : -1;
  state.counters["regions"] = made.regions;
  state.counters["simplified"] = made.simplified;
}

void BM_PhotoPage_12Megapixels(benchmark::State& state) {
  RunPage(state, Photo());
}
BENCHMARK(BM_PhotoPage_12Megapixels)->Unit(benchmark::kMillisecond);

void BM_PhotoPage_12MegapixelsBusy(benchmark::State& state) {
  RunPage(state, BusyPhoto());
}
BENCHMARK(BM_PhotoPage_12MegapixelsBusy)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Photo();  // made before timing starts
  BusyPhoto();
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("page/read every pixel", "BM_PhotoPage_12Megapixels",
                      "BM_Baseline_ReadEveryPhotoPixel");
  reporter.PrintRatio("busy page/read every pixel", "BM_PhotoPage_12MegapixelsBusy",
                      "BM_Baseline_ReadEveryPhotoPixel");
  benchmark::Shutdown();
  return 0;
}
