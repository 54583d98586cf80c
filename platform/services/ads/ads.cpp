/*
 * Gives the game its banner, interstitial and rewarded video objects, each a thin handle on a
 * shared AdSlot. Requests go through the slot to the current backend; results return as queued
 * events, and their delivery is what sets loaded. That delivery needs the frame hook, so loading
 * and showing call EnsureAdPump first. Once a slot is marked destroyed, loads and shows on it do
 * nothing.
 */
#include "platform/services/ads/ads.h"

#include "platform/core/log.h"
#include "platform/core/screen.h"

namespace engine::ads {
namespace {
void Load(const std::shared_ptr<AdSlot>& slot, const std::optional<AdRequest>& request) {
  EnsureAdPump();
  // Without a request nothing is sent, and the slot keeps its loaded state.
  if (slot->destroyed || !request) return;
  CurrentAdBackend().Load(slot, *request);
}

bool ShowFullScreen(const std::shared_ptr<AdSlot>& slot, const char* what) {
  EnsureAdPump();
  if (slot->destroyed) return false;
  if (!slot->loaded) {
    Log(std::string(what) + ": not loaded, nothing shown");
    return false;
  }
  // Cleared before the backend is called, so of two shows after one load the second is only
  // logged.
  slot->loaded = false;  // a shown ad is used up; the next show needs a new load
  CurrentAdBackend().Show(slot);
  return true;
}

void DestroySlot(const std::shared_ptr<AdSlot>& slot) {
  // Makes destruction idempotent: an explicit Destroy followed by the destructor informs the
  // backend once. The flag also makes Deliver skip events still queued for this slot.
  if (slot->destroyed) return;
  slot->destroyed = true;
  slot->loaded = false;
  CurrentAdBackend().Destroy(slot);
}
}  // namespace

void MobileAds::InitializeMediation() {
  EnsureAdPump();
  CurrentAdBackend().InitializeMediation();
}

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : slot_(NewAdSlot(AdFormat::Banner, std::move(adUnitId), size, position)) {
  EnsureAdPump();
}

BannerView::~BannerView() {
  Destroy();
}

void BannerView::LoadAd(const std::optional<AdRequest>& request) {
  Load(slot_, request);
}

void BannerView::Show() {
  EnsureAdPump();
  if (slot_->destroyed) return;
  // Unlike the full-screen formats, a banner may be shown before it has loaded; the flag simply
  // records the wish.
  slot_->visible = true;
  CurrentAdBackend().Show(slot_);
}

void BannerView::Hide() {
  EnsureAdPump();
  if (slot_->destroyed) return;
  slot_->visible = false;
  CurrentAdBackend().Hide(slot_);
}

void BannerView::Destroy() {
  DestroySlot(slot_);
}

float BannerView::GetHeightInPixels() const {
  return CurrentAdBackend().BannerHeightPixels(slot_->size);
}

float BannerView::GetWidthInPixels() const {
  if (slot_->size.fullWidth) return static_cast<float>(Screen::width);
  // At 480 dpi a unit is 3 pixels, so a 320-unit banner is 960 wide. An unknown density counts as
  // one pixel per unit.
  const float density = Screen::dpi > 0 ? Screen::dpi / 160.f : 1.f;
  return slot_->size.width * density;
}

InterstitialAd::InterstitialAd(std::string adUnitId)
    : slot_(NewAdSlot(AdFormat::Interstitial, std::move(adUnitId))) {
  EnsureAdPump();
}

InterstitialAd::~InterstitialAd() {
  Destroy();
}

void InterstitialAd::LoadAd(const std::optional<AdRequest>& request) {
  Load(slot_, request);
}

bool InterstitialAd::IsLoaded() const {
  return slot_->loaded && !slot_->destroyed;
}

void InterstitialAd::Show() {
  ShowFullScreen(slot_, "Interstitial");
}

void InterstitialAd::Destroy() {
  DestroySlot(slot_);
}

RewardBasedVideoAd::RewardBasedVideoAd() : slot_(NewAdSlot(AdFormat::RewardedVideo, "")) {}

void RewardBasedVideoAd::LoadAd(const std::optional<AdRequest>& request,
                                const std::string& adUnitId) {
  // The unit id changes only along with a real request, since Load ignores an empty one.
  if (request) slot_->adUnitId = adUnitId;
  Load(slot_, request);
}

bool RewardBasedVideoAd::IsLoaded() const {
  return slot_->loaded;
}

void RewardBasedVideoAd::Show() {
  ShowFullScreen(slot_, "Rewarded video");
}

}  // namespace engine::ads

namespace engine::ads {
namespace {
std::shared_ptr<RewardBasedVideoAd>& SharedVideo() {
  static std::shared_ptr<RewardBasedVideoAd> video;
  return video;
}
}  // namespace

std::shared_ptr<RewardBasedVideoAd> RewardBasedVideoAd::Shared() {
  EnsureAdPump();
  auto& video = SharedVideo();
  if (!video) video.reset(new RewardBasedVideoAd());
  return video;
}

// The reference outlives the temporary pointer because SharedVideo keeps its own share. ResetAds
// gives that share up, so code that spans a reset should hold the pointer from Shared instead.
RewardBasedVideoAd& RewardBasedVideoAd::Instance() {
  return *Shared();
}

// Banners and interstitials the game still holds keep their slots and flags; only pending events,
// the backend and the shared video are replaced.
void ResetAds() {
  detail::DropQueuedAdEvents();
  SetAdBackend(nullptr);
  SharedVideo().reset();
}

}  // namespace engine::ads
