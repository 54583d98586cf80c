// The ads the game holds: the mediation start-up, a banner view, an interstitial and the shared
// rewarded video. Their events are raised on the main thread in the frame loop (ad_backend.h);
// what fills them is the current backend, on the desktop a simulated network.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/services/ads/ad_backend.h"
#include "platform/services/ads/ad_types.h"

namespace engine::ads {

class MobileAds {
public:
  // Starts the mediation network adapter of the advertising SDK.
  static void InitializeMediation();
};

class BannerView {
public:
  BannerView(std::string adUnitId, AdSize size, AdPosition position);
  ~BannerView();  // destroys the banner
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  AdEvent<>& OnAdLoaded() { return slot_->onLoaded; }
  AdEvent<AdFailedToLoadEventArgs>& OnAdFailedToLoad() { return slot_->onFailedToLoad; }

  // Without a request (no consent choice yet) nothing is loaded and no event follows.
  void LoadAd(const std::optional<AdRequest>& request);
  void Show();
  void Hide();
  void Destroy();

  float GetHeightInPixels() const;
  float GetWidthInPixels() const;
  const AdSlot& slot() const { return *slot_; }

private:
  std::shared_ptr<AdSlot> slot_;
};

class InterstitialAd {
public:
  explicit InterstitialAd(std::string adUnitId);
  ~InterstitialAd();
  InterstitialAd(const InterstitialAd&) = delete;
  InterstitialAd& operator=(const InterstitialAd&) = delete;

  AdEvent<AdFailedToLoadEventArgs>& OnAdFailedToLoad() { return slot_->onFailedToLoad; }
  AdEvent<>& OnAdOpening() { return slot_->onOpening; }
  AdEvent<>& OnAdClosed() { return slot_->onClosed; }
  AdEvent<>& OnAdLeavingApplication() { return slot_->onLeavingApplication; }

  void LoadAd(const std::optional<AdRequest>& request);
  bool IsLoaded() const;
  // Shows a loaded interstitial (it is then no longer loaded); otherwise does nothing.
  void Show();
  void Destroy();
  const AdSlot& slot() const { return *slot_; }

private:
  std::shared_ptr<AdSlot> slot_;
};

// The advertising SDK's single rewarded-video object: it keeps its subscriptions for the life
// of the application (until ResetAds).
class RewardBasedVideoAd {
public:
  static RewardBasedVideoAd& Instance();
  // The same object, for users that keep it: ResetAds and the program's exit only let go of the
  // shared reference, so a holder's video lives until the holder lets go too.
  static std::shared_ptr<RewardBasedVideoAd> Shared();

  AdEvent<>& OnAdLoaded() { return slot_->onLoaded; }
  AdEvent<AdFailedToLoadEventArgs>& OnAdFailedToLoad() { return slot_->onFailedToLoad; }
  AdEvent<Reward>& OnAdRewarded() { return slot_->onRewarded; }
  AdEvent<>& OnAdClosed() { return slot_->onClosed; }

  void LoadAd(const std::optional<AdRequest>& request, const std::string& adUnitId);
  bool IsLoaded() const;
  void Show();
  const AdSlot& slot() const { return *slot_; }

private:
  friend void ResetAds();
  RewardBasedVideoAd();
  std::shared_ptr<AdSlot> slot_;
};

}  // namespace engine::ads
