// The ad manager on the simulated network: what every request carries, where the banner may
// be seen, how many loads each operation asks for, and the consent and watch-a-video panels.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tests/ads/ad_world.h"

using ads_test::AdFormat;
using ads_test::AdWorld;
using Extras = std::map<std::string, std::string>;

namespace {
// Every request says the app is for children; declined consent adds "npa".
const Extras kChild{{kChildDirectedExtra, "1"}, {kMaxContentRatingExtra, "G"}};
// Requests are compared with this map as a whole, so a missing key, a wrong value and an
// unexpected extra key each fail the comparison.
const Extras kNpa{{"npa", "1"}, {kChildDirectedExtra, "1"}, {kMaxContentRatingExtra, "G"}};

// The extras of the last load of a format.
Extras LastExtras(const AdWorld& w, AdFormat format) {
  // Each match overwrites the one before, so the newest load of the format wins. With no load of
  // that format the map stays empty, which is what a case that expects no request compares
  // against.
  Extras out;
  for (const auto& l : w.sim->loads())
    if (l.format == format) out = l.request.extras;
  return out;
}

// What a listener of the consent's events sees, after the scene's bindings have run.
struct Seen {
  std::string event;
  // Whether the key exists at the moment of the event, not which answer it holds.
  bool stored;
  size_t loads;
  bool shaking;  // the controller's feedback on the tapped choice
  bool operator==(const Seen&) const = default;
  // GoogleTest prints mismatching values through this operator; without it a failed comparison
  // would show raw bytes.
  friend std::ostream& operator<<(std::ostream& o, const Seen& s) {
    return o << s.event << " (stored " << s.stored << ", loads " << s.loads << ", shaking "
             << s.shaking << ")";
  }
};
}  // namespace

// The choice is written after the manager has started, so the extras can only match if the store
// is read when a request is made and not remembered from the start.
TEST(AdManager, EveryRequestCarriesTheStoredChoice) {
  struct Case {
    const char* stored;  // what "PersonalizeAds" holds
    std::function<void(engine::SettingsStore&)> store;
    bool requested;
    Extras extras;
  };
  const std::vector<Case> cases = {
      {"nothing", [](auto&) {}, false, {}},
      {"0", [](auto& s) { s.SetInt("PersonalizeAds", 0); }, true, kChild},
      {"1", [](auto& s) { s.SetInt("PersonalizeAds", 1); }, true, kNpa},
      {"7", [](auto& s) { s.SetInt("PersonalizeAds", 7); }, true, kNpa},
      {"-1", [](auto& s) { s.SetInt("PersonalizeAds", -1); }, true, kNpa},
      // Not an integer: treated as declined rather than as consent.
      {"a string", [](auto& s) { s.SetString("PersonalizeAds", "yes"); }, true, kNpa},
  };
  // Each case builds its own AdWorld, whose constructor resets the ads layer, so load counts begin
  // at zero and no stored choice carries over.
  for (const Case& c : cases) {
    AdWorld w(std::nullopt);
    w.ui.Frames();  // started without a choice: nothing requested
    c.store(w.store);
    w.ads->RequestBanner();
    w.ads->ShowInterstitial();  // none loaded: a request
    w.ads->RequestRewardBasedVideo();
    for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::RewardedVideo}) {
      // The start asked for nothing, so a count of 1 is exactly the request made above, and 0
      // means that the missing choice held it back.
      EXPECT_EQ(w.Loads(f), c.requested ? 1 : 0) << c.stored;
      EXPECT_EQ(LastExtras(w, f), c.extras) << c.stored;
    }
    if (c.requested) {
      // The video was requested last, so the newest load must carry the video's unit id and not
      // that of the banner or the interstitial.
      EXPECT_EQ(w.sim->loads().back().adUnitId, "video-id");
    }
  }
}

// The stored choice 0 lets the start request the banner itself. The activity at the moment the
// load completes decides whether it appears, while BannerIsLoad becomes true in either case.
TEST(AdManager, BannerIsSeenOnlyInTheHomeFamily) {
  struct Case {
    Game gameAtLoad;
    bool visibleAfterLoad;
  };
  for (const Case& c :
       {Case{Game::home, true}, Case{Game::fireworks, false}, Case{Game::glow, false}}) {
    AdWorld w(0);
    // Set before the first frame, because the ad manager starts in that frame and the load ends
    // 0.5 s later; the 0.7 s below cover both.
    w.gm->game = c.gameAtLoad;
    w.Seconds(0.7f);
    EXPECT_TRUE(w.ads->BannerIsLoad) << static_cast<int>(c.gameAtLoad);
    EXPECT_EQ(w.BannerVisible(), c.visibleAfterLoad) << static_cast<int>(c.gameAtLoad);
    // Back home: ShowBanner brings the loaded banner without a new request.
    w.gm->game = Game::home;
    w.ads->ShowBanner();
    EXPECT_TRUE(w.BannerVisible());
    // Still the single load from the start: neither hiding the banner at load time nor showing it
    // later may cost another request.
    EXPECT_EQ(w.Loads(AdFormat::Banner), 1);
    w.ads->HideBanner();
    EXPECT_FALSE(w.BannerVisible());
  }
}

TEST(AdManager, BannerThatFailedIsRequestedAgainAndHideBeforeAnyLoadDoesNothing) {
  AdWorld w(1);
  // The failure is switched on before any frame has run, so it already hits the request that the
  // start makes.
  w.sim->SetLoadFailure(AdFormat::Banner, true);
  w.ads->HideBanner();  // nothing loaded yet: nothing to hide, nothing requested
  w.Seconds(0.7f);
  EXPECT_FALSE(w.ads->BannerIsLoad);
  EXPECT_FALSE(w.BannerVisible());
  // This one load is the failed request of the start; HideBanner added none.
  EXPECT_EQ(w.Loads(AdFormat::Banner), 1);
  w.sim->SetLoadFailure(AdFormat::Banner, false);
  w.ads->ShowBanner();
  // The request goes out within the ShowBanner call, so the count moves from 1 to 2 at once, while
  // the banner itself is visible only after the load delay.
  EXPECT_EQ(w.Loads(AdFormat::Banner), 2);
  w.Seconds(0.7f);
  EXPECT_TRUE(w.BannerVisible());
}

// Every case runs in a fresh world: start, 0.7 s for the first loads, `before`, a count, `act`,
// and a second count. Only the difference is compared, so loads caused by the start or by the
// preparation do not have to be known.
TEST(AdManager, EachOperationRequestsExactlyItsLoads) {
  struct Counts {
    int banner, interstitial, video;
    bool operator==(const Counts&) const = default;
  };
  struct Case {
    const char* name;
    std::optional<int> consent;
    std::function<void(AdWorld&)> before;  // after the start and its loads
    std::function<void(AdWorld&)> act;
    Counts added;
  };
  auto nothing = [](AdWorld&) {};
  // The video lasts 1 s, so 1.2 s take it past its reward before it is closed. The two frames
  // afterwards let the close reach the manager, which then asks for the next video; that is the
  // one load expected per viewing.
  auto watchToTheEnd = [](AdWorld& w) {
    w.ads->WatchAd();
    w.Seconds(1.2f);
    w.sim->CloseFullScreenAd();
    w.ui.Frames(2);
  };
  const std::vector<Case> cases = {
      {"start without a choice", std::nullopt, nothing, nothing, {0, 0, 0}},
      {"answering the consent panel",
       std::nullopt,
       nothing,
       [](AdWorld& w) { w.ads->SetPersonalizeAds(false); },
       {1, 1, 1}},
      {"ShowBanner with a loaded banner",
       0,
       nothing,
       [](AdWorld& w) { w.ads->ShowBanner(); },
       {0, 0, 0}},
      {"HideBanner", 0, nothing, [](AdWorld& w) { w.ads->HideBanner(); }, {0, 0, 0}},
      {"ShowInterstitial with one loaded",
       0,
       nothing,
       [](AdWorld& w) { w.ads->ShowInterstitial(); },
       {0, 0, 0}},
      {"ShowInterstitial with none loaded",
       0,
       [](AdWorld& w) {
         // The first call uses up the interstitial loaded at the start, so the measured call finds
         // none and has to request one. The failure setting keeps any load from filling the gap in
         // between.
         w.sim->SetLoadFailure(AdFormat::Interstitial, true);
         w.ads->ShowInterstitial();
         w.Seconds(0.7f);
       },
       [](AdWorld& w) { w.ads->ShowInterstitial(); },
       {0, 1, 0}},
      {"closing an interstitial",
       0,
       [](AdWorld& w) { w.ads->ShowInterstitial(); },
       [](AdWorld& w) {
         // Closing is what triggers the request for the next interstitial; the frames give the
         // manager time to hear of it before the loads are counted.
         w.sim->CloseFullScreenAd();
         w.ui.Frames(2);
       },
       {0, 1, 0}},
      {"a video watched to the end", 0, nothing, watchToTheEnd, {0, 0, 1}},
      {"ten videos watched to the end",
       0,
       nothing,
       [&](AdWorld& w) {
         for (int i = 0; i < 10; ++i) {
           // Each viewing needs a loaded video, so the 0.7 s after it let the replacement finish
           // its 0.5 s load. Ten rounds must add exactly ten loads: a handler subscribed again on
           // each round would show up here as a growing surplus.
           watchToTheEnd(w);
           w.Seconds(0.7f);
         }
       },
       {0, 0, 10}},
      {"the watch panel opened with a video loaded",
       0,
       nothing,
       [](AdWorld& w) { w.gm->ShowWatchAd(true); },
       {0, 0, 0}},
      {"the watch panel opened with no video loaded",
       0,
       [](AdWorld& w) {
         // A new request that fails leaves the manager without a loaded video, although the start
         // had loaded one. Opening the panel must then ask again, and that single request is the
         // one counted.
         w.sim->SetLoadFailure(AdFormat::RewardedVideo, true);
         w.ads->RequestRewardBasedVideo();
         w.Seconds(0.7f);
       },
       [](AdWorld& w) { w.gm->ShowWatchAd(true); },
       {0, 0, 1}},
      {"WatchAd offline",
       0,
       [](AdWorld&) { engine::Device::SetNetworkReachable(false); },
       [](AdWorld& w) { w.ads->WatchAd(); },
       {0, 0, 0}},
  };
  for (const Case& c : cases) {
    AdWorld w(c.consent);
    w.Seconds(0.7f);
    c.before(w);
    // Taken after `before`, so the failing or preparatory loads made there are not charged to the
    // operation.
    const Counts start{w.Loads(AdFormat::Banner), w.Loads(AdFormat::Interstitial),
                       w.Loads(AdFormat::RewardedVideo)};
    c.act(w);
    const Counts end{w.Loads(AdFormat::Banner), w.Loads(AdFormat::Interstitial),
                     w.Loads(AdFormat::RewardedVideo)};
    const Counts added{end.banner - start.banner, end.interstitial - start.interstitial,
                       end.video - start.video};
    // The formats are compared one by one so that a failure names both the case and the format.
    EXPECT_EQ(added.banner, c.added.banner) << c.name;
    EXPECT_EQ(added.interstitial, c.added.interstitial) << c.name;
    EXPECT_EQ(added.video, c.added.video) << c.name;
  }
}

// Both answers go through the same steps, with true meaning declined. Mediation is initialised
// once even before there is an answer, but no ad is requested until then.
TEST(AdManager, FirstStartShowsOnlyTheConsentPanelAndAnAnswerClosesIt) {
  for (bool declined : {true, false}) {
    AdWorld w(std::nullopt);
    w.ui.Frames();
    EXPECT_EQ(w.sim->mediationInitializations(), 1);
    EXPECT_TRUE(w.gm->AdSettingsPanel->activeSelf());
    EXPECT_TRUE(w.sim->loads().empty());
    w.Seconds(0.5f);
    w.ads->SetPersonalizeAds(declined);
    // The default -5 is neither answer, so a key that was never written cannot pass for a stored
    // 0.
    EXPECT_EQ(w.store.GetInt("PersonalizeAds", -5), declined ? 1 : 0);
    EXPECT_TRUE(w.gm->AdSettingsPanel->activeSelf()) << "leaves with its animation";
    w.Seconds(0.45f);
    EXPECT_FALSE(w.gm->AdSettingsPanel->activeSelf());
    // No load existed before the answer, so every load in the list has to carry it.
    for (const auto& l : w.sim->loads())
      EXPECT_EQ(l.request.extras, declined ? kNpa : kChild) << declined;
  }
}

TEST(AdManager, AnAnswerIsAnnouncedBeforeItIsStoredAndOnceItsAdsAreAsked) {
  AdWorld w(std::nullopt);
  w.ui.Frames();
  std::vector<Seen> seen;
  auto record = [&](const char* event) {
    // The inner lambda runs long after record has returned, so it copies the parameter `event`;
    // the vector and the world outlive the listeners' calls and are used by reference.
    return [&, event] {
      seen.push_back({event, w.store.HasKey("PersonalizeAds"), w.sim->loads().size(),
                      static_cast<bool>(w.gm->EffectAnimation)});
    };
  };
  w.ads->onConsentChosen.AddListener(record("chosen"));
  w.ads->onConsentAnswered.AddListener(record("answered"));
  engine::SceneObject* choice = w.gm->AdSettingsPanel->child(0);
  // The feedback shakes the selected control, so without a selection `shaking` would be false in
  // both entries.
  w.ui.events->SetSelectedGameObject(choice);  // the parent's tap selected it
  w.ads->SetPersonalizeAds(true);
  // At "chosen" the key is still absent and no load has been made. At "answered" the key is there
  // and three loads have been made: banner, interstitial and video.
  EXPECT_EQ(seen, (std::vector<Seen>{{"chosen", false, 0, true}, {"answered", true, 3, true}}));
}

TEST(AdManager, ConsentPanelReopenedFromTheOptionsTakesTheirPlace) {
  AdWorld w(0);
  w.ui.Frames();
  EXPECT_FALSE(w.gm->AdSettingsPanel->activeSelf()) << "a choice is stored: no panel";
  w.gm->OptionsPanel->SetActive(true);
  w.gm->ShowAdSettingPanel(true);
  EXPECT_FALSE(w.gm->OptionsPanel->activeSelf());
  EXPECT_TRUE(w.gm->AdSettingsPanel->activeSelf());
  // The dialog hangs from the panel's top edge, so y = H places it a full panel height above its
  // anchor, out of view. It then slides down to -80, the resting place AdWorld::Panel gave it.
  const float H = w.gm->AdSettingsPanel->GetComponent<engine::RectTransform>()->rect().height;
  auto* dialog = w.gm->AdSettingsPanel->child(0)->GetComponent<engine::RectTransform>();
  EXPECT_FLOAT_EQ(dialog->anchoredPosition().y, H);
  w.Seconds(0.45f);
  EXPECT_FLOAT_EQ(dialog->anchoredPosition().y, -80);
}

TEST(AdManager, WatchButtonWorksOnlyWhileAVideoIsLoadedAndEachRewardUnlocksOnce) {
  AdWorld w(1);
  // Two locked pictures, with 3 selected: a reward must remove 3 and keep 5, and a reward granted
  // twice or to the wrong picture would change what is left.
  w.gm->LockedImageId = {3, 5};
  w.gm->SelectedImageID = 3;
  w.ui.Frames();
  EXPECT_FALSE(w.Interactable()) << "loading";
  w.Seconds(0.6f);
  EXPECT_TRUE(w.Interactable());

  w.gm->ShowWatchAd(true);
  w.Seconds(0.45f);
  w.ads->WatchAd();
  EXPECT_TRUE(w.ads->RewardBasedVideoOnScreen());
  // The video has now run 0.45 s of its 1 s, so the panel has closed but no reward has come yet;
  // the next 0.8 s bring the total to 1.25 s.
  w.Seconds(0.45f);
  EXPECT_FALSE(w.gm->AdWatchPanel->activeSelf()) << "closed behind the video";
  w.Seconds(0.8f);  // the reward comes at the end of the video
  EXPECT_EQ(w.gm->LockedImageId, std::vector<int32_t>{5});
  EXPECT_EQ(w.store.GetString("LockedImage"), "5");
  w.sim->CloseFullScreenAd();
  w.ui.Frames(2);
  EXPECT_FALSE(w.Interactable()) << "the next video is loading";
  EXPECT_EQ(w.gm->LockedImageId, std::vector<int32_t>{5}) << "one unlock per video";
  w.Seconds(0.6f);
  EXPECT_TRUE(w.Interactable());

  // Closed early: no reward.
  w.gm->SelectedImageID = 5;
  w.ads->WatchAd();
  // Half of the 1 s video, so it is closed before its reward is due. The 1.5 s after closing would
  // reveal a reward that still arrived late.
  w.Seconds(0.5f);
  w.sim->CloseFullScreenAd();
  w.Seconds(1.5f);
  EXPECT_EQ(w.gm->LockedImageId, std::vector<int32_t>{5});

  // A failing network leaves the button disabled.
  engine::Device::SetNetworkReachable(false);
  w.ads->RequestRewardBasedVideo();
  w.Seconds(0.6f);
  EXPECT_FALSE(w.Interactable());
}

TEST(AdManager, WatchAdOfflineKeepsThePanelOpen) {
  AdWorld w(1);
  // The video finishes loading before the network goes away, so it is the missing connection that
  // stops WatchAd, not the lack of a video.
  w.Seconds(0.6f);
  engine::Device::SetNetworkReachable(false);
  w.gm->ShowWatchAd(true);
  w.Seconds(0.45f);
  // Counted once the panel is open, so that only loads made by WatchAd itself would show.
  const size_t loads = w.sim->loads().size();
  w.ads->WatchAd();
  w.Seconds(0.5f);
  EXPECT_TRUE(w.gm->AdWatchPanel->activeSelf());
  EXPECT_EQ(w.sim->fullScreenAd(), nullptr);
  EXPECT_EQ(w.sim->loads().size(), loads);
}

TEST(AdManager, KeepsWorkingWhenTheAdsLayerStartsAfreshUnderIt) {
  AdWorld w(1);
  w.Seconds(0.6f);
  ASSERT_TRUE(w.Interactable());
  // Kept only as an address to compare with the new video; it is not dereferenced after the reset.
  const engine::ads::RewardBasedVideoAd* old = w.ads->rewardBasedVideo.get();

  // The layer lets go of its shared video while the manager still holds and listens to it.
  engine::ads::ResetAds();
  // The simulator is fetched again after the reset and its delay set again, so that the checks
  // just after the request still see the video loading.
  w.sim = engine::ads::Simulator();
  w.sim->options.loadDelaySeconds = 0.5f;
  w.ads->RequestRewardBasedVideo();
  auto& video = engine::ads::RewardBasedVideoAd::Instance();
  EXPECT_NE(&video, old);
  EXPECT_EQ(w.ads->rewardBasedVideo.get(), &video);
  EXPECT_EQ(video.OnAdLoaded().handlerCount(), 1u) << "subscribed once to the new video";
  EXPECT_FALSE(w.Interactable());
  w.Seconds(0.6f);
  EXPECT_TRUE(w.Interactable()) << "the new video's load reaches the manager";

  // Once more, and the manager then goes last, unsubscribing from the video it still holds.
  engine::ads::ResetAds();
}
