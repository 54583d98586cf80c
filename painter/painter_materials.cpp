/*
 * Sets up the painter's materials, each with its blend mode already chosen. The shader-based ones
 * share one loader that reports failure as null; the brush and sticker functions pass that null
 * on, while the canvas function puts a built-in material in its place.
 */
#include "painter/painter_materials.h"

#include <string>

#include "platform/core/log.h"
#include "platform/gfx/material.h"

namespace {
// The one base name picks both shader files and becomes the material's name: "painter_brush" reads
// painter_brush.vert and painter_brush.frag. Blending is left to the caller.
std::shared_ptr<engine::Material> Load(const std::filesystem::path& assetDir,
                                       const std::string& name) {
  const std::filesystem::path dir = assetDir / "shaders";
  std::string error;
  auto material = engine::Material::FromFiles((dir / (name + ".vert")).string(),
                                              (dir / (name + ".frag")).string(), error);
  if (!material) {
    engine::Log("Painter material " + name + ": " + error);
    return nullptr;
  }
  material->SetName(name);
  return material;
}
}  // namespace

std::shared_ptr<engine::Material> CreateBrushMaterial(const std::filesystem::path& assetDir) {
  auto material = Load(assetDir, "painter_brush");
  if (material) material->SetBlendMode(engine::BlendMode::Alpha);
  return material;
}

std::shared_ptr<engine::Material> CreateStickerMaterial(const std::filesystem::path& assetDir) {
  auto material = Load(assetDir, "painter_sticker");
  if (material) material->SetBlendMode(engine::BlendMode::Alpha);
  return material;
}

// Reads no shader file, so unlike the brush and sticker materials it has no null result to check
// for.
std::shared_ptr<engine::Material> CreatePlainCanvasMaterial() {
  auto material = std::make_shared<engine::Material>();
  material->SetName("painter_canvas (plain)");
  material->SetColor("_Color", engine::ColorF::White());
  material->SetBlendMode(engine::BlendMode::None);
  return material;
}

std::shared_ptr<engine::Material> CreateCanvasMaterial(const std::filesystem::path& assetDir) {
  auto material = Load(assetDir, "painter_canvas");
  if (!material) {
    material = std::make_shared<engine::Material>();
    material->SetName("painter_canvas (unlit)");
    material->SetColor("_Color", engine::ColorF::White());
  }
  // Material is non-null on both paths here, so the fallback gets alpha blending too.
  material->SetBlendMode(engine::BlendMode::Alpha);
  return material;
}
