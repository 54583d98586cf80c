// The GPU side of painting on a 1080 x 1920 canvas, each figure read as a ratio to a baseline
// measured in the same run (printed after the table):
//   bucket spans: the spans of a bucket fill of a region of about half the canvas (found once
//                 by the real area lock and fill, collected by a SpanBatch), drawn with the brush
//                 material as the bucket sets it up, into a canvas target, the GPU finish included;
//     baseline:   one quad over the whole canvas with the same material into the same target;
//   read-back:    the history snapshot's read of the whole canvas target, band by band into
//                 the one band buffer the snapshots reuse (no compression);
//     baseline:   memcpy of the canvas's bytes between two buffers.
// And, as plain times on a painted 1080 x 1600 canvas (the drawing area of a 1080 x 1920
// screen) and on noise (the worst case: nothing compresses), the painter's whole SaveHistory
// (read and compress every band) and Undo (decompress every band and write it into the canvas
// texture), with the compressed size as counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "bench/gl_context.h"
#include "bench/ratio_reporter.h"
#include "painter/canvas_snapshot.h"
#include "painter/painter_materials.h"
#include "painter/scanline_fill.h"
#include "painter/span_batch.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/immediate.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_target.h"

namespace {

using namespace engine;

constexpr int W = 1080, H = 1920;

// White ground, 7 px dark outlines: a big rounded blob (about half the canvas) containing a few
// outlined shapes, and a scattering of small shapes outside it.
const PixelTexture& LineArtTexture() {
  static const PixelTexture art = [] {
    PixelTexture t(W, H, "line art");
    t.Fill(Color8{255, 255, 255, 255});
    auto ring = [&](float cx, float cy, float rx, float ry) {
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
          const float dx = (x - cx) / rx, dy = (y - cy) / ry;
          const float d = std::sqrt(dx * dx + dy * dy);
          if (std::abs(d - 1) * std::min(rx, ry) < 3.5f) t.SetPixel(x, y, Color8{25, 25, 25, 255});
        }
    };
    ring(540, 960, 520, 760);  // the half-canvas region
    ring(400, 1200, 90, 120);
    ring(700, 700, 120, 80);
    ring(540, 1500, 60, 60);
    for (int i = 0; i < 6; ++i) ring(90 + i * 180, 80, 40, 40);
    t.Apply();
    return t;
  }();
  return art;
}

constexpr Vec2 kPress{540, 300};  // inside the half-canvas region

// The spans a bucket press at kPress paints: the area lock, then the fill over the whole canvas
// (a radius of W x H), collected as the painter collects them.
const SpanBatch& BucketSpans() {
  static const SpanBatch batch = [] {
    const PixelTexture& art = LineArtTexture();
    const LineArt lineArt{art.pixels().data(), W, H, 200};
    std::unique_ptr<bool[]> lock(new bool[W * H]());
    AreaLock().ClearArea(lineArt, lock.get(), static_cast<int>(kPress.x),
                         static_cast<int>(kPress.y));
    std::unique_ptr<bool[]> marks(new bool[W * H]());
    PaintData data;
    data.SetData(kPress, kPress, static_cast<float>(W * H), {float(W), float(H)});
    SpanBatch spans;
    spans.Begin(W, H);
    ScanlineFill().Fill(lineArt, data, marks.get(), lock.get(), &spans);
    return spans;
  }();
  return batch;
}

std::filesystem::path AssetDir() {
  return std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
}

// The canvas target and the brush material set up for a bucket fill (as Painter::PaintLine
// does for a press in fill mode).
struct BucketCanvas {
  RenderTarget target{W, H, "canvas"};
  std::shared_ptr<Material> brush = CreateBrushMaterial(AssetDir());
  const ColorF paint{0.9f, 0.3f, 0.2f, 1};

  BucketCanvas() {
    target.Clear(ColorF::White());
    if (!brush) return;
    brush->SetVector("_From", {kPress.x, kPress.y, 0, 0});
    brush->SetVector("_To", {kPress.x, kPress.y, 0, 0});
    brush->SetFloat("_Rad", static_cast<float>(W * H));
    brush->SetFloat("_Hardness", 10);
    brush->SetVector("_Size", {float(W), float(H), 0, 0});
    brush->SetTexture("_Outline", TextureRef(LineArtTexture()));
    brush->SetVector("_ControlColor", {paint.r, paint.g, paint.b, paint.a});
    brush->SetFloat("_AnimatedGlitter", 0);
    brush->SetFloat("_StrokeStart", 0);
    brush->SetBlendMode(BlendMode::Alpha);
  }
  bool Begin() {
    RenderTarget::SetActive(&target);
    Immediate::PushMatrix();
    Immediate::LoadPixelMatrix(0, W, 0, H);
    if (!brush || !brush->SetPass(0)) return false;
    Immediate::Color(paint);
    return true;
  }
  void End() {
    Immediate::PopMatrix();
    Material::ClearActivePass();
    RenderTarget::SetActive(nullptr);
  }
};

void BM_Baseline_FullCanvasQuad(benchmark::State& state) {
  if (!bench::EnsureGlContext()) return state.SkipWithError("no GL context");
  BucketCanvas canvas;
  if (!canvas.Begin()) return state.SkipWithError("no brush material");
  canvas.End();
  engine::Graphics::Finish();
  for (auto _ : state) {
    canvas.Begin();
    bench::DrawFullQuad(W, H);
    canvas.End();
    engine::Graphics::Finish();
  }
}
BENCHMARK(BM_Baseline_FullCanvasQuad)->Unit(benchmark::kMillisecond);

void BM_BucketSpans_HalfCanvas(benchmark::State& state) {
  if (!bench::EnsureGlContext()) return state.SkipWithError("no GL context");
  const SpanBatch& spans = BucketSpans();
  BucketCanvas canvas;
  if (!canvas.Begin()) return state.SkipWithError("no brush material");
  canvas.End();
  engine::Graphics::Finish();
  for (auto _ : state) {
    canvas.Begin();
    spans.Draw();
    canvas.End();
    engine::Graphics::Finish();
  }
  size_t pixels = 0;
  for (const Immediate::Span& s : spans.spans()) pixels += static_cast<size_t>(s.x1 - s.x0 + 1);
  state.counters["spans"] = static_cast<double>(spans.spans().size());
  state.counters["canvas_share"] = static_cast<double>(pixels) / (W * H);
}
BENCHMARK(BM_BucketSpans_HalfCanvas)->Unit(benchmark::kMillisecond);

// The same fill with an effect (an edition's effect fills): 1 a 64 x 64 pattern tile, 2
// animated glitter (its hash per pixel, written without blending).
void BM_EffectBucketSpans_HalfCanvas(benchmark::State& state) {
  if (!bench::EnsureGlContext()) return state.SkipWithError("no GL context");
  const SpanBatch& spans = BucketSpans();
  static PixelTexture tile = [] {
    PixelTexture t(64, 64, "tile");
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        t.SetPixel(x, y,
                   ((x / 8 + y / 8) % 2) ? Color8{250, 200, 40, 255} : Color8{60, 120, 230, 255});
    t.Apply();
    return t;
  }();
  BucketCanvas canvas;
  if (!canvas.brush) return state.SkipWithError("no brush material");
  const bool pattern = state.range(0) == 1;
  canvas.brush->SetFloat("_UsePattern", pattern ? 1.f : 0.f);
  canvas.brush->SetTexture("_PatternTex", TextureRef(tile));
  canvas.brush->SetFloat("_AnimatedGlitter", pattern ? 0.f : 1.f);
  canvas.brush->SetBlendMode(pattern ? BlendMode::Alpha : BlendMode::None);
  if (!canvas.Begin()) return state.SkipWithError("no brush material");
  canvas.End();
  engine::Graphics::Finish();
  for (auto _ : state) {
    canvas.Begin();
    spans.Draw();
    canvas.End();
    engine::Graphics::Finish();
  }
}
BENCHMARK(BM_EffectBucketSpans_HalfCanvas)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_Baseline_MemcpyCanvas(benchmark::State& state) {
  const size_t bytes = static_cast<size_t>(W) * H * 4;
  std::vector<uint8_t> from(bytes, 1), to(bytes, 0);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_Baseline_MemcpyCanvas)->Unit(benchmark::kMillisecond);

// The read-back half of the painter's SaveHistory: every band of the canvas target read into
// the reused band buffer, as CanvasSnapshot::Capture reads them.
void BM_ReadCanvas_Snapshot(benchmark::State& state) {
  if (!bench::EnsureGlContext()) return state.SkipWithError("no GL context");
  RenderTarget canvas(W, H, "canvas");
  Graphics::Blit(LineArtTexture(), canvas);
  const int rows = CanvasSnapshot::BandRows(W);
  PixelTexture band(W, rows, "band");
  auto readBand = [&](int y) {
    return canvas.ReadPixels({0, y, W, std::min(rows, H - y)}, band, 0, 0);
  };
  engine::Graphics::Finish();
  for (auto _ : state) {
    for (int y = 0; y < H; y += rows) readBand(y);
    benchmark::DoNotOptimize(band.pixels().data());
  }
  // Every band holds exactly its rows of the canvas.
  const std::span<const uint8_t> drawn = LineArtTexture().bytes();
  const size_t rowBytes = static_cast<size_t>(W) * 4;
  for (int y = 0; y < H; y += rows) {
    const size_t bytes = rowBytes * static_cast<size_t>(std::min(rows, H - y));
    if (!readBand(y) ||
        !std::equal(band.bytes().begin(), band.bytes().begin() + static_cast<ptrdiff_t>(bytes),
                    drawn.begin() + static_cast<ptrdiff_t>(rowBytes * y)))
      return state.SkipWithError("a band differs from the canvas");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(drawn.size()));
}
BENCHMARK(BM_ReadCanvas_Snapshot)->Unit(benchmark::kMillisecond);

constexpr int kHistoryW = 1080, kHistoryH = 1600;

// A coloured-in picture: white paper, flat fills, dark outlines with a grey rim, and a few
// soft-edged brush strokes (their gradients compress least). Or, for arg 1, noise.
PixelTexture HistoryPicture(bool noise) {
  PixelTexture t(kHistoryW, kHistoryH, noise ? "noise" : "painted");
  if (noise) {
    std::mt19937 random(3);
    for (uint8_t& b : t.bytes()) b = static_cast<uint8_t>(random());
    return t;
  }
  struct Shape {
    float cx, cy, rx, ry;
    Color8 fill;
  };
  const Shape shapes[] = {
      {540, 800, 500, 700, {250, 220, 120, 255}}, {400, 1050, 110, 140, {230, 60, 40, 255}},
      {700, 600, 140, 90, {40, 120, 230, 255}},   {540, 1350, 70, 70, {60, 180, 90, 255}},
      {250, 400, 90, 120, {200, 90, 200, 255}},
  };
  t.Fill(Color8{255, 255, 255, 255});
  for (int y = 0; y < kHistoryH; ++y)
    for (int x = 0; x < kHistoryW; ++x)
      for (const Shape& s : shapes) {
        const float dx = (x - s.cx) / s.rx, dy = (y - s.cy) / s.ry;
        const float edge = (std::sqrt(dx * dx + dy * dy) - 1) * std::min(s.rx, s.ry);
        if (edge < -4)
          t.SetPixel(x, y, s.fill);
        else if (edge < 3)
          t.SetPixel(x, y, Color8{25, 25, 25, 255});
        else if (edge < 4)
          t.SetPixel(x, y, Color8{128, 128, 128, 255});
      }
  // Soft strokes: the paint fades over the last 6 px of a 20 px radius.
  for (int i = 0; i < 12; ++i) {
    const float y0 = 200.f + 110 * i;
    for (int y = static_cast<int>(y0) - 20; y <= static_cast<int>(y0) + 20; ++y)
      for (int x = 150; x < 930; ++x) {
        const float d = std::abs(y - y0);
        const float a = std::clamp((20 - d) / 6, 0.f, 1.f);
        if (a <= 0) continue;
        const Color8 c = t.GetPixel(x, y);
        auto mix = [a](uint8_t from, uint8_t to) {
          return static_cast<uint8_t>(from + (to - from) * a + 0.5f);
        };
        t.SetPixel(x, y, Color8{mix(c.r, 60), mix(c.g, 90), mix(c.b, 220), 255});
      }
  }
  return t;
}

struct HistoryCanvas {
  PixelTexture picture;
  RenderTarget target{kHistoryW, kHistoryH, "canvas"};
  CanvasSnapshot::Buffers buffers;

  explicit HistoryCanvas(bool noise) : picture(HistoryPicture(noise)) {
    picture.SetFilterMode(FilterMode::Point);
    picture.Apply();
    Graphics::Blit(picture, target);
    engine::Graphics::Finish();
  }
  bool Holds() {
    PixelTexture read(kHistoryW, kHistoryH);
    target.ReadPixels({0, 0, kHistoryW, kHistoryH}, read, 0, 0);
    const std::span<const uint8_t> a = read.bytes(), b = picture.bytes();
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }
};

void CompressionCounters(benchmark::State& state, const CanvasSnapshot& s) {
  const double raw = static_cast<double>(kHistoryW) * kHistoryH * 4;
  state.counters["kept_MB"] = static_cast<double>(s.compressedBytes()) / 1e6;
  state.counters["raw_over_kept"] = raw / static_cast<double>(s.compressedBytes());
}

// Painter::SaveHistory once the history is full: a new snapshot of the canvas (every band read
// and compressed) and the oldest one freed.
void BM_SaveHistory(benchmark::State& state) {
  if (!bench::EnsureGlContext()) return state.SkipWithError("no GL context");
  HistoryCanvas canvas(state.range(0) == 1);
  auto snapshot = std::make_unique<CanvasSnapshot>("ImageHistory");
  for (auto _ : state) {
    auto next = std::make_unique<CanvasSnapshot>("ImageHistory");
    if (!next->Capture(canvas.target, canvas.buffers))
      return state.SkipWithError("the canvas could not be read");
    snapshot = std::move(next);
  }
  canvas.target.Clear(ColorF::Black());
  if (!snapshot->Restore(canvas.target, canvas.buffers) || !canvas.Holds())
    return state.SkipWithError("the snapshot does not restore the canvas");
  CompressionCounters(state, *snapshot);
  state.SetLabel(canvas.picture.name());
}
BENCHMARK(BM_SaveHistory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Painter::Undo: the newest snapshot written back into the canvas texture, the GPU finish included.
void BM_Undo(benchmark::State& state) {
  if (!bench::EnsureGlContext()) return state.SkipWithError("no GL context");
  HistoryCanvas canvas(state.range(0) == 1);
  CanvasSnapshot snapshot("ImageHistory");
  if (!snapshot.Capture(canvas.target, canvas.buffers))
    return state.SkipWithError("the canvas could not be read");
  canvas.target.Clear(ColorF::Black());
  engine::Graphics::Finish();
  for (auto _ : state) {
    if (!snapshot.Restore(canvas.target, canvas.buffers))
      return state.SkipWithError("the snapshot did not restore");
    engine::Graphics::Finish();
  }
  if (!canvas.Holds()) return state.SkipWithError("the canvas differs from the snapshot");
  CompressionCounters(state, snapshot);
  state.SetLabel(canvas.picture.name());
}
BENCHMARK(BM_Undo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  LineArtTexture();  // built before timing starts
  BucketSpans();
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("bucket spans / full-canvas quad", "BM_BucketSpans_HalfCanvas",
                      "BM_Baseline_FullCanvasQuad");
  reporter.PrintRatio("pattern fill / plain fill", "BM_EffectBucketSpans_HalfCanvas/1",
                      "BM_BucketSpans_HalfCanvas");
  reporter.PrintRatio("animated glitter fill / plain fill", "BM_EffectBucketSpans_HalfCanvas/2",
                      "BM_BucketSpans_HalfCanvas");
  reporter.PrintRatio("canvas read-back / memcpy", "BM_ReadCanvas_Snapshot",
                      "BM_Baseline_MemcpyCanvas");
  benchmark::Shutdown();
  return 0;
}
