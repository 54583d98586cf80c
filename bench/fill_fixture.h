// The fill benchmarks' shared pictures and pieces: a 1080 x 1920 canvas of 7 px dark outlines (a
// big rounded blob of about half the canvas holding a few shapes, small shapes outside it), a
// busy picture of many small soft-edged shapes, a sink that only counts, and the baseline every
// fill figure is read against.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "painter/scanline_fill.h"

namespace bench {

constexpr int kFillWidth = 1080, kFillHeight = 1920;

// The outlined picture; with breakWidth > 0, every outline has a notch that wide straight above
// its centre.
inline std::vector<engine::Color8> DrawFillCanvas(int breakWidth = 0) {
  constexpr int W = kFillWidth, H = kFillHeight;
  std::vector<engine::Color8> p(W * H, engine::Color8{255, 255, 255});
  auto ring = [&](float cx, float cy, float rx, float ry) {
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const float dx = (x - cx) / rx, dy = (y - cy) / ry;
        const float d = std::sqrt(dx * dx + dy * dy);
        if (breakWidth > 0 && std::abs(x - cx) * 2 < breakWidth && y > cy) continue;
        if (std::abs(d - 1) * std::min(rx, ry) < 3.5f) p[y * W + x] = {25, 25, 25};
      }
  };
  ring(540, 960, 520, 760);  // the half-canvas region
  ring(400, 1200, 90, 120);
  ring(700, 700, 120, 80);
  ring(540, 1500, 60, 60);
  for (int i = 0; i < 6; ++i) ring(90 + i * 180, 80, 40, 40);
  return p;
}

// The busy picture: 15 x 24 small rings with anti-aliased edges (a 3 px dark core fading to
// paper over 2 px each side, so every edge has pale pixels for the rim to pass through), each
// holding a dot, on one paper background that a bucket tap at (540, 300) fills.
inline std::vector<engine::Color8> DrawBusyCanvas() {
  constexpr int W = kFillWidth, H = kFillHeight;
  std::vector<engine::Color8> p(W * H, engine::Color8{255, 255, 255});
  auto darken = [&](int x, int y, float ink) {
    const uint8_t v = static_cast<uint8_t>(255 - std::clamp(ink, 0.f, 1.f) * 230);
    engine::Color8& c = p[y * W + x];
    if (v < c.r) c = {v, v, v};
  };
  auto softRing = [&](float cx, float cy, float r) {
    for (int y = std::max(0, int(cy - r - 5)); y < std::min(H, int(cy + r + 6)); ++y)
      for (int x = std::max(0, int(cx - r - 5)); x < std::min(W, int(cx + r + 6)); ++x) {
        const float d = std::abs(std::hypot(x - cx, y - cy) - r);
        darken(x, y, d <= 1.5f ? 1 : (3.5f - d) / 2);
      }
  };
  for (int j = 0; j < 24; ++j)
    for (int i = 0; i < 15; ++i) {
      const float cx = 36 + i * 72.f, cy = 40 + j * 80.f;
      if (std::abs(cx - 540) < 60 && std::abs(cy - 300) < 60) continue;  // the tap's paper
      softRing(cx, cy, 18 + (i * 7 + j * 3) % 11);
      softRing(cx, cy, 4);
    }
  return p;
}

struct CountingSink : SpanSink {
  size_t spans = 0, rims = 0;
  void DrawLine(float, float, float, float) override { ++spans; }
  void DrawRim(int, int, int) override { ++rims; }
};

// Reads every RGBA byte of the canvas once (folded 8 at a time, which the compiler vectorises)
// and writes W x H bools once.
inline void ReadBytesWriteBools(benchmark::State& state, const std::vector<engine::Color8>& px) {
  std::unique_ptr<bool[]> out(new bool[px.size()]);
  for (auto _ : state) {
    const uint64_t* words = reinterpret_cast<const uint64_t*>(px.data());
    uint64_t sum = 0;
    for (size_t i = 0; i < px.size() / 2; ++i) sum ^= words[i];
    std::memset(out.get(), 1, px.size());
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(out.get());
    benchmark::ClobberMemory();
  }
}

// The area lock of the region tapped at (540, 300) (half the plain canvas), its buffer cleared
// before each run as the painter clears its one buffer per picture at each press.
inline void RunHalfCanvasLock(benchmark::State& state, const LineArt& art) {
  constexpr int W = kFillWidth, H = kFillHeight;
  AreaLock lock;
  std::unique_ptr<bool[]> region(new bool[W * H]);
  size_t locked = 0;
  for (auto _ : state) {
    std::memset(region.get(), 0, W * H);
    lock.ClearArea(art, region.get(), 540, 300);
    benchmark::DoNotOptimize(region.get());
    if (locked == 0)
      for (int i = 0; i < W * H; ++i) locked += region[i];
  }
  state.counters["region_share"] = static_cast<double>(locked) / (W * H);
}

// A bucket fill of the same region, its lock made once, counting the spans and rim runs drawn.
inline void RunHalfCanvasBucket(benchmark::State& state, const LineArt& art) {
  constexpr int W = kFillWidth, H = kFillHeight;
  std::unique_ptr<bool[]> region(new bool[W * H]());
  AreaLock().ClearArea(art, region.get(), 540, 300);
  std::unique_ptr<bool[]> marks(new bool[W * H]());
  ScanlineFill fill;
  CountingSink sink;
  for (auto _ : state) {
    sink.spans = sink.rims = 0;
    PaintData d;
    d.SetData({540, 300}, {540, 300}, static_cast<float>(W * H), {float(W), float(H)});
    fill.Fill(art, d, marks.get(), region.get(), &sink);
    benchmark::DoNotOptimize(sink.spans);
  }
  state.counters["spans"] = static_cast<double>(sink.spans);
  state.counters["rim_runs"] = static_cast<double>(sink.rims);
}

}  // namespace bench
