#include "scene/game_setup.h"

#include <system_error>

#include "app/game_manager.h"
#include "config/editions.h"
#include "platform/core/scene.h"
#include "platform/services/ads/ad_overlay.h"
#include "platform/services/ads/simulated_ad_network.h"
#include "platform/services/device.h"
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
  return assets;
}

fs::path DefaultAssetDir(const fs::path& programDir, const char* argv0) {
  if (!programDir.empty()) return programDir / "assets";
  std::error_code ec;
  return fs::absolute(argv0 ? argv0 : "colorbook", ec).parent_path() / "assets";
}
