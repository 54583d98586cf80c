// The CPU side of painting on a 1080 x 1920 line-art canvas whose largest region is about half
// of it. The figures are read as ratios between benchmarks of the same run, printed after the
// table (medians with --benchmark_repetitions):
//   baseline: read every RGBA byte of the canvas once and write W x H bools once;
//   lock:     the area lock of the half-canvas region (a new all-false array, then the walk),
//             read against the baseline;
//   bucket:   the bucket fill of the same region (marks reset over the whole box, spans emitted),
//             read against the lock;
//   busy:     the lock and the bucket fill of the paper around the busy picture's many small
//             soft-edged shapes, where the outline rim (drawn with the spans) is longest; the
//             bucket is read against the lock there too.
// The brush segment is read as nanoseconds per pixel of its box.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/fill_fixture.h"
#include "bench/ratio_reporter.h"
#include "painter/scanline_fill.h"

using engine::Color8;

namespace {
constexpr int W = bench::kFillWidth, H = bench::kFillHeight;
using bench::CountingSink;

const std::vector<Color8>& Canvas() {
  static const std::vector<Color8> px = bench::DrawFillCanvas();
  return px;
}

const std::vector<Color8>& BusyCanvas() {
  static const std::vector<Color8> px = bench::DrawBusyCanvas();
  return px;
}

const LineArt kArt{nullptr, W, H, 200};
// The line art as the painter hands it to the fills: with its outline planes, made once per
// picture when it is captured.
LineArt Art(const std::vector<Color8>& px = Canvas()) {
  LineArt a = kArt;
  a.Pixels = px.data();
  static std::map<const Color8*, std::unique_ptr<OutlinePlanes>> planes;
  auto& made = planes[px.data()];
  if (!made) {
    made = std::make_unique<OutlinePlanes>();
    made->Build(a);
  }
  a.planes = made.get();
  return a;
}

void BM_Baseline_ReadBytesWriteBools(benchmark::State& state) {
  bench::ReadBytesWriteBools(state, Canvas());
}
BENCHMARK(BM_Baseline_ReadBytesWriteBools)->Unit(benchmark::kMillisecond);

void BM_AreaLock_HalfCanvas(benchmark::State& state) {
  bench::RunHalfCanvasLock(state, Art());
}
BENCHMARK(BM_AreaLock_HalfCanvas)->Unit(benchmark::kMillisecond);

void BM_BucketFill_HalfCanvas(benchmark::State& state) {
  bench::RunHalfCanvasBucket(state, Art());
}
BENCHMARK(BM_BucketFill_HalfCanvas)->Unit(benchmark::kMillisecond);

void BM_AreaLock_Busy(benchmark::State& state) {
  bench::RunHalfCanvasLock(state, Art(BusyCanvas()));
}
BENCHMARK(BM_AreaLock_Busy)->Unit(benchmark::kMillisecond);

void BM_BucketFill_Busy(benchmark::State& state) {
  bench::RunHalfCanvasBucket(state, Art(BusyCanvas()));
}
BENCHMARK(BM_BucketFill_Busy)->Unit(benchmark::kMillisecond);

void BM_BrushSegment_Radius15(benchmark::State& state) {
  const LineArt art = Art();
  std::unique_ptr<bool[]> region(new bool[W * H]());
  AreaLock().ClearArea(art, region.get(), 540, 300);
  std::unique_ptr<bool[]> marks(new bool[W * H]());
  ScanlineFill fill;
  CountingSink sink;
  PaintData d;
  d.SetData({500, 300}, {520, 310}, 15, {float(W), float(H)});
  const double boxPixels = (d.endX - d.stX) * (d.endY - d.stY);
  for (auto _ : state) {
    fill.Fill(art, d, marks.get(), region.get(), &sink);
    benchmark::DoNotOptimize(sink.spans);
  }
  state.counters["ns_per_box_pixel"] =
      benchmark::Counter(boxPixels * state.iterations() * 1e-9,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BrushSegment_Radius15);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Canvas();  // drawn before timing starts
  BusyCanvas();
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("lock/baseline", "BM_AreaLock_HalfCanvas", "BM_Baseline_ReadBytesWriteBools");
  reporter.PrintRatio("bucket/lock", "BM_BucketFill_HalfCanvas", "BM_AreaLock_HalfCanvas");
  reporter.PrintRatio("busy lock/baseline", "BM_AreaLock_Busy", "BM_Baseline_ReadBytesWriteBools");
  reporter.PrintRatio("busy bucket/lock (goal <= 1.3)", "BM_BucketFill_Busy", "BM_AreaLock_Busy");
  benchmark::Shutdown();
  return 0;
}
