// The desktop's ad network: no advertiser, but the same life an SDK gives its ads, in frame
// time. Implemented:
//   - loads succeed after options.loadDelaySeconds of unscaled frame time; they fail when the
//     network is unreachable (Device) or when a test asks for failures;
//   - a loaded banner is on screen until hidden or destroyed, at the bottom (or top);
//   - an interstitial shows as a full-screen card: opening when shown, leaving-application
//     when the card is clicked, closed by its close button;
//   - the rewarded video shows a card with a countdown of options.rewardSeconds; at its end
//     the reward is granted, and the close button closes it (before the end: no reward);
//   - interstitials are capped as a real network caps them, on its side: a load finds no fill
//     within options.interstitialStartSeconds of the start, within
//     options.interstitialGapSeconds of the last one shown, or when
//     options.interstitialsPerHour were shown in the last hour (0 turns each cap off).
// Every load is recorded with its request, so tests can check the extras.
// Drawing: ad_overlay.h draws what visibleBanners() and fullScreenAd() report.
#pragma once

#include <memory>
#include <vector>

#include "platform/services/ads/ad_backend.h"

namespace engine::ads {

class SimulatedAdNetwork : public AdBackend {
public:
  struct Options {
    float loadDelaySeconds = 1;
    float rewardSeconds = 5;
    Reward reward{"unlock", 1};
    float interstitialStartSeconds = 0;
    float interstitialGapSeconds = 0;
    int interstitialsPerHour = 0;
  };
  struct LoadRecord {
    AdFormat format;
    std::string adUnitId;
    AdRequest request;
  };

  SimulatedAdNetwork() = default;
  explicit SimulatedAdNetwork(Options options) : options(options) {}

  Options options;

  // Tests: loads of this format fail (with "No fill") while set.
  void SetLoadFailure(AdFormat format, bool fail);
  const std::vector<LoadRecord>& loads() const { return loads_; }
  int mediationInitializations() const { return mediationInits_; }
  bool loading(const AdSlot& ad) const;

  // What a child sees and can press.
  std::vector<std::shared_ptr<const AdSlot>> visibleBanners() const;
  std::shared_ptr<const AdSlot> fullScreenAd() const { return shown_; }
  // Seconds left of the rewarded video's countdown (0 when none is shown or it has ended).
  float rewardSecondsLeft() const;
  bool rewardGranted() const { return rewarded_; }
  // The close button of the full-screen ad; false when none is shown.
  bool CloseFullScreenAd();
  // The card itself: the advertiser's page would open, so the application is left.
  bool ClickFullScreenAd();

  void InitializeMediation() override { ++mediationInits_; }
  void Load(const std::shared_ptr<AdSlot>& ad, const AdRequest& request) override;
  void Show(const std::shared_ptr<AdSlot>& ad) override;
  void Destroy(const std::shared_ptr<AdSlot>& ad) override;
  void Advance(float unscaledSeconds) override;

private:
  struct PendingLoad {
    std::weak_ptr<AdSlot> ad;
    float remaining;
  };
  void Complete(const std::shared_ptr<AdSlot>& ad);
  // True when the frequency caps leave no interstitial to fill now.
  bool InterstitialCapped();

  std::vector<LoadRecord> loads_;
  std::vector<PendingLoad> pending_;
  std::vector<std::weak_ptr<AdSlot>> banners_;
  bool failing_[3] = {false, false, false};
  int mediationInits_ = 0;
  std::shared_ptr<AdSlot> shown_;  // the full-screen ad on screen
  float countdown_ = 0;
  bool rewarded_ = false;
  double clock_ = 0;                        // unscaled seconds advanced since the start
  std::vector<double> interstitialsShown_;  // when, within the last hour
};

// The current backend when it is the simulated network, else nullptr.
SimulatedAdNetwork* Simulator();

}  // namespace engine::ads
