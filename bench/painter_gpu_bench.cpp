// The GPU side of painting on a 1080 x 1920 canvas, each figure read as a ratio to a baseline
// measured in the same run (printed after the table):
//   bucket spans: the spans of a bucket fill of a region of about half the canvas (found once
//                 by the real area lock and fill, collected by a SpanBatch), drawn with the brush
//                 material as the bucket sets it up, into a canvas target, glFinish included;
//     baseline:   one quad over the whole canvas with the same material into the same target;
//   read-back:    the history snapshot's read of the whole canvas target into a PixelTexture of
//                 the same size (the recycled buffer of a full history);
//     baseline:   memcpy of the canvas's bytes between two buffers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "bench/gl_context.h"
#include "bench/ratio_reporter.h"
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
    GL::PushMatrix();
    GL::LoadPixelMatrix(0, W, 0, H);
    if (!brush || !brush->SetPass(0)) return false;
    GL::Color(paint);
    return true;
  }
  void End() {
    GL::PopMatrix();
    Material::ClearActivePass();
    RenderTarget::SetActive(nullptr);
  }
};

void BM_Baseline_FullCanvasQuad(benchmark::State& state) {
  if (!bench::EnsureGlContext()) return state.SkipWithError("no GL context");
  BucketCanvas canvas;
  if (!canvas.Begin()) return state.SkipWithError("no brush material");
  canvas.End();
  glFinish();
  for (auto _ : state) {
    canvas.Begin();
    bench::DrawFullQuad(W, H);
    canvas.End();
    glFinish();
  }
}
BENCHMARK(BM_Baseline_FullCanvasQuad)->Unit(benchmark::kMillisecond);

void BM_BucketSpans_HalfCanvas(benchmark::State& state) {
  if (!bench::EnsureGlContext()) return state.SkipWithError("no GL context");
  const SpanBatch& spans = BucketSpans();
  BucketCanvas canvas;
  if (!canvas.Begin()) return state.SkipWithError("no brush material");
  canvas.End();
  glFinish();
  for (auto _ : state) {
    canvas.Begin();
    spans.Draw();
    canvas.End();
    glFinish();
  }
  size_t pixels = 0;
  for (const GL::Span& s : spans.spans()) pixels += static_cast<size_t>(s.x1 - s.x0 + 1);
  state.counters["spans"] = static_cast<double>(spans.spans().size());
  state.counters["canvas_share"] = static_cast<double>(pixels) / (W * H);
}
BENCHMARK(BM_BucketSpans_HalfCanvas)->Unit(benchmark::kMillisecond);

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

// What the painter's history does at each press once it is full: the oldest snapshot's buffer
// takes the whole canvas target (the steps of ReadCanvas in painter_history.cpp).
void BM_ReadCanvas_Snapshot(benchmark::State& state) {
  if (!bench::EnsureGlContext()) return state.SkipWithError("no GL context");
  RenderTarget canvas(W, H, "canvas");
  Graphics::Blit(LineArtTexture(), canvas);
  PixelTexture snapshot(W, H, "ImageHistory0");
  glFinish();
  for (auto _ : state) {
    RenderTarget::SetActive(&canvas);
    Graphics::ReadPixels({0, 0, snapshot.width(), snapshot.height()}, snapshot, 0, 0);
    snapshot.Apply();
    RenderTarget::SetActive(nullptr);
    benchmark::DoNotOptimize(snapshot.pixels().data());
  }
  const std::span<const uint8_t> read = snapshot.bytes(), drawn = LineArtTexture().bytes();
  if (!std::equal(read.begin(), read.end(), drawn.begin(), drawn.end()))
    state.SkipWithError("the snapshot differs from the canvas");
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(snapshot.bytes().size()));
}
BENCHMARK(BM_ReadCanvas_Snapshot)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  LineArtTexture();  // built before timing starts
  BucketSpans();
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("bucket spans / full-canvas quad", "BM_BucketSpans_HalfCanvas",
                      "BM_Baseline_FullCanvasQuad");
  reporter.PrintRatio("canvas read-back / memcpy", "BM_ReadCanvas_Snapshot",
                      "BM_Baseline_MemcpyCanvas");
  benchmark::Shutdown();
  return 0;
}
