// Texture scaling of a 1080 x 1920 picture down to 540 x 960 and up to 2160 x 3840: Bilinear on
// every processor against the same worker on one thread, and against stb_image_resize's
// triangle (bilinear) filter and its default filters on the same sizes, all in this run.
// Prints the speed-up over one thread (with the processor count) and the time ratios vs stb.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>
#pragma GCC diagnostic pop

#include "bench/ratio_reporter.h"
#include "imaging/texture_scale.h"

using engine::Color8;
using engine::PixelTexture;

namespace {
constexpr int kWidth = 1080, kHeight = 1920;
struct Size {
  int w, h;
};
constexpr Size kTargets[] = {{540, 960}, {2160, 3840}};
const char* const kTargetNames[] = {"down to 540x960", "up to 2160x3840"};

// Soft gradients with hard-edged stripes, so neither filter meets flat colour only.
const PixelTexture& Picture() {
  static const PixelTexture picture = [] {
    PixelTexture t(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        t.SetPixel(x, y,
                   Color8(x * 255 / kWidth, y * 255 / kHeight, ((x / 24 + y / 24) % 2) * 255,
                          255 - (x + y) % 64));
    return t;
  }();
  return picture;
}

// Arguments: the target (0 down, 1 up) and the processor count (0: all of them).
void BM_Bilinear(benchmark::State& state) {
  const Size to = kTargets[state.range(0)];
  const int processors =
      state.range(1) > 0 ? static_cast<int>(state.range(1)) : TextureScale::ProcessorCount();
  for (auto _ : state) {
    state.PauseTiming();
    PixelTexture t = Picture();
    state.ResumeTiming();
    TextureScale::Bilinear(t, to.w, to.h, processors);
    benchmark::DoNotOptimize(t.pixels().data());
    state.PauseTiming();
    t = PixelTexture();  // the old picture's memory goes back outside the timing
    state.ResumeTiming();
  }
}

void Stb(benchmark::State& state, stbir_filter filter) {
  const Size to = kTargets[state.range(0)];
  std::vector<Color8> out(static_cast<size_t>(to.w) * to.h);
  const auto* in = reinterpret_cast<const unsigned char*>(Picture().pixels().data());
  for (auto _ : state) {
    // Four plain channels (no alpha weighting), clamped edges: what Bilinear computes.
    stbir_resize_uint8_generic(in, kWidth, kHeight, 0, reinterpret_cast<unsigned char*>(out.data()),
                               to.w, to.h, 0, 4, STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP,
                               filter, STBIR_COLORSPACE_LINEAR, nullptr);
    benchmark::DoNotOptimize(out.data());
  }
}

void BM_StbTriangle(benchmark::State& state) {
  Stb(state, STBIR_FILTER_TRIANGLE);
}
void BM_StbDefault(benchmark::State& state) {
  Stb(state, STBIR_FILTER_DEFAULT);
}

BENCHMARK(BM_Bilinear)
    ->ArgsProduct({{0, 1}, {1, 4, 8, 0}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StbTriangle)->DenseRange(0, 1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StbDefault)->DenseRange(0, 1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Picture();  // built before timing starts
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("processors: %d\n", TextureScale::ProcessorCount());
  for (int i = 0; i < 2; ++i) {
    const std::string target = std::string("/").append(std::to_string(i));
    auto ours = [&](int processors) {
      return "BM_Bilinear" + target + "/" + std::to_string(processors) + "/real_time";
    };
    const std::string stb = "BM_StbTriangle" + target + "/real_time";
    std::printf("%s:\n", kTargetNames[i]);
    reporter.PrintRatio("time one thread/all cores (the speed-up)", ours(1), ours(0));
    reporter.PrintRatio("time one thread/8 threads", ours(1), ours(8));
    reporter.PrintRatio("time one thread/4 threads", ours(1), ours(4));
    reporter.PrintRatio("time all cores/stb triangle", ours(0), stb);
    reporter.PrintRatio("time one thread/stb triangle", ours(1), stb);
    reporter.PrintRatio("time all cores/stb default filter", ours(0),
                        "BM_StbDefault" + target + "/real_time");
  }
  benchmark::Shutdown();
  return 0;
}
