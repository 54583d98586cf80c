// The seam between the ads the game holds and the network that fills them. A backend (the
// desktop's simulated network, or a phone SDK) receives loads and shows, and reports results
// with PostAdEvent, from any thread. Events are queued and delivered on the main thread, in
// the input phase of the next frame, never inside the call that caused them. An ad's loaded
// state changes when its events are delivered, so the game never sees a half-reported result.
#pragma once

#include <memory>
#include <string>

#include "platform/services/ads/ad_types.h"

namespace engine::ads {

enum class AdEventKind { Loaded, FailedToLoad, Opening, Closed, LeavingApplication, Rewarded };

// The state one ad shares with its backend and with its queued events.
struct AdSlot {
  AdFormat format = AdFormat::Banner;
  std::string adUnitId;
  AdSize size;
  AdPosition position = AdPosition::Bottom;

  bool loaded = false;     // a load succeeded and the ad was not shown since
  bool destroyed = false;  // no more events reach the game
  bool visible = true;     // banners: shown (when loaded) unless hidden
  int id = 0;              // unique per slot, for backends and logs

  AdEvent<> onLoaded;
  AdEvent<AdFailedToLoadEventArgs> onFailedToLoad;
  AdEvent<> onOpening;
  AdEvent<> onClosed;
  AdEvent<> onLeavingApplication;
  AdEvent<Reward> onRewarded;
};

std::shared_ptr<AdSlot> NewAdSlot(AdFormat format, std::string adUnitId, AdSize size = {},
                                  AdPosition position = AdPosition::Bottom);

class AdBackend {
public:
  virtual ~AdBackend() = default;
  virtual void InitializeMediation() = 0;
  virtual void Load(const std::shared_ptr<AdSlot>& ad, const AdRequest& request) = 0;
  virtual void Show(const std::shared_ptr<AdSlot>& ad) = 0;
  virtual void Hide(const std::shared_ptr<AdSlot>&) {}
  virtual void Destroy(const std::shared_ptr<AdSlot>& ad) = 0;
  // Height of a banner of this size in screen pixels.
  virtual float BannerHeightPixels(const AdSize& size) const;
  // Once per frame on the main thread, just before queued events are delivered.
  virtual void Advance(float /*unscaledSeconds*/) {}
};

// The backend in use: the simulated network until SetAdBackend installs another (nullptr
// installs a fresh simulated network).
AdBackend& CurrentAdBackend();
void SetAdBackend(std::unique_ptr<AdBackend> backend);

// Queues an event of ad for the main thread. Thread-safe.
void PostAdEvent(const std::shared_ptr<AdSlot>& ad, AdEventKind kind,
                 AdFailedToLoadEventArgs failure = {}, Reward reward = {});
// Delivers the events queued before this call; the frame hook calls it, tests may too.
void DeliverAdEvents();
size_t QueuedAdEvents();
// Makes sure the current scene runs the ads' frame hook (advance the backend, deliver events).
void EnsureAdPump();

namespace detail {
void DropQueuedAdEvents();
}

// A fresh start: drops queued events, lets go of the shared rewarded video (a user still
// holding it keeps its own until it lets go; the next Instance() is a new video with no
// subscribers), and installs a new simulated network. For tests and for a new scene.
void ResetAds();

}  // namespace engine::ads
