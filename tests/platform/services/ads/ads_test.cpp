// The ads' life on the simulated network: loads, failures, shows and the order of events, all
// delivered in the frame loop.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/services/ads/ads.h"
#include "platform/services/ads/simulated_ad_network.h"
#include "platform/services/device.h"

using namespace engine;
using namespace engine::ads;

namespace {
// Runs ads against the simulated network with a hand-driven clock and checks which events arrive,
// in what order and in which frame. Calls such as LoadAd and Show act on the simulator at once,
// while their events reach the handlers only when the scene runs a frame. The handlers append to
// one shared list that the tests compare whole, so a missing, repeated or unexpected event fails
// them. With frames of 0.1 s and a load delay of 0.5 s, four frames are too few for a load and six
// are enough, with a margin for rounding.
constexpr float kFrame = 0.1f;

AdRequest Npa() {
  return AdRequestBuilder().AddExtra("npa", "1").Build();
}

struct Ads : ::testing::Test {
  void SetUp() override {
    Time::Reset();
    ResetAds();
    Device::SetNetworkReachable(true);
    sim = Simulator();
    // A fatal failure in SetUp makes gtest skip the test body but still run TearDown, which copes
    // with a scene that was never created.
    ASSERT_NE(sim, nullptr);
    sim->options.loadDelaySeconds = 0.5f;
    sim->options.rewardSeconds = 1;
    scene = std::make_unique<Scene>();
    scene->Begin();
    SetLogEcho(false);
  }
  void TearDown() override {
    // The scene goes first, so no frame can run while the ads are being reset.
    scene.reset();
    ResetAds();
    Device::SetNetworkReachable(true);
    SetLogEcho(true);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene->Frame(kFrame);
  }
  // Handlers that write what happened into events.
  std::function<void()> Note(std::string what) {
    // The text is copied because the handler outlives this call. The fixture is held by pointer,
    // so it must still exist when the event is raised.
    return [this, what] { events.push_back(what); };
  }
  std::function<void(const AdFailedToLoadEventArgs&)> NoteFailure() {
    return [this](const AdFailedToLoadEventArgs& e) { events.push_back("failed: " + e.message); };
  }

  SimulatedAdNetwork* sim = nullptr;
  std::unique_ptr<Scene> scene;
  std::vector<std::string> events;
};
}  // namespace

TEST_F(Ads, BannerLoadsAfterItsDelayInTheFrameLoop) {
  BannerView banner("banner-id", AdSize::SmartBanner(), AdPosition::Bottom);
  banner.OnAdLoaded() += Note("loaded");
  banner.OnAdFailedToLoad() += NoteFailure();
  sim->options.loadDelaySeconds = 0;
  banner.LoadAd(Npa());
  EXPECT_TRUE(events.empty()) << "never inside the load call";
  // Even with no delay the result is not queued yet: the load waits for a frame to run.
  EXPECT_EQ(QueuedAdEvents(), 0u);

  sim->options.loadDelaySeconds = 0.5f;
  banner.LoadAd(Npa());  // replaces the load in flight: one result
  // 0.4 s of the 0.5 s delay. Two more frames make 0.6 s, and the single "loaded" shows that the
  // first load left no result of its own.
  Frames(4);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(sim->visibleBanners().empty());
  Frames(2);
  EXPECT_EQ(events, std::vector<std::string>{"loaded"});
  EXPECT_EQ(sim->visibleBanners().size(), 1u);

  // Hiding and showing take effect without a frame, and Show brings the loaded banner back without
  // another load.
  banner.Hide();
  EXPECT_TRUE(sim->visibleBanners().empty());
  banner.Show();
  EXPECT_EQ(sim->visibleBanners().size(), 1u);
  banner.Destroy();
  EXPECT_TRUE(sim->visibleBanners().empty());
}

TEST_F(Ads, LoadsFailOfflineOrWhenTheNetworkHasNoFill) {
  struct Case {
    const char* name;
    std::function<void()> breakIt;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"offline", [] { Device::SetNetworkReachable(false); }, "failed: Network Error"},
      {"no fill",
       [this] {
         for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::RewardedVideo})
           sim->SetLoadFailure(f, true);
       },
       "failed: No fill"},
  };
  for (const Case& c : cases) {
    events.clear();
    c.breakIt();
    BannerView banner("b", AdSize::SmartBanner(), AdPosition::Bottom);
    banner.OnAdFailedToLoad() += NoteFailure();
    InterstitialAd interstitial("i");
    interstitial.OnAdFailedToLoad() += NoteFailure();
    RewardBasedVideoAd& video = RewardBasedVideoAd::Instance();
    // The video is shared and outlives the loop, unlike the other two ads, so its handler is kept
    // by id and removed below. Otherwise the second case would note the video's failure twice and
    // end with four events instead of three.
    const int id = video.OnAdFailedToLoad() += NoteFailure();
    banner.LoadAd(Npa());
    interstitial.LoadAd(Npa());
    video.LoadAd(Npa(), "v");
    Frames(6);
    EXPECT_EQ(events, std::vector<std::string>(3, c.message)) << c.name;
    EXPECT_FALSE(interstitial.IsLoaded()) << c.name;
    EXPECT_FALSE(video.IsLoaded()) << c.name;
    EXPECT_TRUE(sim->visibleBanners().empty()) << c.name;
    video.OnAdFailedToLoad().Remove(id);
    // Both faults are undone whichever case ran. If the network stayed unreachable, the next case
    // could not get its own message.
    Device::SetNetworkReachable(true);
    for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::RewardedVideo})
      sim->SetLoadFailure(f, false);
  }
}

TEST_F(Ads, RequestsAreRecordedWithTheirExtras) {
  BannerView banner("banner-id", AdSize::SmartBanner(), AdPosition::Bottom);
  InterstitialAd interstitial("interstitial-id");
  banner.LoadAd(Npa());
  interstitial.LoadAd(AdRequestBuilder().Build());
  RewardBasedVideoAd::Instance().LoadAd(Npa(), "video-id");
  // No request (no consent choice yet): nothing is asked of the network and nothing follows.
  interstitial.LoadAd(std::nullopt);

  // No frame has run, so requests are recorded by the load call itself, in call order. The load
  // without a request would have been a fourth entry.
  const auto& loads = sim->loads();
  ASSERT_EQ(loads.size(), 3u);
  EXPECT_EQ(loads[0].format, AdFormat::Banner);
  EXPECT_EQ(loads[0].adUnitId, "banner-id");
  EXPECT_EQ(loads[0].request.extras, (std::map<std::string, std::string>{{"npa", "1"}}));
  EXPECT_EQ(loads[1].adUnitId, "interstitial-id");
  EXPECT_TRUE(loads[1].request.extras.empty());
  EXPECT_EQ(loads[2].format, AdFormat::RewardedVideo);
  EXPECT_EQ(loads[2].adUnitId, "video-id");
  EXPECT_EQ(loads[2].request, Npa());
}

TEST_F(Ads, InterstitialOpensLeavesAndCloses) {
  InterstitialAd ad("i");
  ad.OnAdOpening() += Note("opening");
  ad.OnAdLeavingApplication() += Note("leaving");
  ad.OnAdClosed() += Note("closed");
  {
    LogCapture log;
    // Showing too early is logged and opens nothing, and it leaves no event behind either, as the
    // empty list further down confirms.
    ad.Show();  // not loaded yet
    EXPECT_TRUE(log.Contains("not loaded"));
  }
  EXPECT_EQ(sim->fullScreenAd(), nullptr);

  ad.LoadAd(Npa());
  Frames(6);
  ASSERT_TRUE(ad.IsLoaded());
  ad.Show();
  EXPECT_FALSE(ad.IsLoaded()) << "a shown interstitial is used up";
  EXPECT_EQ(sim->fullScreenAd().get(), &ad.slot());
  // The ad already fills the screen, but its opening event waits for the next frame.
  EXPECT_TRUE(events.empty());
  Frames(1);
  EXPECT_TRUE(sim->ClickFullScreenAd());
  EXPECT_TRUE(sim->CloseFullScreenAd());
  EXPECT_EQ(sim->fullScreenAd(), nullptr);
  // The click and the close both happened since the last frame, so this one frame delivers both
  // events in the order they were raised.
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"opening", "leaving", "closed"}));
}

TEST_F(Ads, InterstitialsFillOnlyAsTheNetworksCapsAllow) {
  struct Case {
    const char* name;
    float start, gap;
    int perHour;
    // Seconds to wait before each attempt, and whether it fills.
    std::vector<std::pair<float, bool>> attempts;
  };
  // A cap of 0 means no limit. In the second case the loads at about 51 s and 61 s fall on either
  // side of the 60 s start, then the last two come about 172 s and 182 s after the show, around
  // the 180 s gap. In the third, two shows use up the hour: 3500 s later they still count, and 100
  // s after that both are over 3600 s old.
  const Case cases[] = {
      {"no caps", 0, 0, 0, {{0, true}, {0, true}, {0, true}, {0, true}}},
      {"none in the first minute, one per three",
       60,
       180,
       0,
       {{0, false}, {50, false}, {10, true}, {1, false}, {170, false}, {10, true}}},
      {"two an hour", 0, 0, 2, {{0, true}, {0, true}, {0, false}, {3500, false}, {100, true}}},
  };
  for (const Case& c : cases) {
    // Each case starts on a reset network so that earlier shows do not count against its caps. The
    // simulator pointer is fetched again after the reset.
    ResetAds();
    sim = Simulator();
    sim->options.loadDelaySeconds = 0.5f;
    sim->options.interstitialStartSeconds = c.start;
    sim->options.interstitialGapSeconds = c.gap;
    sim->options.interstitialsPerHour = c.perHour;
    InterstitialAd ad("i");
    int attempt = 0;
    for (const auto& [wait, fills] : c.attempts) {
      // Steps of 0.25 s are exact in a float, so the wait ends exactly on time: 170 s is 680
      // frames. A wait of 0 runs none.
      for (float t = 0; t < wait; t += 0.25f) scene->Frame(0.25f);
      ad.LoadAd(Npa());
      Frames(6);
      EXPECT_EQ(ad.IsLoaded(), fills) << c.name << ", attempt " << attempt++;
      // An attempt without a fill has nothing to show.
      if (!ad.IsLoaded()) continue;
      ad.Show();
      sim->CloseFullScreenAd();
      Frames(1);
    }
  }
}

TEST_F(Ads, RewardedVideoRewardsAtTheEndThenCloses) {
  RewardBasedVideoAd& video = RewardBasedVideoAd::Instance();
  EXPECT_EQ(&video, &RewardBasedVideoAd::Instance()) << "one shared video";
  video.OnAdLoaded() += Note("loaded");
  video.OnAdRewarded() += [this](const Reward& r) {
    // The amount is cut to an integer so that it prints as 1 and not as 1.000000.
    events.push_back("rewarded " + r.type + " " + std::to_string(static_cast<int>(r.amount)));
  };
  video.OnAdClosed() += Note("closed");

  // The subscriptions stay: each round raises each event once.
  for (int round = 0; round < 3; ++round) {
    events.clear();
    video.LoadAd(Npa(), "v");
    Frames(6);
    ASSERT_TRUE(video.IsLoaded()) << round;
    video.Show();
    // Half of the 1 s countdown. The six frames after it bring the total to 1.1 s, past the end.
    Frames(5);
    EXPECT_GT(sim->rewardSecondsLeft(), 0) << "the countdown is running";
    Frames(6);
    EXPECT_TRUE(sim->rewardGranted());
    sim->CloseFullScreenAd();
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "rewarded unlock 1", "closed"})) << round;
  }
}

TEST_F(Ads, ClosingAVideoBeforeItsEndGivesNoReward) {
  RewardBasedVideoAd& video = RewardBasedVideoAd::Instance();
  video.OnAdRewarded() += [this](const Reward&) { events.push_back("rewarded"); };
  video.OnAdClosed() += Note("closed");
  video.LoadAd(Npa(), "v");
  Frames(6);
  video.Show();
  Frames(3);
  sim->CloseFullScreenAd();
  // Two more seconds, long enough for the countdown to have ended had it gone on after the close.
  Frames(20);
  EXPECT_EQ(events, std::vector<std::string>{"closed"});
}

TEST_F(Ads, AGoneAdHearsNothingMore) {
  auto banner = std::make_unique<BannerView>("b", AdSize::SmartBanner(), AdPosition::Bottom);
  banner->OnAdLoaded() += Note("first loaded");
  banner->LoadAd(Npa());
  banner.reset();  // replaced before its load finished
  InterstitialAd ad("i");
  ad.OnAdFailedToLoad() += NoteFailure();
  ad.LoadAd(Npa());
  ad.Destroy();
  // A destroyed ad ignores a new load: neither a result nor a failure is noted.
  ad.LoadAd(Npa());
  Frames(10);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(ad.IsLoaded());
}

TEST_F(Ads, EventsReachANewSceneAfterTheOldOneWent) {
  InterstitialAd first("i");
  first.OnAdOpening() += Note("first");
  first.LoadAd(Npa());
  Frames(6);
  scene.reset();  // the old scene, and its frame hook, are gone
  // The new scene has to deliver ad events by itself. The first ad is still alive but was never
  // shown, so its handler stays silent.
  scene = std::make_unique<Scene>();
  scene->Begin();
  InterstitialAd second("i");
  second.OnAdFailedToLoad() += NoteFailure();
  second.OnAdOpening() += Note("second opening");
  second.LoadAd(Npa());
  Frames(6);
  ASSERT_TRUE(second.IsLoaded());
  second.Show();
  Frames(1);
  EXPECT_EQ(events, std::vector<std::string>{"second opening"});
}

TEST_F(Ads, MediationIsInitialisedThroughTheBackend) {
  MobileAds::InitializeMediation();
  EXPECT_EQ(sim->mediationInitializations(), 1);
}

TEST(SmartBanner, HeightFollowsTheScreenInDensityUnits) {
  struct Case {
    int height;
    float dpi;
    float pixels;
  };
  // Height in density units is pixels * 160 / dpi: up to 400 gives a 32-unit banner, up to 720
  // gives 50, and more gives 90, turned back into pixels. For 960 pixels at 240 dpi that is 640
  // units, so 50 units or 75 pixels. A dpi of 0 gives 0.
  for (Case c : {Case{1920, 320, 180}, Case{720, 160, 50}, Case{721, 160, 90}, Case{400, 160, 32},
                 Case{401, 160, 50}, Case{1920, 0, 0}, Case{960, 240, 75}}) {
    EXPECT_FLOAT_EQ(SmartBannerHeight(c.height, c.dpi), c.pixels) << c.height << " @ " << c.dpi;
  }
  Screen::width = 1080;
  Screen::height = 1920;
  Screen::dpi = 320;
  BannerView banner("b", AdSize::SmartBanner(), AdPosition::Bottom);
  EXPECT_FLOAT_EQ(banner.GetHeightInPixels(), 180);
  EXPECT_FLOAT_EQ(banner.GetWidthInPixels(), 1080);
  ResetAds();
}
