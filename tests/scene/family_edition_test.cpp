// The family edition as it ships (assets/config/family.json), in the whole game: a child opening
// and leaving picture after picture meets at most one interstitial, no outside address opens
// without the grown-ups' gate, and every ad request says the app is for children.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/ad_manager.h"
#include "catalogue/set_image.h"
#include "painter/painter.h"
#include "platform/core/scene.h"
#include "platform/services/ads/simulated_ad_network.h"
#include "platform/services/device.h"
#include "platform/services/open_url.h"
#include "platform/store/settings_store.h"
#include "scene/game_setup.h"
#include "tests/harness/harness.h"
#include "widgets/parent_gate.h"

using engine::ads::AdFormat;

namespace {

const std::filesystem::path kAssets = COLORBOOK_BINARY_DIR "/assets";

class FamilyEdition : public ::testing::Test {
protected:
  std::unique_ptr<SceneAssets> assets;
  std::unique_ptr<harness::Harness> h;
  engine::ads::SimulatedAdNetwork* sim = nullptr;
  int interstitialsShown = 0;

  void TearDown() override {
    h.reset();
    assets.reset();
    engine::ads::ResetAds();
  }
  // The family edition; `edit` changes it before the start.
  void Start(const std::function<void(GameConfig&)>& edit = nullptr) {
    h.reset();
    assets.reset();
    engine::ads::ResetAds();
    GameStart start{kAssets, BuiltInEditionFile(kAssets, "family"), std::nullopt};
    ConfigResult config = LoadStartConfig(start);
    ASSERT_TRUE(config.config) << config.error;
    config.config->ads.LoadDelaySeconds = 0.5f;
    if (edit) edit(*config.config);
    h = std::make_unique<harness::Harness>(
        [&](engine::Scene& s) { assets = StartGame(s, start, std::move(*config.config)); });
    sim = engine::ads::Simulator();
    ASSERT_NE(sim, nullptr);
  }
  void Script(const std::string& lines) {
    const engine::ScriptResult r = h->Run(lines);
    ASSERT_TRUE(r.ok) << r.message;
  }
  // An interstitial on screen is counted and closed, as a child closes it.
  void CloseAnyInterstitial() {
    if (sim->fullScreenAd() && sim->fullScreenAd()->format == AdFormat::Interstitial) {
      ++interstitialsShown;
      Script("tap-object Close\nframes 2");
    }
  }
  // The gallery's plain pictures, opened and left one after another.
  void OpenAndLeave(int pictures) {
    int opened = 0;
    for (int id = 0; opened < pictures; ++id) {
      ASSERT_LT(id, 100) << "the gallery has fewer plain pictures";
      // The family edition builds no tile for a promotion entry.
      engine::SceneObject* tile = h->Find("Image " + std::to_string(id));
      const SetImage* t = tile ? tile->GetComponent<SetImage>() : nullptr;
      if (!t || t->Ad || t->Locked) continue;
      Script("tap-object Image " + std::to_string(id) + "\nframes 2");
      CloseAnyInterstitial();
      Script("wait 2.5\nexpect-active painterPanel\ntap-object BackButton\nwait 2");
      CloseAnyInterstitial();
      Script("wait 1\nexpect-active ScrollRectImage");
      ++opened;
    }
  }
};

// As shipped: none in the first minute, so a child's first ten pictures meet none; with the
// start delay off, the first comes at once and the three-minute gap holds back the rest. The
// two ways are two tests, so that they run side by side.
class TenPicturesInARow : public FamilyEdition, public testing::WithParamInterface<bool> {};

TEST_P(TenPicturesInARow, ShowAtMostOneInterstitial) {
  const bool startDelay = GetParam();
  interstitialsShown = 0;
  Start([&](GameConfig& c) {
    if (!startDelay) c.ads.InterstitialStartSeconds = 0;
  });
  // A first start: the parent answers the consent notice.
  Script("wait 2");
  Script("tap-object-if-active ConsentNoButton\ntap-object-if-active ConsentOkButton\nwait 1");
  Script("tap-object DrawButton\nwait 3\nexpect-active ScrollRectImage");
  OpenAndLeave(10);
  EXPECT_LE(interstitialsShown, 1);
  if (!startDelay) {
    EXPECT_EQ(interstitialsShown, 1);
  }
  int requested = 0;
  for (const auto& l : sim->loads()) {
    requested += l.format == AdFormat::Interstitial;
    EXPECT_EQ(l.request.extras.at(kChildDirectedExtra), "1");
    EXPECT_EQ(l.request.extras.at(kMaxContentRatingExtra), "G");
    EXPECT_EQ(l.request.extras.at("npa"), "1") << "the parent declined personalised ads";
  }
  EXPECT_GE(requested, 2) << "the game asked; the network had none ready";
}

INSTANTIATE_TEST_SUITE_P(FamilyEdition, TenPicturesInARow, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "AsShipped" : "WithoutTheStartDelay";
                         });

TEST_F(FamilyEdition, NoOutsideAddressOpensWithoutTheGate) {
  Start();
  engine::SettingsStore::Current().SetInt("PersonalizeAds", 1);
  Script(
      "wait 2\ntap-object-if-active ConsentNoButton\ntap-object-if-active ConsentOkButton\n"
      "wait 1");
  engine::ClearOpenedUrls();
  // Each way out of the home screen stops at the gate; closing it opens nothing.
  const std::pair<const char*, const char*> ways[] = {
      {"rate us", "tap-object RateUsButton\nwait 1\ntap-object RateButton\nframes 2"},
      {"privacy policy", "tap-object PrivacyPolicyButton\nframes 2"},
      {"new game", "tap-object NewGameButton\nframes 2"},
  };
  for (const auto& [way, taps] : ways) {
    SCOPED_TRACE(way);
    Script(taps);
    Script("expect-active ParentGatePanel\ntap-object CloseParentGateButton\nwait 1");
    Script("tap-object-if-active CloseRateUsButton\nwait 1");
    EXPECT_TRUE(engine::OpenedUrls().empty());
  }
  Script("tap-object MoreGameButton\nwait 1\ntap-object Download 0\nframes 2");
  Script("expect-active ParentGatePanel\ntap-object CloseParentGateButton\nwait 0.5");
  EXPECT_TRUE(engine::OpenedUrls().empty());
  // Past the gate the address opens.
  Script("tap-object Download 0\nframes 2");
  std::string keys;
  for (int d : ParentGate::instance->Expected)
    keys += "tap-object GateKey " + std::to_string(d) + "\n";
  Script(keys + "frames 2");
  EXPECT_EQ(engine::OpenedUrls().size(), 1u);
}

}  // namespace

// The family edition's eraser is one more tool; without the option there is no such button.
TEST_F(FamilyEdition, TheEraserIsAToolOnlyWhereTheEditionHasIt) {
  for (const bool eraser : {true, false}) {
    SCOPED_TRACE(eraser ? "with the eraser" : "without");
    Start([&](GameConfig& c) { c.edition.Eraser = eraser; });
    Script("wait 2\ntap-object-if-active ConsentOkButton\nwait 1");
    Script("tap-object DrawButton\nwait 3\ntap-object Image 0\nwait 3\nexpect-active BackButton");
    engine::SceneObject* button = h->Find("EraserButton");
    ASSERT_EQ(button != nullptr, eraser);
    if (!eraser) continue;
    Script("tap-object EraserButton\nframes 2");
    ASSERT_NE(Painter::instance, nullptr);
    EXPECT_EQ(Painter::instance->mode, Mode::Eraser);
    Script("tap-object BrushButton\nframes 2");
    EXPECT_EQ(Painter::instance->mode, Mode::Brush);
  }
}

// With effect fills a tap of the bucket with a pattern chosen covers the region with the
// tile's colours; without, the pattern button takes the brush and the tap leaves no fill.
TEST_F(FamilyEdition, TheBucketFillsWithAPatternOnlyWhereTheEditionHasIt) {
  for (const bool effectFills : {true, false}) {
    SCOPED_TRACE(effectFills ? "with effect fills" : "without");
    Start([&](GameConfig& c) { c.edition.EffectFills = effectFills; });
    Script("wait 2\ntap-object-if-active ConsentOkButton\nwait 1");
    Script("tap-object DrawButton\nwait 3\ntap-object Image 0\nwait 3\nexpect-active BackButton");
    Script("tap-object BucketButton\nframes 2\ntap-object PatternButton\nwait 1");
    ASSERT_NE(Painter::instance, nullptr);
    EXPECT_EQ(Painter::instance->mode, effectFills ? Mode::FloodFill : Mode::Brush);
    EXPECT_EQ(Painter::instance->DrawMode, DrawMode::Pattern);
  }
}
