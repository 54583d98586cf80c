#include "scene/scene_assets.h"

#include <fstream>
#include <iterator>

#include "platform/core/log.h"
#include "platform/store/png_codec.h"
#include "scene/svg_raster.h"

namespace fs = std::filesystem;

SceneAssets::SceneAssets(fs::path assetDir, GameConfig config)
    : assetDir_(std::move(assetDir)), config_(std::move(config)) {}

std::shared_ptr<engine::SpriteImage> SceneAssets::LoadPng(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  engine::PngDecodeResult r = engine::DecodePng(bytes);
  auto texture = std::make_shared<engine::PixelTexture>();
  if (r.ok()) {
    *texture = std::move(*r.texture);
  } else {
    engine::Log("missing picture " + path.string() + ": " + r.error);
    texture->Reinitialize(4, 4);
    texture->Fill(engine::Color8{255, 0, 255, 255});
  }
  texture->SetName(path.stem().string());
  auto sprite = engine::SpriteImage::FromTexture(texture, 1);
  sprite->name = path.stem().string();
  return sprite;
}

std::shared_ptr<engine::SpriteImage> SceneAssets::Ui(const std::string& name) {
  return Picture(assetDir_ / "ui" / (name + ".png"));
}

std::shared_ptr<engine::SpriteImage> SceneAssets::Picture(const fs::path& path) {
  auto& slot = sprites_[path.string()];
  if (slot) return slot;
  std::string ext = path.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == ".svg") {
    std::string error;
    std::optional<fs::path> png = RasterizeSvg(path, error);
    if (!png) engine::Log(error);
    slot = LoadPng(png ? *png : path);
  } else {
    slot = LoadPng(path);
  }
  return slot;
}

std::shared_ptr<engine::SoundClip> SceneAssets::Sound(const std::string& name) {
  auto& slot = clips_[name];
  if (!slot) slot = engine::SoundClip::Load(assetDir_ / "sounds" / (name + ".wav"));
  return slot;
}

bool SceneAssets::HasSound(const std::string& name) const {
  std::error_code ec;
  return std::filesystem::is_regular_file(assetDir_ / "sounds" / (name + ".wav"), ec);
}

engine::RenderTarget& SceneAssets::Target(const std::string& name) {
  auto& slot = targets_[name];
  if (!slot) slot = std::make_unique<engine::RenderTarget>(256, 256, name);
  return *slot;
}

std::shared_ptr<engine::Material> SceneAssets::Material(const std::string& name) {
  auto it = materials_.find(name);
  return it == materials_.end() ? nullptr : it->second;
}

void SceneAssets::AddMaterial(const std::string& name, std::shared_ptr<engine::Material> m) {
  materials_[name] = std::move(m);
}
