// The game's configuration: every value a studio changes to make its own edition (names,
// addresses, reminder texts, ad unit ids, the catalogue, promoted games, timings and the
// painter's and palette's settings). Loaded from assets/game.json, or from a file given with
// --config. Loading validates everything up front: a missing or malformed entry is refused
// with a message naming the entry, so nothing fails later in the game.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "config/asset_checks.h"
#include "config/edition_options.h"
#include "platform/core/color.h"
#include "platform/core/vec.h"

struct PictureEntry {
  std::filesystem::path Picture;  // line art (PNG or SVG), absolute after loading
  bool Ads = false;               // a tile that links to another game
  std::string URL;                // opened by an Ads tile
  bool Locked = false;            // initial lock flag (first run only)
};

struct MoreGameEntry {
  std::filesystem::path Icon;
  std::string GameName;
  std::string GameURL;
};

struct AdsConfig {
  std::string BannerId;
  std::string InterstitialId;
  std::string RewardBasedVideoadId;
  float LoadDelaySeconds = 1.f;  // the desktop ad simulator's load time
  float RewardSeconds = 5.f;     // length of the simulated rewarded video
  // The simulated network's interstitial fill (0: no cap): none in the first seconds after the
  // start, none within a gap after the last one shown, at most so many an hour.
  float InterstitialStartSeconds = 0;
  float InterstitialGapSeconds = 0;
  int InterstitialsPerHour = 0;
};

struct PainterConfig {
  engine::ColorF PaintColor{1, 0, 0, 1};
  float BrushSize = 24;
  float Hardness = 10;
  float tolerance = 200;
  int mode = 0;
  int DrawMode = 0;
  int paintLayerMask = 1;
};

struct GalleryConfig {
  engine::Vec2 CellSize{300, 300};
  engine::Vec2 Spacing{20, 20};
  int PaddingLeft = 20, PaddingRight = 20, PaddingTop = 20, PaddingBottom = 20;
  int Columns = 3;
};

struct SnapConfig {
  float VelocityThreshold = 200;
  float Duration = 0.3f;
  std::string Easing = "OutQuad";
  float outOfBoundsThreshold = 100;
  float DecelerationRate = 0.135f;
};

// The fireworks screen's values, in the world units of its camera (10 units across the
// screen's width): seconds per rocket hop, the smoothing's tension, pixels skipped between two
// offered samples, and the line's width.
struct FireworksConfig {
  float Speed = 0.015f;
  float Scale = 0.33f;
  int32_t Offset = 0;
  float Size = 0.3f;
};

struct GameConfig {
  std::filesystem::path file;    // where it was loaded from
  std::filesystem::path folder;  // base of relative paths
  std::string ProductName;
  std::string ApplicationId;
  std::string StoreUrlForm;  // contains "{id}", replaced by ApplicationId
  std::string UrlPrivacyPolicy;
  std::string UrlNewGame;
  std::vector<std::string> Notification;
  AdsConfig ads;
  std::vector<PictureEntry> catalogue;
  std::vector<MoreGameEntry> moreGames;
  float FadeSpeed = 0.5f;
  engine::ColorF FadeColor{1, 1, 1, 1};
  engine::Vec2 ReferenceResolution{1080, 1920};  // canvas units of the user interface
  PainterConfig painter;
  GalleryConfig gallery;
  SnapConfig snap;
  FireworksConfig fireworks;
  EditionOptions edition;  // the painting screen's extras (edition_options.h)

  // The store page of this application: StoreUrlForm with {id} replaced.
  std::string StorePageUrl() const;
};

struct ConfigResult {
  std::optional<GameConfig> config;
  std::string error;  // names the entry, e.g. "catalogue[3].Picture: file not found: ..."
};

// Parses and validates JSON text; relative paths are resolved against `folder`. Every picture
// and icon must decode (see ArtCheck for how closely that is checked).
ConfigResult ParseGameConfig(const std::string& text, const std::filesystem::path& folder,
                             ArtCheck check = ArtCheck::Whole);
// Reads a file (at most 4 MB), then ParseGameConfig with the file's folder.
ConfigResult LoadGameConfig(const std::filesystem::path& file, ArtCheck check = ArtCheck::Whole);
