/*
 * Plays an ad network's part in frame time: Load and Show set up state, and Advance moves it on,
 * finishing loads and running the video's countdown. Results leave through PostAdEvent, so a
 * slot's loaded flag is read here but not written. The single full-screen ad is held by a strong
 * reference, while pending loads and banners are weak, so these two lists do not keep an ad alive.
 */
#include "platform/services/ads/simulated_ad_network.h"
#include "platform/core/frame_demand.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/services/device.h"

namespace engine::ads {

void SimulatedAdNetwork::SetLoadFailure(AdFormat format, bool fail) {
  failing_[static_cast<int>(format)] = fail;
}

bool SimulatedAdNetwork::loading(const AdSlot& ad) const {
  return std::any_of(pending_.begin(), pending_.end(),
                     [&](const PendingLoad& p) { return p.ad.lock().get() == &ad; });
}

void SimulatedAdNetwork::Load(const std::shared_ptr<AdSlot>& ad, const AdRequest& request) {
  loads_.push_back({ad->format, ad->adUnitId, request});
  // A new load of the same ad replaces one still in flight: one result per ad.
  std::erase_if(pending_, [&](const PendingLoad& p) { return p.ad.lock() == ad; });
  // Even with a delay of 0 the result waits for the next Advance; it is never posted from inside
  // Load.
  pending_.push_back({ad, std::max(0.f, options.loadDelaySeconds)});
  if (ad->format == AdFormat::Banner &&
      std::none_of(banners_.begin(), banners_.end(), [&](auto& b) { return b.lock() == ad; }))
    banners_.push_back(ad);
}

void SimulatedAdNetwork::Show(const std::shared_ptr<AdSlot>& ad) {
  if (ad->format == AdFormat::Banner) return;  // banners are drawn while visible
  if (shown_) {
    Log("Simulated ads: an ad is already on screen, the new one is not shown");
    return;
  }
  shown_ = ad;
  rewarded_ = false;
  // Times are appended from a clock that never runs backwards, so back() is the latest show. The
  // caps count shows, not loads.
  if (ad->format == AdFormat::Interstitial) interstitialsShown_.push_back(clock_);
  countdown_ = ad->format == AdFormat::RewardedVideo ? std::max(0.f, options.rewardSeconds) : 0;
  PostAdEvent(ad, AdEventKind::Opening);
}

void SimulatedAdNetwork::Destroy(const std::shared_ptr<AdSlot>& ad) {
  std::erase_if(pending_, [&](const PendingLoad& p) { return p.ad.lock() == ad; });
  // Banners need no step here: visibleBanners skips destroyed slots, and Advance drops expired
  // ones.
  if (shown_ == ad) shown_.reset();
}

void SimulatedAdNetwork::Advance(float unscaledSeconds) {
  clock_ += std::max(0.f, unscaledSeconds);
  std::vector<std::shared_ptr<AdSlot>> due;
  for (PendingLoad& p : pending_) {
    // With a delay of 1 and frames of 0.4 seconds, remaining goes 0.6, 0.2, -0.2, so the load ends
    // in the third frame.
    p.remaining -= unscaledSeconds;
    if (p.remaining <= 0)
      if (auto ad = p.ad.lock()) due.push_back(ad);
  }
  // The strong references in due keep the finished ads alive after their pending entries are gone.
  std::erase_if(pending_, [](const PendingLoad& p) { return p.remaining <= 0 || p.ad.expired(); });
  for (const auto& ad : due) Complete(ad);

  std::erase_if(banners_, [](const auto& b) { return b.expired(); });

  if (shown_ && shown_->format == AdFormat::RewardedVideo && !rewarded_) {
    countdown_ -= unscaledSeconds;
    if (countdown_ <= 0) {
      countdown_ = 0;
      // Setting the flag grants the reward once per showing; Show clears it. A rewardSeconds of 0
      // grants it in the first Advance after Show.
      rewarded_ = true;
      PostAdEvent(shown_, AdEventKind::Rewarded, {}, options.reward);
    }
  }
  // Loads complete and the video's countdown runs only in frames.
  if (!pending_.empty() || (shown_ && shown_->format == AdFormat::RewardedVideo && !rewarded_))
    FrameDemand::Request();
}

// Conditions are read when the load ends, not when it starts. An unreachable network is reported
// ahead of a forced failure or a cap.
void SimulatedAdNetwork::Complete(const std::shared_ptr<AdSlot>& ad) {
  if (!Device::networkReachable())
    PostAdEvent(ad, AdEventKind::FailedToLoad, {"Network Error"});
  else if (failing_[static_cast<int>(ad->format)] ||
           (ad->format == AdFormat::Interstitial && InterstitialCapped()))
    PostAdEvent(ad, AdEventKind::FailedToLoad, {"No fill"});
  else
    PostAdEvent(ad, AdEventKind::Loaded);
}

bool SimulatedAdNetwork::InterstitialCapped() {
  constexpr double kHour = 3600;
  // A show at 100 leaves the hourly count once the clock reaches 3700.
  std::erase_if(interstitialsShown_, [&](double t) { return clock_ - t >= kHour; });
  if (clock_ < options.interstitialStartSeconds) return true;
  // With a gap of 60 and a show at 100, a load ending at 150 finds no fill and one ending at 160
  // may be filled.
  if (!interstitialsShown_.empty() &&
      clock_ - interstitialsShown_.back() < options.interstitialGapSeconds)
    return true;
  return options.interstitialsPerHour > 0 &&
         static_cast<int>(interstitialsShown_.size()) >= options.interstitialsPerHour;
}

std::vector<std::shared_ptr<const AdSlot>> SimulatedAdNetwork::visibleBanners() const {
  std::vector<std::shared_ptr<const AdSlot>> out;
  for (const auto& weak : banners_)
    if (auto b = weak.lock(); b && b->loaded && b->visible && !b->destroyed) out.push_back(b);
  return out;
}

float SimulatedAdNetwork::rewardSecondsLeft() const {
  return shown_ && shown_->format == AdFormat::RewardedVideo ? countdown_ : 0;
}

bool SimulatedAdNetwork::CloseFullScreenAd() {
  if (!shown_) return false;
  // The event is posted first because it needs the slot that reset lets go of. Once shown_ is
  // empty, Advance stops the countdown, so an early close earns no reward.
  PostAdEvent(shown_, AdEventKind::Closed);
  shown_.reset();
  return true;
}

bool SimulatedAdNetwork::ClickFullScreenAd() {
  if (!shown_) return false;
  // The card stays up after a click; only closing or destroying the ad takes it down.
  PostAdEvent(shown_, AdEventKind::LeavingApplication);
  return true;
}

SimulatedAdNetwork* Simulator() {
  return dynamic_cast<SimulatedAdNetwork*>(&CurrentAdBackend());
}

}  // namespace engine::ads
