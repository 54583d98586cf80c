#include "ads/ad_manager.h"

#include "platform/services/device.h"
#include "platform/store/settings_store.h"

using engine::SettingsStore;
namespace ads = engine::ads;

namespace {
// An absent key means that no choice has been made, 0 leaves requests without the "npa" extra, and
// another value adds it.
constexpr const char* kConsentKey = "PersonalizeAds";
}

AdManager::AdManager(const AdManager& o)
    : SingleInstance(o),
      BannerId(o.BannerId),
      RewardBasedVideoadId(o.RewardBasedVideoadId),
      InterstitialId(o.InterstitialId),
      RewardedVideos(o.RewardedVideos),
      Banners(o.Banners),
      PersonalisedAds(o.PersonalisedAds),
      onConsentNeeded(o.onConsentNeeded),
      onConsentChosen(o.onConsentChosen),
      onConsentAnswered(o.onConsentAnswered),
      onWatchStarted(o.onWatchStarted),
      onRewarded(o.onRewarded),
      onVideoAvailable(o.onVideoAvailable),
      onBannerLoaded(o.onBannerLoaded) {}

// The handlers capture this, and the shared video can outlive the manager, so they must be off it
// by now. After OnDestroy the ids are already zero and this call does nothing.
AdManager::~AdManager() {
  UnsubscribeVideo();
}

void AdManager::OnDestroy() {
  UnsubscribeVideo();
}

void AdManager::Start() {
  ads::MobileAds::InitializeMediation();
  if (!SettingsStore::Current().HasKey(kConsentKey)) {
    // Nothing is requested until a parent has answered.
    onConsentNeeded.Invoke();
    return;
  }
  RequestBanner();
  RequestInterstitial();
  if (RewardedVideos) RequestRewardBasedVideo();
}

std::optional<ads::AdRequest> AdManager::CreateAdRequest() const {
  const SettingsStore& store = SettingsStore::Current();
  if (!store.HasKey(kConsentKey)) return std::nullopt;
  // A value that is not an integer counts as declined: the safe side for a child's device.
  const int v = store.GetInt(kConsentKey, 1);
  ads::AdRequestBuilder builder;
  if (v != 0 || !PersonalisedAds) builder.AddExtra("npa", "1");
  // The game is for young children whatever the parent answered: the network is told so, and
  // gets no advertisement above a general audience's rating.
  builder.AddExtra(kChildDirectedExtra, "1");
  builder.AddExtra(kMaxContentRatingExtra, "G");
  return builder.Build();
}

void AdManager::RequestBanner() {
  // Every banner request (start-up, the consent's answer, ShowBanner) passes here.
  if (!Banners) return;
  if (bannerView) bannerView->Destroy();
  bannerView = std::make_unique<ads::BannerView>(BannerId, ads::AdSize::SmartBanner(),
                                                 ads::AdPosition::Bottom);
  bannerView->OnAdLoaded() += [this] { HandleOnAdLoaded(); };
  bannerView->OnAdFailedToLoad() += [this](const auto& e) { HandleOnAdFailedToLoad(e); };
  bannerView->LoadAd(CreateAdRequest());
}

void AdManager::RequestInterstitial() {
  if (interstitial) interstitial->Destroy();
  interstitial = std::make_unique<ads::InterstitialAd>(InterstitialId);
  interstitial->OnAdFailedToLoad() +=
      [this](const auto& e) { interstitialHandleOnAdFailedToLoad(e); };
  interstitial->OnAdOpening() += [this] { interstitialHandleOnAdOpened(); };
  interstitial->OnAdClosed() += [this] { interstitialHandleOnAdClosed(); };
  interstitial->OnAdLeavingApplication() += [this] { interstitialHandleOnAdLeavingApplication(); };
  interstitial->LoadAd(CreateAdRequest());
}

void AdManager::RequestRewardBasedVideo() {
  // After ResetAds the shared video is a new one: the old one loses this manager's handlers.
  std::shared_ptr<ads::RewardBasedVideoAd> shared = ads::RewardBasedVideoAd::Shared();
  if (shared != rewardBasedVideo) {
    UnsubscribeVideo();
    rewardBasedVideo = std::move(shared);
  }
  // The shared video keeps its subscriptions: one set per manager, so each event reaches each
  // handler once however many requests follow.
  if (!videoHandlers_[0]) {
    videoHandlers_ = {
        rewardBasedVideo->OnAdLoaded() += [this] { HandleRewardBasedVideoLoaded(); },
        rewardBasedVideo->OnAdFailedToLoad() +=
        [this](const auto& e) { HandleRewardBasedVideoFailedToLoad(e); },
        rewardBasedVideo->OnAdRewarded() +=
        [this](const auto& r) { HandleRewardBasedVideoRewarded(r); },
        rewardBasedVideo->OnAdClosed() += [this] { HandleRewardBasedVideoClosed(); },
    };
  }
  SetWatchButtonInteractable(false);
  videoFailed_ = false;
  rewardBasedVideo->LoadAd(CreateAdRequest(), RewardBasedVideoadId);
}

// With no banner loaded this starts a new request, which also replaces one still loading.
void AdManager::ShowBanner() {
  if (BannerIsLoad && bannerView)
    bannerView->Show();
  else
    RequestBanner();
}

void AdManager::HideBanner() {
  // A banner still loading can't be hidden here; HandleOnAdLoaded hides it on arrival if the game
  // has left the home family.
  if (BannerIsLoad && bannerView) bannerView->Hide();
}

void AdManager::ShowInterstitial() {
  if (interstitial && interstitial->IsLoaded())
    interstitial->Show();
  else
    RequestInterstitial();  // replaces one that failed or is still loading
}

void AdManager::WatchAd() {
  // Offline the panel stays open and nothing is asked of the network.
  if (!engine::Device::networkReachable()) return;
  if (CheckRewardBasedVideo()) {
    videoOnScreen_ = true;
    rewardBasedVideo->Show();
  } else {
    RequestRewardBasedVideo();
  }
  onWatchStarted.Invoke();
}

bool AdManager::CheckRewardBasedVideo() const {
  return rewardBasedVideo && rewardBasedVideo->IsLoaded();
}

void AdManager::SetPersonalizeAds(bool State) {
  onConsentChosen.Invoke();
  SettingsStore& store = SettingsStore::Current();
  store.SetInt(kConsentKey, State ? 1 : 0);
  // A parent's answer is kept at once, not only when the game goes to the background.
  store.Save();
  RequestBanner();
  RequestInterstitial();
  if (RewardedVideos) RequestRewardBasedVideo();
  onConsentAnswered.Invoke();
}

void AdManager::HandleOnAdLoaded() {
  BannerIsLoad = true;
  // Only the home family (home, gallery, painting) shows the banner: the controller, which
  // knows the running activity, hides it elsewhere.
  onBannerLoaded.Invoke(*this);
}

void AdManager::HandleOnAdFailedToLoad(const ads::AdFailedToLoadEventArgs&) {
  BannerIsLoad = false;
}

void AdManager::interstitialHandleOnAdFailedToLoad(const ads::AdFailedToLoadEventArgs&) {}
void AdManager::interstitialHandleOnAdOpened() {}
void AdManager::interstitialHandleOnAdLeavingApplication() {}

void AdManager::interstitialHandleOnAdClosed() {
  RequestInterstitial();
}

void AdManager::HandleRewardBasedVideoLoaded() {
  videoFailed_ = false;
  SetWatchButtonInteractable(true);
}

void AdManager::HandleRewardBasedVideoFailedToLoad(const ads::AdFailedToLoadEventArgs&) {
  videoFailed_ = true;
  SetWatchButtonInteractable(false);
}

void AdManager::HandleRewardBasedVideoRewarded(const ads::Reward&) {
  onRewarded.Invoke();
}

void AdManager::HandleRewardBasedVideoClosed() {
  videoOnScreen_ = false;
  RequestRewardBasedVideo();
}

void AdManager::SetWatchButtonInteractable(bool interactable) {
  // Without videos the button is the scene's (a grown-up's unlock does not wait for one).
  if (!RewardedVideos) return;
  onVideoAvailable.Invoke(interactable);
}

void AdManager::UnsubscribeVideo() {
  // The four ids are set and cleared together, so the first stands for all of them.
  if (!rewardBasedVideo || !videoHandlers_[0]) return;
  rewardBasedVideo->OnAdLoaded().Remove(videoHandlers_[0]);
  rewardBasedVideo->OnAdFailedToLoad().Remove(videoHandlers_[1]);
  rewardBasedVideo->OnAdRewarded().Remove(videoHandlers_[2]);
  rewardBasedVideo->OnAdClosed().Remove(videoHandlers_[3]);
  videoHandlers_ = {};
}

void AdManager::Reflect(engine::FieldVisitor& v) {
  v.Field("BannerId", BannerId);
  v.Field("RewardBasedVideoadId", RewardBasedVideoadId);
  v.Field("InterstitialId", InterstitialId);
  v.Field("BannerIsLoad", BannerIsLoad);
  v.Field("Banners", Banners);
  v.Field("PersonalisedAds", PersonalisedAds);
  onConsentNeeded.Reflect(v, "onConsentNeeded");
  onConsentChosen.Reflect(v, "onConsentChosen");
  onConsentAnswered.Reflect(v, "onConsentAnswered");
  onWatchStarted.Reflect(v, "onWatchStarted");
  onRewarded.Reflect(v, "onRewarded");
  onVideoAvailable.Reflect(v, "onVideoAvailable");
  onBannerLoaded.Reflect(v, "onBannerLoaded");
}
