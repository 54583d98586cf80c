// The simulated ads on screen, pressed through the real pointer path.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/services/ads/ad_overlay.h"
#include "platform/services/ads/ads.h"
#include "platform/services/ads/simulated_ad_network.h"
#include "platform/services/device.h"
#include "platform/ui/rect_transform.h"
#include "tests/platform/ui/ui_fixture.h"

using namespace engine;
using namespace engine::ads;

namespace {
// Runs the simulated ad network with its overlay installed in a UI scene, and checks which objects
// are active and how large they are. Loads and shows are requested through the public ad classes,
// and the overlay follows as frames run. Taps go in as screen positions, so the card and its close
// button are reached as a user would reach them. The ads are reset before and after each test
// because their state is shared.
struct Overlay : ::testing::Test {
  void SetUp() override {
    ResetAds();
    Device::SetNetworkReachable(true);
    Simulator()->options.loadDelaySeconds = 0.05f;
    Simulator()->options.rewardSeconds = 0.5f;
    Screen::dpi = 320;  // 1920 px high: a 90-unit banner of 180 px
    root = InstallAdOverlay(ui.scene);
    overlay = root->GetComponent<AdOverlay>();
  }
  void TearDown() override { ResetAds(); }

  test::UiScene ui{1080, 1920, 960};  // one canvas unit is 2 screen pixels
  SceneObject* root = nullptr;
  AdOverlay* overlay = nullptr;
};
}  // namespace

TEST_F(Overlay, BannerIsAStripOfItsHeightAtTheBottom) {
  BannerView banner("b", AdSize::SmartBanner(), AdPosition::Bottom);
  banner.LoadAd(AdRequest{});
  ui.Frames(1);
  // The load delay has not run out after one frame, so the strip must still be hidden.
  EXPECT_FALSE(overlay->banner->activeSelf());
  ui.Frames(10);
  ASSERT_TRUE(overlay->banner->activeSelf());
  const Rect r = overlay->banner->GetComponent<RectTransform>()->worldRect();
  EXPECT_NEAR(r.y, 0, 0.01);
  EXPECT_NEAR(r.height, 180, 0.01);
  EXPECT_NEAR(r.width, 1080, 0.01);

  banner.Hide();
  ui.Frames(1);
  EXPECT_FALSE(overlay->banner->activeSelf());
}

TEST_F(Overlay, RewardedVideoCardCountsDownAndClosesByItsButton) {
  RewardBasedVideoAd& video = RewardBasedVideoAd::Instance();
  std::vector<std::string> events;
  video.OnAdRewarded() += [&](const Reward&) { events.push_back("rewarded"); };
  video.OnAdClosed() += [&] { events.push_back("closed"); };
  video.LoadAd(AdRequest{}, "v");
  ui.Frames(10);
  video.Show();
  ui.Frames(2);
  ASSERT_TRUE(overlay->card->activeSelf());
  EXPECT_TRUE(overlay->countdownBar->object().activeSelf());
  // Only the direction of change is checked, so the test does not depend on the bar's full width.
  const float before = overlay->countdownBar->worldRect().width;
  ui.Frames(5);
  EXPECT_LT(overlay->countdownBar->worldRect().width, before) << "the bar runs down";

  ui.Tap({540, 960});  // the card, not its close button: a visit, the video goes on
  EXPECT_TRUE(overlay->card->activeSelf());
  // Long enough for the half-second reward. The reward arrives while the card stays open; only the
  // close button ends the ad.
  ui.Frames(30);
  EXPECT_EQ(events, std::vector<std::string>{"rewarded"});
  EXPECT_FALSE(overlay->countdownBar->object().activeSelf());

  // The position is read from the layout, so the tap still hits if the button is moved.
  const Rect close = overlay->closeButton->GetComponent<RectTransform>()->worldRect();
  ui.Tap(close.center());
  ui.Frames(2);
  EXPECT_FALSE(overlay->card->activeSelf());
  EXPECT_EQ(events, (std::vector<std::string>{"rewarded", "closed"}));
}
