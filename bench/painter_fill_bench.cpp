// The CPU side of painting on a 1080 x 1920 line-art canvas whose largest region is about half
// of it. The figures are read as ratios between benchmarks of the same run, printed after the
// table (medians with --benchmark_repetitions):
//   baseline: read every RGBA byte of the canvas once and write W x H bools once;
//   lock:     the area lock of the half-canvas region (a new all-false array, then the walk),
//             read against the baseline;
//   bucket:   the bucket fill of the same region (marks reset over the whole box, spans emitted),
//             read against the lock.
// The brush segment is read as nanoseconds per pixel of its box.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "painter/scanline_fill.h"

using engine::Color8;

namespace {
constexpr int W = 1080, H = 1920;

// White ground, 7 px dark outlines: a big rounded blob (about half the canvas) containing a few
// outlined shapes, and a scattering of small shapes outside it.
const std::vector<Color8>& Canvas() {
  static const std::vector<Color8> px = [] {
    std::vector<Color8> p(W * H, Color8{255, 255, 255});
    auto ring = [&](float cx, float cy, float rx, float ry) {
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
          const float dx = (x - cx) / rx, dy = (y - cy) / ry;
          const float d = std::sqrt(dx * dx + dy * dy);
          if (std::abs(d - 1) * std::min(rx, ry) < 3.5f) p[y * W + x] = {25, 25, 25};
        }
    };
    ring(540, 960, 520, 760);  // the half-canvas region
    ring(400, 1200, 90, 120);
    ring(700, 700, 120, 80);
    ring(540, 1500, 60, 60);
    for (int i = 0; i < 6; ++i) ring(90 + i * 180, 80, 40, 40);
    return p;
  }();
  return px;
}

const LineArt kArt{nullptr, W, H, 200};
LineArt Art() {
  LineArt a = kArt;
  a.Pixels = Canvas().data();
  return a;
}

struct CountingSink : SpanSink {
  size_t spans = 0;
  void DrawLine(float, float, float, float) override { ++spans; }
};

void BM_Baseline_ReadBytesWriteBools(benchmark::State& state) {
  const auto& px = Canvas();
  std::unique_ptr<bool[]> out(new bool[W * H]);
  for (auto _ : state) {
    // Every byte is read (folded 8 at a time, which the compiler vectorises), then every
    // bool written.
    const uint64_t* words = reinterpret_cast<const uint64_t*>(px.data());
    uint64_t sum = 0;
    for (size_t i = 0; i < px.size() / 2; ++i) sum ^= words[i];
    std::memset(out.get(), 1, W * H);
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(out.get());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Baseline_ReadBytesWriteBools)->Unit(benchmark::kMillisecond);

void BM_AreaLock_HalfCanvas(benchmark::State& state) {
  const LineArt art = Art();
  AreaLock lock;
  size_t locked = 0;
  // The painter keeps one buffer per picture and clears it at each press.
  std::unique_ptr<bool[]> region(new bool[W * H]);
  for (auto _ : state) {
    std::memset(region.get(), 0, W * H);
    lock.ClearArea(art, region.get(), 540, 300);
    benchmark::DoNotOptimize(region.get());
    if (locked == 0)
      for (int i = 0; i < W * H; ++i) locked += region[i];
  }
  state.counters["region_share"] = static_cast<double>(locked) / (W * H);
}
BENCHMARK(BM_AreaLock_HalfCanvas)->Unit(benchmark::kMillisecond);

void BM_BucketFill_HalfCanvas(benchmark::State& state) {
  const LineArt art = Art();
  std::unique_ptr<bool[]> region(new bool[W * H]());
  AreaLock().ClearArea(art, region.get(), 540, 300);
  std::unique_ptr<bool[]> marks(new bool[W * H]());
  ScanlineFill fill;
  CountingSink sink;
  for (auto _ : state) {
    sink.spans = 0;
    PaintData d;
    d.SetData({540, 300}, {540, 300}, static_cast<float>(W * H), {float(W), float(H)});
    fill.Fill(art, d, marks.get(), region.get(), &sink);
    benchmark::DoNotOptimize(sink.spans);
  }
  state.counters["spans"] = static_cast<double>(sink.spans);
}
BENCHMARK(BM_BucketFill_HalfCanvas)->Unit(benchmark::kMillisecond);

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
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("lock/baseline", "BM_AreaLock_HalfCanvas", "BM_Baseline_ReadBytesWriteBools");
  reporter.PrintRatio("bucket/lock", "BM_BucketFill_HalfCanvas", "BM_AreaLock_HalfCanvas");
  benchmark::Shutdown();
  return 0;
}
