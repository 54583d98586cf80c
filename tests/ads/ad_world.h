// A small world for the ad manager: a user-interface scene with a GameManager holding the
// consent, options and watch-a-video panels and the watch button, a settings store in memory,
// and a fresh simulated ad network whose loads take 0.5 s and whose video lasts 1 s. The
// GameManager's own start-up is switched off; the ad manager starts in the next frame. The
// ad manager's events are bound to the GameManager as the scene binds them.
#pragma once

#include <memory>
#include <optional>

#include "ads/ad_manager.h"
#include "app/game_manager.h"
#include "platform/services/ads/simulated_ad_network.h"
#include "platform/services/device.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"
#include "scene/builder.h"
#include "tests/platform/ui/ui_fixture.h"

namespace ads_test {

using engine::ads::AdFormat;

class AdWorld {
public:
  // consent: the stored "PersonalizeAds" before the start; none: no choice yet.
  explicit AdWorld(std::optional<int> consent) {
    engine::ads::ResetAds();
    engine::Device::SetNetworkReachable(true);
    engine::SettingsStore::SetCurrent(&store);
    if (consent) store.SetInt("PersonalizeAds", *consent);
    sim = engine::ads::Simulator();
    sim->options.loadDelaySeconds = 0.5f;
    sim->options.rewardSeconds = 1;

    gm = &ui.scene.CreateObject("GameManager")->AddComponent<GameManager>();
    gm->SetEnabled(false);
    gm->game = Game::home;
    gm->AdSettingsPanel = Panel("AdSettingsPanel");
    gm->OptionsPanel = Panel("OptionsPanel");
    gm->AdWatchPanel = Panel("AdWatchPanel");
    gm->WatchVideoButton =
        &ui.Box("WatchVideoButton", {0, 0}, {300, 300}, gm->AdWatchPanel->child(0))
             .object()
             .AddComponent<engine::Button>();
    ads = &ui.scene.CreateObject("AdManager")->AddComponent<AdManager>();
    ads->BannerId = "banner-id";
    ads->InterstitialId = "interstitial-id";
    ads->RewardBasedVideoadId = "video-id";
    Builder::BindAds(*ads, *gm);
  }
  ~AdWorld() {
    scene_.reset();  // the ad manager goes before the shared video it subscribed to
    engine::ads::ResetAds();
    engine::Device::SetNetworkReachable(true);
    engine::SettingsStore::SetCurrent(nullptr);
  }

  // A full-screen panel with its dialog as first child, hidden.
  engine::SceneObject* Panel(const char* name) {
    engine::SceneObject* panel = &ui.Rect(name, {0, 0}, {1, 1}, {}, {}).object();
    ui.Rect("Dialog", {0.5f, 1}, {0.5f, 1}, {0, -80}, {800, 600}, panel, {0.5f, 1});
    panel->SetActive(false);
    return panel;
  }
  void Seconds(float s) { ui.Frames(static_cast<int>(s / engine::test::kFrame + 0.5f)); }
  int Loads(AdFormat format) const {
    int n = 0;
    for (const auto& l : sim->loads()) n += l.format == format;
    return n;
  }
  bool BannerVisible() const { return !sim->visibleBanners().empty(); }
  bool Interactable() const { return gm->WatchVideoButton->interactable; }

  std::unique_ptr<engine::test::UiScene> scene_ = std::make_unique<engine::test::UiScene>();
  engine::test::UiScene& ui = *scene_;
  engine::SettingsStore store;  // never opened: values live in memory
  engine::ads::SimulatedAdNetwork* sim = nullptr;
  GameManager* gm = nullptr;
  AdManager* ads = nullptr;
};

}  // namespace ads_test
