// Everything the scene owns besides its objects: textures and sprites loaded from the built
// assets, sound clips, render targets and materials. It outlives the scene's objects.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/game_config.h"
#include "platform/audio/sound_clip.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/sprite.h"

class SceneAssets {
public:
  // assetDir: the built assets (interface art, sounds, shaders, paint sources).
  SceneAssets(std::filesystem::path assetDir, GameConfig config);

  const GameConfig& config() const { return config_; }
  const std::filesystem::path& assetDir() const { return assetDir_; }

  // Interface art "ui/<name>.png"; a missing file gives a small magenta sprite and a log line
  // (the game still runs, and the gap is plain to see).
  std::shared_ptr<engine::SpriteImage> Ui(const std::string& name);
  // Any PNG by path (pictures, paint sources, promoted-game icons); SVG line art given by an
  // edition's configuration is rasterised at the canvas width on white. Loaded once per path.
  std::shared_ptr<engine::SpriteImage> Picture(const std::filesystem::path& path);
  // A picture's line art as the canvas takes it, exactly width x height and opaque: an SVG drawn
  // at the size and whole-pixel place where it fits, a PNG flattened on white and resampled
  // once to that size, placed likewise, on white. Made afresh on each call and never cached:
  // the painting screen holds it only while the picture is open.
  std::shared_ptr<engine::SpriteImage> LineArt(const std::filesystem::path& path, int width,
                                               int height);
  // The same at the picture's canvas size (picture_canvas.h: its own size, in range), the same
  // on any screen; a picture that cannot be read gives the magenta sprite.
  std::shared_ptr<engine::SpriteImage> LineArt(const std::filesystem::path& path);
  // A small copy of a picture for the gallery's tiles: the build's "thumbs/<name>.png" beside
  // it, or else the picture made small here on white (an edition's own pictures). Loaded once
  // per path.
  std::shared_ptr<engine::SpriteImage> Thumbnail(const std::filesystem::path& path);
  // A clip "sounds/<name>.wav" (or, where only that is there, "sounds/<name>.mp3"); a missing
  // one is null (the sound manager logs it when used).
  std::shared_ptr<engine::SoundClip> Sound(const std::string& name);
  // The long clip "sounds/<name>.wav" or ".mp3" (the music), streamed from its file as it plays
  // rather than decoded whole; a missing one is null. Loaded once per name.
  std::shared_ptr<engine::SoundClip> Music(const std::string& name);
  // True when the sound's file exists (numbered variants are counted this way, unlogged).
  bool HasSound(const std::string& name) const;
  engine::RenderTarget& Target(const std::string& name);
  std::shared_ptr<engine::Material> Material(const std::string& name);
  void AddMaterial(const std::string& name, std::shared_ptr<engine::Material> material);

private:
  // The file of the sound `name`, as Sound() takes it.
  std::filesystem::path SoundFile(const std::string& name) const;
  // A PNG, or an SVG rasterised in-process; a file that cannot be read gives the magenta sprite.
  std::shared_ptr<engine::SpriteImage> LoadArt(const std::filesystem::path& path);
  using Maker = std::function<std::optional<engine::PixelTexture>(std::string&)>;
  // A drawn-only sprite of width x height whose pixels `make` makes when it is first drawn (see
  // PixelTexture::SetPixelsLater); if they cannot be made then, it shows magenta, with a log
  // line.
  static std::shared_ptr<engine::SpriteImage> Later(const std::filesystem::path& path, int width,
                                                    int height, const Maker& make);
  // A PNG known by its header, decoded when first drawn; a file whose header cannot be read
  // gives the magenta sprite.
  static std::shared_ptr<engine::SpriteImage> LazyPng(const std::filesystem::path& path);
  // The small magenta sprite and a log line saying why.
  static std::shared_ptr<engine::SpriteImage> Missing(const std::filesystem::path& path,
                                                      const std::string& error);
  // A sprite of the texture, both named after the file.
  static std::shared_ptr<engine::SpriteImage> Named(const std::filesystem::path& path,
                                                    std::shared_ptr<engine::PixelTexture> t);
  // A sprite of `made`'s texture, which can make itself again when its pixels were dropped;
  // when `made` fails, the magenta sprite and a log line.
  static std::shared_ptr<engine::SpriteImage> Sprite(
      const std::filesystem::path& path,
      const std::function<std::optional<engine::PixelTexture>(std::string&)>& make,
      bool dropPixels);

  std::filesystem::path assetDir_;
  GameConfig config_;
  std::map<std::string, std::shared_ptr<engine::SpriteImage>> sprites_;
  std::map<std::string, std::shared_ptr<engine::SoundClip>> clips_;
  std::map<std::string, std::shared_ptr<engine::SoundClip>> streams_;
  std::map<std::string, std::unique_ptr<engine::RenderTarget>> targets_;
  std::map<std::string, std::shared_ptr<engine::Material>> materials_;
};
