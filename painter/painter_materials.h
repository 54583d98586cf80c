// The painter's two materials, for the scene builder: the brush material (the painter's Mat,
// drawing span lines into the canvas) and the canvas material (the screen quad's, showing the
// canvas and animating the animated glitter). Shaders are read from <assetDir>/shaders/.
#pragma once

#include <filesystem>
#include <memory>

namespace engine {
class Material;
}

// The brush material, alpha-blended; nullptr (and a log line) when a shader file is missing.
std::shared_ptr<engine::Material> CreateBrushMaterial(const std::filesystem::path& assetDir);
// The sticker pass (painter_sticker shaders), alpha-blended; nullptr (and a log line) when a
// shader file is missing: the sticker tool then lays nothing.
std::shared_ptr<engine::Material> CreateStickerMaterial(const std::filesystem::path& assetDir);
// The canvas material. When a shader file is missing it logs and falls back to the engine's
// unlit material, which still shows "_MainTex" (without the glitter animation).
std::shared_ptr<engine::Material> CreateCanvasMaterial(const std::filesystem::path& assetDir);
// The canvas's plain path: the engine's unlit copy of "_MainTex", unblended (the canvas is
// opaque), named "painter_canvas (plain)". The quad draws through it while nothing on the
// canvas animates.
std::shared_ptr<engine::Material> CreatePlainCanvasMaterial();
