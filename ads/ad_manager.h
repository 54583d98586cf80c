// AdManager: the one component that talks to the advertising SDK. It keeps one banner at the
// bottom of the screen, one interstitial that screen changes ask to show, and the SDK's shared
// rewarded video, which a child watches to unlock a locked picture for good. It also owns the
// parent's personalised-advertising choice, "PersonalizeAds" in the settings store: until it is
// made nothing is requested, and while it is not 0 every request asks for non-personalised ads;
// every request says the app is for children. What the game does with the ads' outcomes (the
// panels, the unlock, the watch button) it learns through events the scene binds.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/single_instance.h"
#include "platform/services/ads/ads.h"
#include "platform/ui/ui_event.h"

// The extras every request carries besides "npa": the app is directed at children, and no ad
// above a general-audience rating may be served.
inline constexpr const char* kChildDirectedExtra = "tag_for_child_directed_treatment";
inline constexpr const char* kMaxContentRatingExtra = "max_ad_content_rating";

// AdManager::instance is the live manager (SingleInstance).
class AdManager : public engine::SingleInstance<AdManager> {
public:
  std::string BannerId;
  std::unique_ptr<engine::ads::BannerView> bannerView;  // replaced by every banner request
  std::string RewardBasedVideoadId;
  // The SDK's shared video, held so that it lives as long as this manager's subscriptions.
  std::shared_ptr<engine::ads::RewardBasedVideoAd> rewardBasedVideo;
  std::unique_ptr<engine::ads::InterstitialAd> interstitial;  // replaced by every request
  std::string InterstitialId;
  // A banner reported loaded (cleared by a failed load, not by a replacing request).
  bool BannerIsLoad = false;
  // Whether locked pictures open by a rewarded video (the edition's Locks): without, none is
  // ever requested.
  bool RewardedVideos = true;
  // Whether the edition has the bottom banner: without, none is ever requested or shown.
  bool Banners = true;
  // Whether the edition lets a parent allow personalised ads. Without, every request asks for
  // non-personalised ones whatever is stored: a choice made in another edition on this device
  // is kept for that edition, not used here.
  bool PersonalisedAds = true;

  // No choice is stored at start: the consent panel opens (nothing is requested until then).
  engine::UiEvent<> onConsentNeeded;
  // A parent has answered: first before the answer is stored (the tap's feedback), then once
  // it is stored and the ads are requested with it (the consent panel closes).
  engine::UiEvent<> onConsentChosen;
  engine::UiEvent<> onConsentAnswered;
  // WatchAd showed the video or asked for one: the watch-a-video panel closes.
  engine::UiEvent<> onWatchStarted;
  // The video was watched to its reward: the selected picture unlocks.
  engine::UiEvent<> onRewarded;
  // Whether a video is ready to be watched, in an edition with videos: the watch button.
  engine::UiEvent<bool> onVideoAvailable;
  // A banner has loaded and shows: the controller hides it outside the home family.
  engine::UiEvent<AdManager&> onBannerLoaded;

  AdManager() = default;
  // A copy takes the scene's values (the ad unit ids, the edition's switches, the events'
  // bindings) only: ads belong to the manager that requested them.
  AdManager(const AdManager& o);
  ~AdManager() override;

  void RequestBanner();
  void RequestRewardBasedVideo();
  void ShowBanner();
  void HideBanner();
  void ShowInterstitial();
  void WatchAd();
  bool CheckRewardBasedVideo() const;
  void SetPersonalizeAds(bool State);
  // True from WatchAd's show of the video until the video is closed.
  bool RewardBasedVideoOnScreen() const { return videoOnScreen_; }
  // True from a failed video load until the next request or load.
  bool RewardBasedVideoFailed() const { return videoFailed_; }

  // Banner events.
  void HandleOnAdLoaded();
  void HandleOnAdFailedToLoad(const engine::ads::AdFailedToLoadEventArgs& args);

  void Reflect(engine::FieldVisitor& v) override;

protected:
  void Start() override;
  void OnDestroy() override;

private:
  // The request every load carries, built from the stored choice; none before a choice.
  std::optional<engine::ads::AdRequest> CreateAdRequest() const;
  void RequestInterstitial();

  void interstitialHandleOnAdFailedToLoad(const engine::ads::AdFailedToLoadEventArgs& args);
  void interstitialHandleOnAdOpened();
  void interstitialHandleOnAdClosed();
  void interstitialHandleOnAdLeavingApplication();
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const engine::ads::AdFailedToLoadEventArgs& args);
  void HandleRewardBasedVideoRewarded(const engine::ads::Reward& reward);
  void HandleRewardBasedVideoClosed();
  void SetWatchButtonInteractable(bool interactable);
  // Takes this manager's handlers off the video it subscribed to (which it holds, so the
  // video is still there however the program ends).
  void UnsubscribeVideo();

  // Subscriptions on the shared video: loaded, failed, rewarded, closed (0: none).
  std::array<int, 4> videoHandlers_{};
  bool videoOnScreen_ = false;
  bool videoFailed_ = false;
};
