#include "scene/game_setup.h"

#include <system_error>
#include <vector>

#include "app/game_manager.h"
#include "config/editions.h"
#include "platform/core/log.h"
#include "platform/core/pixel_texture.h"
#include "platform/core/scene.h"
#include "platform/services/ads/ad_overlay.h"
#include "platform/services/ads/simulated_ad_network.h"
#include "platform/services/device.h"
#include "platform/services/picture_source.h"
#include "platform/ui/graphic.h"
#include "scene/game_scene.h"

namespace fs = std::filesystem;

namespace {
// Runs once, after every start-up step: opens the picture asked for on the command line.
class OpenPictureAtStart : public engine::Cloneable<OpenPictureAtStart> {
public:
  int index = 0;

protected:
  void Start() override {
    if (GameManager::instance) GameManager::instance->OpenPictureNow(index);
  }
};

// The art of every image on screen when the game opens, which its first frame draws: decoded
// side by side now, rather than one file after another as that frame uploads them. Art out of
// sight stays undecoded until it is first shown.
void DecodeShownArt(const engine::Scene& scene) {
  std::vector<const engine::PixelTexture*> shown;
  for (const engine::SceneObject* o : scene.AllObjects()) {
    if (!o->activeInHierarchy()) continue;
    const auto* image = o->GetComponent<engine::Image>();
    if (image && image->enabled() && image->sprite && image->sprite->texture)
      shown.push_back(image->sprite->texture.get());
  }
  engine::PixelTexture::RestoreAll(shown);
}
}  // namespace

fs::path BuiltInEditionFile(const fs::path& assetDir, std::string_view edition) {
  return assetDir / (std::string(edition) + ".json");
}

ConfigResult LoadStartConfig(const GameStart& start) {
  // Our own built art (the built-in editions') is checked by its checksums; an edition's files
  // byte by byte.
  if (start.configFile.empty())
    return LoadGameConfig(start.assetDir / "game.json", ArtCheck::Checksums);
  const bool builtIn = start.configFile.parent_path() == start.assetDir &&
                       IsBuiltInEdition(start.configFile.stem().string());
  return LoadGameConfig(start.configFile, builtIn ? ArtCheck::Checksums : ArtCheck::Whole);
}

std::unique_ptr<SceneAssets> StartGame(engine::Scene& scene, const GameStart& start, GameConfig c) {
  engine::Application::Configure({c.ProductName, c.ApplicationId, c.StoreUrlForm});
  if (auto* ads = engine::ads::Simulator()) {
    ads->options.loadDelaySeconds = c.ads.LoadDelaySeconds;
    ads->options.rewardSeconds = c.ads.RewardSeconds;
    ads->options.interstitialStartSeconds = c.ads.InterstitialStartSeconds;
    ads->options.interstitialGapSeconds = c.ads.InterstitialGapSeconds;
    ads->options.interstitialsPerHour = c.ads.InterstitialsPerHour;
  }
  const bool ownPictures = c.edition.OwnPictures;
  auto assets = std::make_unique<SceneAssets>(start.assetDir, std::move(c));
  BuildGameScene(scene, *assets);
  // The simulated network's house ads promote the edition's other games, drawn from their art.
  engine::ads::AdCreatives creatives;
  for (const MoreGameEntry& g : assets->config().moreGames)
    creatives.houseAds.push_back({assets->Picture(g.Icon), g.GameName, g.GameURL});
  creatives.close = assets->Ui("button_close");
  engine::ads::InstallAdOverlay(scene, std::move(creatives));
  if (start.openPicture)
    scene.CreateObject("OpenPictureAtStart")->AddComponent<OpenPictureAtStart>().index =
        *start.openPicture;
  if (!start.addPicture.empty()) {
    if (ownPictures)
      engine::picture_source::Deliver(engine::picture_source::FromFile(start.addPicture));
    else
      engine::Log("--add-picture: this edition makes no pages from photos (OwnPictures is off)");
  }
  DecodeShownArt(scene);
  return assets;
}

fs::path DefaultAssetDir(const fs::path& programDir, const char* argv0) {
  if (!programDir.empty()) return programDir / "assets";
  // With the error code, a failed lookup gives an empty path instead of throwing, and the result
  // is then the relative "assets".
  std::error_code ec;
  return fs::absolute(argv0 ? argv0 : "colorbook", ec).parent_path() / "assets";
}
