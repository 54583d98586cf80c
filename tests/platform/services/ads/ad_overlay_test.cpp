// The simulated ads on screen, pressed through the real pointer path.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/pixel_texture.h"
#include "platform/gfx/sprite.h"
#include "platform/services/ads/ad_overlay.h"
#include "platform/services/ads/ads.h"
#include "platform/services/ads/simulated_ad_network.h"
#include "platform/services/device.h"
#include "platform/services/open_url.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/platform/ui/ui_fixture.h"

using namespace engine;
using namespace engine::ads;

namespace {
// Drives simulated ads through a UI scene and reads back what the overlay makes of them: which
// objects are active, where their rectangles lie and which events came. A test loads an ad, runs
// frames until the simulator's short delay has passed, and runs at least one more after showing or
// changing something, because the overlay catches up in the frame loop. The ad network, the URL
// gate and the URL opener live outside the fixture, so SetUp resets the network before setting its
// options and TearDown puts all three back.
struct Overlay : ::testing::Test {
  void SetUp() override {
    ResetAds();
    Device::SetNetworkReachable(true);
    Simulator()->options.loadDelaySeconds = 0.05f;
    Simulator()->options.rewardSeconds = 0.5f;
    Screen::dpi = 320;  // 1920 px high: a 90-unit banner of 180 px
    AdCreatives creatives;
    creatives.houseAds = {{nullptr, "Puzzle Pals", "https://example.com/games/puzzle"}};
    root = InstallAdOverlay(ui.scene, creatives);
    overlay = root->GetComponent<AdOverlay>();
  }
  void TearDown() override {
    ResetAds();
    // The gate and opener that a test installs capture locals of its body by reference. Those
    // locals are gone once TearDown runs, so neither may stay installed.
    SetUrlGate(nullptr);
    SetUrlOpener(nullptr);
  }

  test::UiScene ui{1080, 1920, 960};  // one canvas unit is 2 screen pixels
  SceneObject* root = nullptr;
  AdOverlay* overlay = nullptr;
};
}  // namespace

TEST_F(Overlay, BannerIsAStripOfItsHeightAtTheBottom) {
  BannerView banner("b", AdSize::SmartBanner(), AdPosition::Bottom);
  banner.LoadAd(AdRequest{});
  ui.Frames(1);
  EXPECT_FALSE(overlay->banner->activeSelf());
  ui.Frames(10);
  ASSERT_TRUE(overlay->banner->activeSelf());
  const Rect r = overlay->banner->GetComponent<RectTransform>()->worldRect();
  // World y grows upwards from the bottom of the screen, so a strip at the bottom starts at 0.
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
  const float before = overlay->countdownBar->worldRect().width;
  ui.Frames(5);
  EXPECT_LT(overlay->countdownBar->worldRect().width, before) << "the bar runs down";

  ui.Tap({540, 960});  // the card, not its close button: a visit, the video goes on
  EXPECT_TRUE(overlay->card->activeSelf());
  ui.Frames(30);
  // The reward comes when the countdown ends, but the card stays up. Only the close button adds
  // "closed", which is why the list has one entry here.
  EXPECT_EQ(events, std::vector<std::string>{"rewarded"});
  EXPECT_FALSE(overlay->countdownBar->object().activeSelf());

  const Rect close = overlay->closeButton->GetComponent<RectTransform>()->worldRect();
  ui.Tap(close.center());
  ui.Frames(2);
  EXPECT_FALSE(overlay->card->activeSelf());
  EXPECT_EQ(events, (std::vector<std::string>{"rewarded", "closed"}));
}

TEST_F(Overlay, ACardTapOpensTheAdvertiserPastTheGateButNotInItsFirstSecond) {
  std::vector<std::string> opened;
  SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  std::function<void()> held;  // a gate that keeps the step until a grown-up passes it
  SetUrlGate([&](const std::string&, std::function<void()> open) { held = std::move(open); });
  InterstitialAd ad("i");
  int visits = 0;
  ad.OnAdLeavingApplication() += [&] { ++visits; };
  ad.LoadAd(AdRequest{});
  ui.Frames(10);
  ad.Show();
  ui.Frames(1);
  ASSERT_TRUE(overlay->card->activeSelf());
  ui.Tap({540, 960});  // a finger already on its way to the game's Play button
  ui.Frames(1);
  // An empty std::function tests false, so held also records whether the gate was called at all.
  EXPECT_FALSE(held) << "a tap in the card's first second asks nothing";
  ui.Frames(60);
  ui.Tap({540, 960});
  ui.Frames(1);
  ASSERT_TRUE(held) << "the visit waits at the gate";
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(visits, 0);
  // Running the kept step stands for passing the gate. Only then is the address opened, and the
  // leaving event is counted after the next frame.
  held();
  ui.Frames(1);
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/games/puzzle"});
  EXPECT_EQ(visits, 1);
}

TEST_F(Overlay, TheCloseIsAtLeastTenMillimetresAcrossAtEveryDensity) {
  InterstitialAd ad("i");
  ad.LoadAd(AdRequest{});
  ui.Frames(10);
  ad.Show();
  // The same ad stays open while only the density changes, so one frame must be enough to lay the
  // button out again. Ten millimetres is about 63 pixels at 160 dpi and 252 at 640. An unknown
  // density of 0 is measured as 320.
  for (float dpi : {0.f, 160.f, 320.f, 480.f, 640.f}) {
    Screen::dpi = dpi;
    ui.Frames(1);
    const Rect close = overlay->closeButton->GetComponent<RectTransform>()->worldRect();
    const float pixelsPerMm = (dpi > 0 ? dpi : 320) / 25.4f;
    EXPECT_GE(close.width / pixelsPerMm, 9.99f) << dpi << " dpi";
    EXPECT_GE(close.height / pixelsPerMm, 9.99f) << dpi << " dpi";
    // In the top-right corner, clear of the screen's rounded edge.
    EXPECT_GT(close.x + close.width, 1080 - 100);
    // The top edge must fall between 1820 and 1910 of 1920 pixels, as the right edge must between
    // 980 and 1070 of 1080.
    EXPECT_GT(close.y + close.height, 1920 - 100);
    EXPECT_LT(close.x + close.width, 1080 - 10);
    EXPECT_LT(close.y + close.height, 1920 - 10);
  }
}

TEST(OverlayCreatives, EachAdShowsTheNextHouseAd) {
  ResetAds();
  Simulator()->options.loadDelaySeconds = 0.05f;
  test::UiScene ui{1080, 1920, 960};
  auto icon = [](uint8_t r) {
    auto t = std::make_shared<PixelTexture>(4, 4);
    t->Fill(Color8{r, 0, 0, 255});
    return SpriteImage::FromTexture(t);
  };
  AdCreatives creatives;
  creatives.houseAds = {{icon(10), "Puzzle Party", "https://example.com/p"},
                        {icon(20), "Racing Cars", "https://example.com/r"}};
  // The test's own copy of the list, against which each shown ad is compared.
  const auto icons = creatives.houseAds;
  AdOverlay* overlay = InstallAdOverlay(ui.scene, creatives)->GetComponent<AdOverlay>();
  InterstitialAd ad("i");
  // Three shows over two house ads give indexes 0, 1, 0, so the last round proves that the list
  // wraps around.
  for (int shown = 0; shown < 3; ++shown) {
    ad.LoadAd(AdRequest{});
    ui.Frames(10);
    ad.Show();
    ui.Frames(1);
    const HouseAd& want = icons[static_cast<size_t>(shown) % icons.size()];
    EXPECT_EQ(overlay->creativeIcon->sprite, want.icon) << shown;
    EXPECT_EQ(overlay->creativeName->text, want.name) << shown;
    // The full-screen ad must go before the next round loads and shows another.
    Simulator()->CloseFullScreenAd();
    ui.Frames(1);
  }
  ResetAds();
}
