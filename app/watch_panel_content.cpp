#include "app/watch_panel_content.h"

#include "ads/ad_manager.h"
#include "app/game_manager.h"
#include "platform/core/scene_object.h"
#include "platform/gfx/sprite.h"
#include "platform/services/device.h"
#include "platform/ui/graphic.h"

void WatchPanelContent::ShowPicture(std::shared_ptr<engine::SpriteImage> picture) {
  if (!Preview) return;
  Preview->object().SetActive(picture != nullptr);
  Preview->sprite = std::move(picture);
}

bool WatchPanelContent::VideoUnavailable() {
  // A grown-up's unlock needs no video, nor a network.
  if (GameManager::instance && GameManager::instance->Locks == EditionOptions::LockMode::Gate)
    return false;
  const bool reachable = engine::Device::networkReachable();
  const AdManager* ads = AdManager::instance;
  if (!ads) return !reachable;
  if (ads->CheckRewardBasedVideo()) return false;
  return !reachable || ads->RewardBasedVideoFailed();
}

void WatchPanelContent::OnEnable() {
  wasReachable_ = engine::Device::networkReachable();
  ShowSign();
}

void WatchPanelContent::Update() {
  // The network came back while the panel is open: a video that failed for want of it is
  // asked for again, so the watch button wakes up without closing and reopening the panel.
  const bool reachable = engine::Device::networkReachable();
  if (reachable && !wasReachable_)
    if (AdManager* ads = AdManager::instance;
        ads && ads->RewardBasedVideoFailed() && !ads->RewardBasedVideoOnScreen())
      ads->RequestRewardBasedVideo();
  wasReachable_ = reachable;
  ShowSign();
}

void WatchPanelContent::ShowSign() {
  const bool shown = VideoUnavailable();
  if (NoNetworkSign && NoNetworkSign->activeSelf() != shown) NoNetworkSign->SetActive(shown);
}

void WatchPanelContent::Reflect(engine::FieldVisitor& v) {
  v.Ref("Preview", Preview);
  v.Ref("NoNetworkSign", NoNetworkSign);
}
