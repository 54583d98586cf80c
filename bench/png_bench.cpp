// PNG encoding of a painted 1080 x 1920 picture: our settings against libpng's defaults (the
// baseline), both measured in this run, then decoding each file and Base64 of the stored text.
// Prints the ratios ours / baseline for time and file size after the table.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/core/pixel_texture.h"
#include "platform/store/base64.h"
#include "platform/store/png_codec.h"

using namespace engine;

namespace {
constexpr int kWidth = 1080, kHeight = 1920;

// Line art of cells (nearest of scattered seeds) with dark outlines where two cells meet; cells
// painted in flat palette colours or left white. With `shaded`, a quarter of the cells also get
// a soft gradient, as a wide soft brush leaves.
PixelTexture MakePicture(bool shaded) {
  struct Seed {
    float x, y;
    Color8 paint;
    bool shaded;
  };
  const Color8 palette[] = {{230, 57, 70}, {244, 162, 97}, {233, 196, 106}, {42, 157, 143},
                            {38, 70, 83},  {131, 56, 236}, {58, 134, 255},  {255, 0, 110},
                            {251, 86, 7},  {6, 214, 160},  {255, 255, 255}, {255, 255, 255}};
  std::vector<Seed> seeds;
  uint32_t state = 12345;
  // The high bits of a linear congruential step; its low bits repeat with a short period.
  auto next = [&] { return (state = state * 1664525u + 1013904223u) >> 8; };
  for (int i = 0; i < 60; ++i) {
    float x = static_cast<float>(next() % kWidth), y = static_cast<float>(next() % kHeight);
    seeds.push_back({x, y, palette[next() % 12], next() % 4 == 0});
  }
  PixelTexture t(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      float best = 1e30f, second = 1e30f;
      const Seed* nearest = &seeds[0];
      for (const Seed& s : seeds) {
        float d = std::hypot(s.x - x, s.y - y);
        if (d < best) {
          second = best;
          best = d;
          nearest = &s;
        } else if (d < second) {
          second = d;
        }
      }
      // Distance to the cell border, roughly; outlines are 4 px with a soft edge.
      float edge = (second - best) * 0.5f;
      ColorF c = nearest->paint.ToColorF();
      if (shaded && nearest->shaded)
        c = ColorF::Lerp(c, ColorF::White(), std::min(best / 400.f, 0.6f));
      float ink = std::clamp(3.f - edge, 0.f, 1.f);
      t.SetPixel(x, y, ColorF::Lerp(c, ColorF::Black(), ink));
    }
  }
  return t;
}

// Benchmark argument 0: flat paint, 1: with shaded cells.
const PixelTexture& Picture(int64_t shaded) {
  static const PixelTexture pictures[] = {MakePicture(false), MakePicture(true)};
  return pictures[shaded ? 1 : 0];
}

const std::vector<uint8_t>& File(bool ours, int64_t shaded) {
  static const std::vector<uint8_t> files[2][2] = {
      {EncodePng(Picture(0), PngOptions::LibpngDefaults()), EncodePng(Picture(0))},
      {EncodePng(Picture(1), PngOptions::LibpngDefaults()), EncodePng(Picture(1))}};
  return files[shaded ? 1 : 0][ours ? 1 : 0];
}

void Encode(benchmark::State& state, PngOptions options) {
  const PixelTexture& picture = Picture(state.range(0));
  size_t size = 0;
  for (auto _ : state) {
    std::vector<uint8_t> png = EncodePng(picture, options);
    size = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["file_bytes"] = static_cast<double>(size);
  state.SetBytesProcessed(state.iterations() * picture.bytes().size());
}

void Decode(benchmark::State& state, bool ours) {
  const std::vector<uint8_t>& png = File(ours, state.range(0));
  for (auto _ : state) {
    PngDecodeResult result = DecodePng(png);
    if (!result.ok()) state.SkipWithError(result.error.c_str());
    benchmark::DoNotOptimize(result.texture->bytes().data());
  }
  state.counters["file_bytes"] = static_cast<double>(png.size());
}

void BM_EncodeOurs(benchmark::State& state) {
  Encode(state, PngOptions::Ours());
}
void BM_EncodeLibpngDefaults(benchmark::State& state) {
  Encode(state, PngOptions::LibpngDefaults());
}
// Other points considered for our settings: a row filter, or one zlib level up.
void BM_EncodeLevel1Up(benchmark::State& state) {
  Encode(state, {1, PngRowFilter::Up});
}
void BM_EncodeLevel2None(benchmark::State& state) {
  Encode(state, {2, PngRowFilter::None});
}
void BM_DecodeOurs(benchmark::State& state) {
  Decode(state, true);
}
void BM_DecodeLibpngDefaults(benchmark::State& state) {
  Decode(state, false);
}

void BM_Base64EncodeStoredPicture(benchmark::State& state) {
  const std::vector<uint8_t>& png = File(true, 1);
  for (auto _ : state) benchmark::DoNotOptimize(Base64Encode(png).data());
  state.SetBytesProcessed(state.iterations() * png.size());
}
void BM_Base64DecodeStoredPicture(benchmark::State& state) {
  const std::string text = Base64Encode(File(true, 1));
  for (auto _ : state) benchmark::DoNotOptimize(Base64Decode(text)->data());
  state.SetBytesProcessed(state.iterations() * text.size());
}

BENCHMARK(BM_EncodeOurs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeLibpngDefaults)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeLevel1Up)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeLevel2None)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeOurs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeLibpngDefaults)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Base64EncodeStoredPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Base64DecodeStoredPicture)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration so the ratios can be printed after the table; with
// --benchmark_repetitions the median stands for the benchmark.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Iteration || median)
        seconds[run.run_name.str()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> seconds;
};

void PrintRatio(const RatioReporter& r, const char* what, const std::string& ours,
                const std::string& baseline) {
  auto o = r.seconds.find(ours), b = r.seconds.find(baseline);
  if (o == r.seconds.end() || b == r.seconds.end() || b->second <= 0) return;
  std::printf("ratio %s ours/baseline: %.3f\n", what, o->second / b->second);
}
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Picture(0);  // built before timing starts
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* arg : {"0", "1"}) {
    const std::string suffix = std::string("/") + arg;
    const int64_t shaded = arg[0] == '1';
    std::printf("%s picture:\n", shaded ? "shaded" : "flat");
    PrintRatio(reporter, "encode time", "BM_EncodeOurs" + suffix,
               "BM_EncodeLibpngDefaults" + suffix);
    PrintRatio(reporter, "decode time", "BM_DecodeOurs" + suffix,
               "BM_DecodeLibpngDefaults" + suffix);
    const size_t ours = File(true, shaded).size(), baseline = File(false, shaded).size();
    std::printf("ratio file size ours/baseline: %.3f (%zu / %zu bytes)\n",
                static_cast<double>(ours) / static_cast<double>(baseline), ours, baseline);
  }
  benchmark::Shutdown();
  return 0;
}
