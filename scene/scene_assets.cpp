// Loading of the scene's art and sounds from the built assets and an edition's own files; PNG
// is decoded and SVG rasterised in-process, each drawn-only texture able to load itself again.
#include "scene/scene_assets.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "imaging/texture_scale.h"
#include "platform/core/log.h"
#include "platform/imaging/svg_raster.h"
#include "platform/store/png_codec.h"

namespace fs = std::filesystem;

SceneAssets::SceneAssets(fs::path assetDir, GameConfig config)
    : assetDir_(std::move(assetDir)), config_(std::move(config)) {}

namespace {
// An edition's SVG line art is drawn at the canvas width, its height from its aspect ratio, on
// white like the built-in pictures.
constexpr int kSvgWidth = 1080;

bool IsSvg(const fs::path& path) {
  std::string ext = path.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".svg";
}

struct Decoded {
  std::optional<engine::PixelTexture> texture;
  std::string error;
  bool ok() const { return texture.has_value(); }
};

Decoded DecodeFile(const fs::path& path) {
  if (IsSvg(path)) {
    engine::SvgRasterResult r =
        engine::RasterizeSvgFile(path, kSvgWidth, 0, engine::Color8{255, 255, 255, 255});
    return {std::move(r.texture), std::move(r.error)};
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  engine::PngDecodeResult r = engine::DecodePng(bytes);
  return {std::move(r.texture), std::move(r.error)};
}
}  // namespace

std::shared_ptr<engine::SpriteImage> SceneAssets::LoadArt(const fs::path& path) {
  Decoded r = DecodeFile(path);
  auto texture = std::make_shared<engine::PixelTexture>();
  if (r.ok()) {
    *texture = std::move(*r.texture);
    // Art is only drawn: its CPU pixels go once on the GPU, and the file gives them back.
    const int w = texture->width(), h = texture->height();
    texture->SetPixelSource([path, w, h]() -> std::optional<std::vector<engine::Color8>> {
      Decoded again = DecodeFile(path);
      if (!again.ok() || again.texture->width() != w || again.texture->height() != h)
        return std::nullopt;
      const auto pixels = std::as_const(*again.texture).pixels();
      return std::vector<engine::Color8>(pixels.begin(), pixels.end());
    });
    texture->DropPixels();  // art that is never shown (a screen not opened) costs nothing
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
  if (!slot) slot = LoadArt(path);
  return slot;
}

std::shared_ptr<engine::SpriteImage> SceneAssets::LineArt(const fs::path& path) {
  return LoadArt(path);
}

std::shared_ptr<engine::SpriteImage> SceneAssets::Thumbnail(const fs::path& path) {
  auto& slot = sprites_["thumbnail:" + path.string()];
  if (slot) return slot;
  const fs::path built = path.parent_path() / "thumbs" / path.filename().replace_extension(".png");
  std::error_code ec;
  if (fs::is_regular_file(built, ec)) return slot = LoadArt(built);
  // Shrunk with the box average to the built thumbnails' width; narrower pictures stay as they are.
  std::shared_ptr<engine::SpriteImage> full = LoadArt(path);
  const engine::PixelTexture& big = *full->texture;
  if (big.width() <= kThumbnailWidth) return slot = full;
  auto small = std::make_shared<engine::PixelTexture>(TextureScale::ResizeTexture(
      big, ImageFilterMode::Average, static_cast<float>(kThumbnailWidth) / big.width()));
  if (small->empty()) return slot = full;
  slot = engine::SpriteImage::FromTexture(small, 1);
  slot->name = full->name;
  return slot;
}

std::shared_ptr<engine::SoundClip> SceneAssets::Sound(const std::string& name) {
  auto& slot = clips_[name];
  if (!slot) slot = engine::SoundClip::Load(assetDir_ / "sounds" / (name + ".wav"));
  return slot;
}

std::shared_ptr<engine::SoundClip> SceneAssets::Music(const std::string& name) {
  auto& slot = streams_[name];
  if (!slot) slot = engine::SoundClip::LoadStream(assetDir_ / "sounds" / (name + ".wav"));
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
