// PNG encoding of painted pictures: our settings against libpng's defaults (the baseline), both
// measured in this run, then decoding each file and Base64 of the stored text. Prints the ratios
// ours / baseline for time and file size after the table.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "platform/core/pixel_texture.h"
#include "platform/imaging/svg_raster.h"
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

// A portrait phone's drawing area, where the painting screen rasterises its line art.
constexpr int kCanvasWidth = 1080, kCanvasHeight = 1580;

// The cat's line art from the built assets (at the painter's drawing-area size), every closed
// region but the background bucket-filled with a palette colour and the anti-aliased outlines
// darkening the paint over them, as the canvas shows it. Empty when the assets are not built.
PixelTexture PaintLineArt() {
  std::vector<std::filesystem::path> candidates;
  if (const char* dir = std::getenv("COLORBOOK_ASSETS")) candidates.emplace_back(dir);
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) candidates.push_back(exe.parent_path().parent_path() / "assets");
  std::optional<PixelTexture> art;
  for (const std::filesystem::path& dir : candidates) {
    engine::SvgRasterResult drawn = engine::RasterizeSvgFileFitted(
        dir / "pictures" / "cat.svg", kCanvasWidth, kCanvasHeight, {255, 255, 255, 255});
    if (drawn.ok()) {
      art = std::move(drawn.texture);
      break;
    }
  }
  if (!art) return {};

  const Color8 palette[] = {{230, 57, 70}, {244, 162, 97}, {233, 196, 106}, {42, 157, 143},
                            {38, 70, 83},  {131, 56, 236}, {58, 134, 255},  {255, 0, 110},
                            {251, 86, 7},  {6, 214, 160}};
  const int w = art->width(), h = art->height();
  const std::span<const Color8> ink = art->pixels();
  // Regions of light pixels, 4-connected; the first one found (from a corner) is the background.
  std::vector<int> region(ink.size(), -1);
  std::vector<int> stack;
  int regions = 0;
  for (size_t start = 0; start < ink.size(); ++start) {
    if (region[start] >= 0 || ink[start].r < 128) continue;
    region[start] = regions;
    stack.push_back(static_cast<int>(start));
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      const int x = i % w, y = i / w;
      for (int n :
           {x > 0 ? i - 1 : -1, x + 1 < w ? i + 1 : -1, y > 0 ? i - w : -1, y + 1 < h ? i + w : -1})
        if (n >= 0 && region[n] < 0 && ink[n].r >= 128) {
          region[n] = regions;
          stack.push_back(n);
        }
    }
    ++regions;
  }
  PixelTexture t(w, h);
  for (size_t i = 0; i < ink.size(); ++i) {
    const Color8 paint = region[i] > 0 ? palette[region[i] % 10] : Color8{255, 255, 255};
    t.pixels()[i] = Color8(static_cast<uint8_t>(paint.r * ink[i].r / 255),
                           static_cast<uint8_t>(paint.g * ink[i].g / 255),
                           static_cast<uint8_t>(paint.b * ink[i].b / 255), 255);
  }
  return t;
}

// Benchmark argument 0: flat paint, 1: with shaded cells, 2: the painted line art.
constexpr const char* kPictureNames[] = {"flat", "shaded", "line-art"};

const PixelTexture& Picture(int64_t which) {
  static const PixelTexture pictures[] = {MakePicture(false), MakePicture(true), PaintLineArt()};
  return pictures[which];
}

const std::vector<uint8_t>& File(bool ours, int64_t which) {
  static const std::vector<uint8_t> files[3][2] = {
      {EncodePng(Picture(0), PngOptions::LibpngDefaults()), EncodePng(Picture(0))},
      {EncodePng(Picture(1), PngOptions::LibpngDefaults()), EncodePng(Picture(1))},
      {EncodePng(Picture(2), PngOptions::LibpngDefaults()), EncodePng(Picture(2))}};
  return files[which][ours ? 1 : 0];
}

constexpr const char* kNoLineArt = "line art not found: build the assets or set COLORBOOK_ASSETS";

void Encode(benchmark::State& state, PngOptions options) {
  const PixelTexture& picture = Picture(state.range(0));
  if (picture.empty()) return state.SkipWithError(kNoLineArt);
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
  if (png.empty()) return state.SkipWithError(kNoLineArt);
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
// libpng's writer at the points nearest ours: level 1 without filters is about as fast, but its
// files are 7 to 25 % larger than the baseline's; level 4 (lazy matching) is smaller than the
// baseline but takes 30 to 45 % of its time, and its files decode slower than ours.
void BM_EncodeLibpngLevel1None(benchmark::State& state) {
  Encode(state, {1, PngRowFilter::None});
}
void BM_EncodeLibpngLevel4None(benchmark::State& state) {
  Encode(state, {4, PngRowFilter::None});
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

BENCHMARK(BM_EncodeOurs)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeLibpngDefaults)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeLibpngLevel1None)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeLibpngLevel4None)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeOurs)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeLibpngDefaults)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Base64EncodeStoredPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Base64DecodeStoredPicture)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Picture(0);  // built before timing starts
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (int64_t which = 0; which < 3; ++which) {
    const std::string suffix = std::string("/") + std::to_string(which);
    if (Picture(which).empty()) {
      std::printf("%s picture: %s\n", kPictureNames[which], kNoLineArt);
      continue;
    }
    std::printf("%s picture (%d x %d):\n", kPictureNames[which], Picture(which).width(),
                Picture(which).height());
    reporter.PrintRatio("encode time ours/baseline", "BM_EncodeOurs" + suffix,
                        "BM_EncodeLibpngDefaults" + suffix);
    reporter.PrintRatio("decode time ours/baseline", "BM_DecodeOurs" + suffix,
                        "BM_DecodeLibpngDefaults" + suffix);
    const size_t ours = File(true, which).size(), baseline = File(false, which).size();
    std::printf("ratio file size ours/baseline: %.3f (%zu / %zu bytes)\n",
                static_cast<double>(ours) / static_cast<double>(baseline), ours, baseline);
  }
  benchmark::Shutdown();
  return 0;
}
