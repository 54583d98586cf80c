// The painting screen's canvas drawn onto a 1080 x 1920 screen: the 1080 x 1600 canvas (the
// drawing area of that screen) as the quad shows it, each figure a ratio to a baseline measured
// in the same run (printed after the table):
//   plain:    the plain path, used while nothing on the canvas animates;
//   glitter:  the canvas shader, used while animated glitter is on the canvas;
//   baseline: a plain texture copy of the canvas (the engine's full-target copy pass into a
//             target of the canvas's size).
// Every iteration ends with glFinish, so the GPU's work is counted. The goal: plain at most
// 1.2 times the copy.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/gl_context.h"
#include "bench/ratio_reporter.h"
#include "painter/painter_materials.h"
#include "platform/core/pixel_texture.h"
#include "platform/gfx/gpu_texture.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/immediate.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_target.h"

namespace {

using namespace engine;

constexpr int kScreenW = 1080, kScreenH = 1920;
constexpr int W = 1080, H = 1600;  // the canvas
constexpr float kCanvasBottom = 200;

std::filesystem::path AssetDir() {
  return std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
}

// An opaque painted canvas: white ground, grey outlines every 40 pixels, a colour band.
struct Scene {
  RenderTarget canvas{W, H, "canvas"};
  RenderTarget screen{kScreenW, kScreenH, "screen"};
  RenderTarget copy{W, H, "copy"};
  PixelTexture lineArt{W, H, "line art"};

  Scene() {
    lineArt.Fill(Color8{255, 255, 255, 255});
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (x % 40 < 3 || y % 40 < 3)
          lineArt.SetPixel(x, y, Color8{30, 30, 30, 255});
        else if (y > H / 3 && y < H / 2)
          lineArt.SetPixel(x, y, Color8{230, 80, 60, 255});
    lineArt.Apply();
    Graphics::Blit(TextureRef(lineArt), canvas);
    screen.Clear(ColorF::White());
  }

  // The canvas quad over the drawing area of the screen, with the material's pass.
  void DrawQuad(Material& material) {
    RenderTarget::SetActive(&screen);
    Immediate::PushMatrix();
    Immediate::LoadPixelMatrix(0, kScreenW, 0, kScreenH);
    if (material.SetPass(0)) {
      Immediate::Begin(Immediate::Quads);
      Immediate::Color(ColorF::White());
      Immediate::TexCoord({0, 0});
      Immediate::Vertex3(0, kCanvasBottom, 0);
      Immediate::TexCoord({0, 1});
      Immediate::Vertex3(0, kCanvasBottom + H, 0);
      Immediate::TexCoord({1, 1});
      Immediate::Vertex3(W, kCanvasBottom + H, 0);
      Immediate::TexCoord({1, 0});
      Immediate::Vertex3(W, kCanvasBottom, 0);
      Immediate::End();
    }
    Immediate::PopMatrix();
    Material::ClearActivePass();
    RenderTarget::SetActive(nullptr);
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void BM_Baseline_CopyCanvas(benchmark::State& state) {
  if (!bench::EnsureGlContext()) return state.SkipWithError("no GL context");
  Scene& s = TheScene();
  Graphics::Finish();
  for (auto _ : state) {
    Graphics::Blit(TextureRef(&s.canvas), s.copy);
    Graphics::Finish();
  }
}
BENCHMARK(BM_Baseline_CopyCanvas)->Unit(benchmark::kMillisecond);

void BM_CanvasDraw_Plain(benchmark::State& state) {
  if (!bench::EnsureGlContext()) return state.SkipWithError("no GL context");
  Scene& s = TheScene();
  std::shared_ptr<Material> plain = CreatePlainCanvasMaterial();
  plain->SetTexture("_MainTex", TextureRef(&s.canvas));
  Graphics::Finish();
  for (auto _ : state) {
    s.DrawQuad(*plain);
    Graphics::Finish();
  }
}
BENCHMARK(BM_CanvasDraw_Plain)->Unit(benchmark::kMillisecond);

void BM_CanvasDraw_GlitterShader(benchmark::State& state) {
  if (!bench::EnsureGlContext()) return state.SkipWithError("no GL context");
  Scene& s = TheScene();
  std::shared_ptr<Material> canvas = CreateCanvasMaterial(AssetDir());
  canvas->SetTexture("_MainTex", TextureRef(&s.canvas));
  canvas->SetTexture("_OriginalTex", TextureRef(s.lineArt));
  canvas->SetVector("_Size", {float(W), float(H), 0, 0});
  Graphics::Finish();
  for (auto _ : state) {
    s.DrawQuad(*canvas);
    Graphics::Finish();
  }
}
BENCHMARK(BM_CanvasDraw_GlitterShader)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("canvas draw, plain path / texture copy (goal <= 1.2)", "BM_CanvasDraw_Plain",
                      "BM_Baseline_CopyCanvas");
  reporter.PrintRatio("canvas draw, glitter shader / texture copy", "BM_CanvasDraw_GlitterShader",
                      "BM_Baseline_CopyCanvas");
  benchmark::Shutdown();
  return 0;
}
