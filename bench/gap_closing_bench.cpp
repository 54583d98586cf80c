// Closing small outline gaps costs the lock and the bucket fill nothing per press: both read
// the closed copy of the line art as they read the plain one. On a 1080 x 1920 canvas of 7 px
// outlines (a half-canvas blob holding a few shapes, small shapes outside it):
//   off: the picture drawn closed, read as drawn (CloseGaps 0);
//   on:  the same picture with a 3 px break in every outline, closed with CloseGaps 3.
// The regions are then the same, so the ratios on/off compare like with like. The closing
// itself runs once per opening of a picture; it is read against the baseline of
// painter_fill_bench (every RGBA byte read, W x H bools written).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/fill_fixture.h"
#include "bench/ratio_reporter.h"
#include "painter/gap_closing.h"
#include "painter/scanline_fill.h"

using engine::Color8;

namespace {
constexpr int W = bench::kFillWidth, H = bench::kFillHeight;
constexpr int kGap = 3;
using bench::CountingSink;

const std::vector<Color8>& Closed() {
  static const std::vector<Color8> px = bench::DrawFillCanvas();
  return px;
}
const std::vector<Color8>& Leaky() {
  static const std::vector<Color8> px = bench::DrawFillCanvas(kGap);
  return px;
}
const std::vector<Color8>& LeakyClosed() {
  static const std::vector<Color8> px = [] {
    std::vector<Color8> out;
    paint::CloseOutlineGaps(Leaky(), W, H, 200, kGap, out);
    return out;
  }();
  return px;
}

LineArt Art(const std::vector<Color8>& px) {
  return {px.data(), W, H, 200};
}

void BM_Baseline_ReadBytesWriteBools(benchmark::State& state) {
  bench::ReadBytesWriteBools(state, Closed());
}
BENCHMARK(BM_Baseline_ReadBytesWriteBools)->Unit(benchmark::kMillisecond);

void Lock(benchmark::State& state, const std::vector<Color8>& px) {
  bench::RunHalfCanvasLock(state, Art(px));
}

void Bucket(benchmark::State& state, const std::vector<Color8>& px) {
  bench::RunHalfCanvasBucket(state, Art(px));
}

void BM_AreaLock_GapsOff(benchmark::State& s) {
  Lock(s, Closed());
}
void BM_AreaLock_GapsOn(benchmark::State& s) {
  Lock(s, LeakyClosed());
}
void BM_BucketFill_GapsOff(benchmark::State& s) {
  Bucket(s, Closed());
}
void BM_BucketFill_GapsOn(benchmark::State& s) {
  Bucket(s, LeakyClosed());
}
BENCHMARK(BM_AreaLock_GapsOff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AreaLock_GapsOn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BucketFill_GapsOff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BucketFill_GapsOn)->Unit(benchmark::kMillisecond);

void BM_CloseGaps_OncePerPicture(benchmark::State& state) {
  std::vector<Color8> out;
  for (auto _ : state) {
    paint::CloseOutlineGaps(Leaky(), W, H, 200, kGap, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_CloseGaps_OncePerPicture)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  LeakyClosed();  // drawn and closed before timing starts
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("lock off/baseline", "BM_AreaLock_GapsOff",
                      "BM_Baseline_ReadBytesWriteBools");
  reporter.PrintRatio("lock on/baseline", "BM_AreaLock_GapsOn", "BM_Baseline_ReadBytesWriteBools");
  reporter.PrintRatio("lock on/off", "BM_AreaLock_GapsOn", "BM_AreaLock_GapsOff");
  reporter.PrintRatio("bucket on/off", "BM_BucketFill_GapsOn", "BM_BucketFill_GapsOff");
  reporter.PrintRatio("close once/baseline", "BM_CloseGaps_OncePerPicture",
                      "BM_Baseline_ReadBytesWriteBools");
  benchmark::Shutdown();
  return 0;
}
