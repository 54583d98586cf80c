// Brush painting cost on the GPU: N thousand one-pixel-high spans in one batched draw, against
// the baseline of one quad over the whole 1080 x 1920 canvas, both into a render target with
// Graphics::Finish inside the timing. The ratio says how many spans cost one full-canvas pass.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/gl_context.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/immediate.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_target.h"

namespace {

using namespace engine;

constexpr int kW = 1080, kH = 1920;

struct Canvas {
  RenderTarget target{kW, kH, "bench"};
  Material paint;
  Canvas() {
    paint.SetBlendMode(BlendMode::Alpha);
    target.Clear(ColorF::White());
  }
  void Begin() {
    RenderTarget::SetActive(&target);
    Immediate::PushMatrix();
    Immediate::LoadPixelMatrix(0, kW, 0, kH);
    paint.SetPass(0);
    Immediate::Color(ColorF(1, 0, 0, 0.5f));
  }
  void End() {
    Immediate::PopMatrix();
    RenderTarget::SetActive(nullptr);
  }
};

// Spans as a brush box produces them: rows of a 200-pixel-wide region, row after row.
std::vector<Immediate::Span> BrushSpans(int count) {
  std::vector<Immediate::Span> spans;
  spans.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    int y = (i * 7) % kH;
    int x0 = (i * 13) % (kW - 200);
    spans.push_back({y, x0, x0 + 199});
  }
  return spans;
}

void BM_FullCanvasQuad(benchmark::State& state) {
  if (!bench::EnsureGlContext()) return state.SkipWithError("no GL context");
  Canvas canvas;
  for (auto _ : state) {
    canvas.Begin();
    bench::DrawFullQuad(kW, kH);
    canvas.End();
    engine::Graphics::Finish();
  }
}
BENCHMARK(BM_FullCanvasQuad)->Unit(benchmark::kMillisecond);

void BM_BatchedSpans(benchmark::State& state) {
  if (!bench::EnsureGlContext()) return state.SkipWithError("no GL context");
  Canvas canvas;
  std::vector<Immediate::Span> spans = BrushSpans(static_cast<int>(state.range(0)) * 1000);
  for (auto _ : state) {
    canvas.Begin();
    Immediate::DrawSpans(spans);
    canvas.End();
    engine::Graphics::Finish();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(spans.size()));
}
BENCHMARK(BM_BatchedSpans)->Arg(1)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
