// Loading of the scene's art and sounds from the built assets and an edition's own files; PNG
// is decoded and SVG rasterised in-process, each drawn-only texture able to load itself again.
#include "scene/scene_assets.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "catalogue/picture_canvas.h"
#include "imaging/texture_scale.h"
#include "platform/core/log.h"
#include "platform/imaging/resample.h"
#include "platform/imaging/svg_raster.h"
#include "platform/store/png_codec.h"
#include "platform/store/png_header.h"

namespace fs = std::filesystem;

SceneAssets::SceneAssets(fs::path assetDir, GameConfig config)
    : assetDir_(std::move(assetDir)), config_(std::move(config)) {}

namespace {
// SVG art shown as it is (not as line art on the canvas) is drawn at the reference width, its
// height from its aspect ratio, on white.
constexpr int kSvgWidth = 1080;
// Gallery tiles show copies of about this width.
constexpr int kThumbnailWidth = 270;
constexpr engine::Color8 kPaper{255, 255, 255, 255};
// What art that cannot be read shows instead.
constexpr engine::Color8 kMissing{255, 0, 255, 255};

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

// The size in a PNG file's header, read without the rest of the file.
std::optional<engine::PngSize> PngFileSize(const fs::path& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path.string();
    return std::nullopt;
  }
  uint8_t header[engine::kPngHeaderBytes] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  return engine::ReadPngSize({header, static_cast<size_t>(in.gcount())}, error);
}

// A PNG file decoded as it is, alpha and all.
Decoded DecodePngFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  engine::PngDecodeResult r = engine::DecodePng(bytes);
  return {std::move(r.texture), std::move(r.error)};
}

Decoded DecodeFile(const fs::path& picture) {
  const fs::path path = engine::DrawablePicture(picture);
  if (IsSvg(path)) {
    engine::SvgRasterResult r = engine::RasterizeSvgFile(path, kSvgWidth, 0, kPaper);
    return {std::move(r.texture), std::move(r.error)};
  }
  return DecodePngFile(path);
}

// A PNG picture flattened onto paper: its transparent pixels become paper before anything is
// resampled, so they lend no colour.
std::optional<engine::PixelTexture> PngOnPaper(const fs::path& png, std::string& error) {
  Decoded d = DecodePngFile(png);
  if (!d.ok()) {
    error = std::move(d.error);
    return std::nullopt;
  }
  engine::FlattenOnto(*d.texture, kPaper);
  return std::move(d.texture);
}

// A PNG picture on paper, resampled once into a width x height canvas at its whole-pixel place.
engine::PixelTexture PlacedOnCanvas(const engine::PixelTexture& art, int width, int height) {
  const engine::Placement p = engine::FitInside(art.width(), art.height(), width, height);
  engine::PixelTexture canvas(width, height);
  canvas.Fill(kPaper);
  engine::Place(engine::Resample(art, p.width, p.height), canvas, p.x, p.y);
  return canvas;
}

// The line art at exactly width x height, drawn or resampled once, on whole pixels.
std::optional<engine::PixelTexture> MakeLineArt(const fs::path& picture, int width, int height,
                                                std::string& error) {
  const fs::path path = engine::DrawablePicture(picture);
  if (IsSvg(path)) {
    engine::SvgRasterResult r = engine::RasterizeSvgFileFitted(path, width, height, kPaper);
    error = std::move(r.error);
    return std::move(r.texture);
  }
  std::optional<engine::PixelTexture> art = PngOnPaper(path, error);
  if (!art) return std::nullopt;
  return PlacedOnCanvas(*art, width, height);
}

// The line art at the canvas size of the picture's own size, each file read once.
std::optional<engine::PixelTexture> MakeCanvasLineArt(const fs::path& picture, std::string& error) {
  const fs::path path = engine::DrawablePicture(picture);
  if (IsSvg(path)) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      error = "SVG: cannot read " + path.string();
      return std::nullopt;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    // A document without a size of its own fills a square canvas.
    const auto own = engine::SvgDocumentSize(bytes);
    const picture_canvas::Size c =
        own ? picture_canvas::SizeFor(own->first, own->second) : picture_canvas::SizeFor(1, 1);
    engine::SvgRasterResult r = engine::RasterizeSvgFitted(bytes, c.width, c.height, kPaper);
    error = std::move(r.error);
    if (!r.ok()) error += " (" + path.string() + ")";
    return std::move(r.texture);
  }
  std::optional<engine::PixelTexture> art = PngOnPaper(path, error);
  if (!art) return std::nullopt;
  const picture_canvas::Size c = picture_canvas::SizeFor(art->width(), art->height());
  // A picture already of its canvas size is the line art as it is.
  if (c.width == art->width() && c.height == art->height()) return art;
  return PlacedOnCanvas(*art, c.width, c.height);
}

// The size MakeThumbnail makes of a PNG picture of that size.
engine::PngSize ThumbnailSize(engine::PngSize picture) {
  if (picture.width <= kThumbnailWidth) return picture;
  // As TextureScale::ResizeTexture rounds: each side scaled, halves to even.
  const float scale = static_cast<float>(kThumbnailWidth) / picture.width;
  const float w = std::nearbyint(static_cast<float>(picture.width) * scale);
  const float h = std::nearbyint(static_cast<float>(picture.height) * scale);
  if (!(w >= 1 && h >= 1)) return picture;  // too thin to shrink: kept as it is
  return {static_cast<int>(w), static_cast<int>(h)};
}

// A gallery-sized copy on white: an SVG drawn at that size, a PNG flattened then shrunk once.
std::optional<engine::PixelTexture> MakeThumbnail(const fs::path& picture, std::string& error) {
  const fs::path path = engine::DrawablePicture(picture);
  if (IsSvg(path)) {
    engine::SvgRasterResult r = engine::RasterizeSvgFile(path, kThumbnailWidth, 0, kPaper);
    error = std::move(r.error);
    return std::move(r.texture);
  }
  std::optional<engine::PixelTexture> art = PngOnPaper(path, error);
  if (!art) return std::nullopt;
  // Shrunk with the box average to the built thumbnails' width; narrower pictures stay as they
  // are.
  const int w = art->width();
  if (w <= kThumbnailWidth) return art;
  engine::PixelTexture small = TextureScale::ResizeTexture(*art, ImageFilterMode::Average,
                                                           static_cast<float>(kThumbnailWidth) / w);
  if (small.empty()) return art;
  return small;
}
}  // namespace

std::shared_ptr<engine::SpriteImage> SceneAssets::Sprite(
    const fs::path& path,
    const std::function<std::optional<engine::PixelTexture>(std::string&)>& make, bool dropPixels) {
  std::string error;
  std::optional<engine::PixelTexture> made = make(error);
  auto texture = std::make_shared<engine::PixelTexture>();
  if (made) {
    *texture = std::move(*made);
    // Art is only drawn: its CPU pixels go once on the GPU, and the file gives them back.
    const int w = texture->width(), h = texture->height();
    texture->SetPixelSource([make, w, h]() -> std::optional<std::vector<engine::Color8>> {
      std::string ignored;
      std::optional<engine::PixelTexture> again = make(ignored);
      if (!again || again->width() != w || again->height() != h) return std::nullopt;
      return std::move(*again).TakePixels();
    });
    if (dropPixels) texture->DropPixels();  // art never shown (a screen not opened) costs nothing
    return Named(path, std::move(texture));
  }
  return Missing(path, error);
}

std::shared_ptr<engine::SpriteImage> SceneAssets::Named(const fs::path& path,
                                                        std::shared_ptr<engine::PixelTexture> t) {
  t->SetName(path.stem().string());
  auto sprite = engine::SpriteImage::FromTexture(std::move(t), 1);
  sprite->name = path.stem().string();
  return sprite;
}

std::shared_ptr<engine::SpriteImage> SceneAssets::Missing(const fs::path& path,
                                                          const std::string& error) {
  engine::Log("missing picture " + path.string() + ": " + error);
  auto texture = std::make_shared<engine::PixelTexture>(4, 4);
  texture->Fill(kMissing);
  return Named(path, std::move(texture));
}

std::shared_ptr<engine::SpriteImage> SceneAssets::Later(const fs::path& path, int width, int height,
                                                        const Maker& make) {
  auto texture = std::make_shared<engine::PixelTexture>();
  texture->SetPixelsLater(
      width, height, [path, make, width, height]() -> std::optional<std::vector<engine::Color8>> {
        std::string error;
        std::optional<engine::PixelTexture> made = make(error);
        if (made && made->width() == width && made->height() == height)
          return std::move(*made).TakePixels();
        // Found whole at start-up but not now: the gap is as plain to see as a missing file.
        engine::Log("missing picture " + path.string() + ": " +
                    (made ? std::string("its size has changed") : error));
        return std::vector<engine::Color8>(static_cast<size_t>(width) * height, kMissing);
      });
  return Named(path, std::move(texture));
}

std::shared_ptr<engine::SpriteImage> SceneAssets::LazyPng(const fs::path& path) {
  std::string error;
  const std::optional<engine::PngSize> size = PngFileSize(path, error);
  if (!size) return Missing(path, error);
  return Later(path, size->width, size->height, [path](std::string& e) {
    Decoded d = DecodePngFile(path);
    e = std::move(d.error);
    return std::move(d.texture);
  });
}

std::shared_ptr<engine::SpriteImage> SceneAssets::LoadArt(const fs::path& path) {
  // A PNG is decoded when it is first drawn; its header gives its size until then.
  if (const fs::path file = engine::DrawablePicture(path); !IsSvg(file)) return LazyPng(file);
  return Sprite(
      path,
      [path](std::string& error) {
        Decoded d = DecodeFile(path);
        error = std::move(d.error);
        return std::move(d.texture);
      },
      true);
}

std::shared_ptr<engine::SpriteImage> SceneAssets::Ui(const std::string& name) {
  return Picture(assetDir_ / "ui" / (name + ".png"));
}

std::shared_ptr<engine::SpriteImage> SceneAssets::Picture(const fs::path& path) {
  auto& slot = sprites_[path.string()];
  if (!slot) slot = LoadArt(path);
  return slot;
}

std::shared_ptr<engine::SpriteImage> SceneAssets::LineArt(const fs::path& path, int width,
                                                          int height) {
  if (width <= 0 || height <= 0) return LoadArt(path);  // no canvas yet: the picture as it is
  // About to be drawn: its pixels stay until they are on the GPU.
  return Sprite(
      path,
      [path, width, height](std::string& error) { return MakeLineArt(path, width, height, error); },
      false);
}

std::shared_ptr<engine::SpriteImage> SceneAssets::LineArt(const fs::path& path) {
  return Sprite(
      path, [path](std::string& error) { return MakeCanvasLineArt(path, error); }, false);
}

std::shared_ptr<engine::SpriteImage> SceneAssets::Thumbnail(const fs::path& path) {
  auto& slot = sprites_["thumbnail:" + path.string()];
  if (slot) return slot;
  const fs::path built = path.parent_path() / "thumbs" / path.filename().replace_extension(".png");
  std::error_code ec;
  if (fs::is_regular_file(built, ec)) return slot = LoadArt(built);
  // A PNG is made small when first drawn; its header gives the small size until then.
  if (const fs::path file = engine::DrawablePicture(path); !IsSvg(file)) {
    std::string error;
    const std::optional<engine::PngSize> size = PngFileSize(file, error);
    if (!size) return slot = Missing(path, error);
    const engine::PngSize small = ThumbnailSize(*size);
    return slot = Later(path, small.width, small.height,
                        [path](std::string& e) { return MakeThumbnail(path, e); });
  }
  return slot = Sprite(
             path, [path](std::string& error) { return MakeThumbnail(path, error); }, true);
}

fs::path SceneAssets::SoundFile(const std::string& name) const {
  // The WAV where the build kept it (the desktop: quickest to decode), else its compressed copy
  // (the browser's download holds the MP3 alone).
  const fs::path wav = assetDir_ / "sounds" / (name + ".wav");
  fs::path mp3 = assetDir_ / "sounds" / (name + ".mp3");
  std::error_code ec;
  return !fs::is_regular_file(wav, ec) && fs::is_regular_file(mp3, ec) ? mp3 : wav;
}

std::shared_ptr<engine::SoundClip> SceneAssets::Sound(const std::string& name) {
  auto& slot = clips_[name];
  if (!slot) slot = engine::SoundClip::Load(SoundFile(name));
  return slot;
}

std::shared_ptr<engine::SoundClip> SceneAssets::Music(const std::string& name) {
  auto& slot = streams_[name];
  if (!slot) slot = engine::SoundClip::LoadStream(SoundFile(name));
  return slot;
}

bool SceneAssets::HasSound(const std::string& name) const {
  std::error_code ec;
  return fs::is_regular_file(SoundFile(name), ec);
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
