// The parent's consent panel of a first start, in the whole game on a fresh data folder: in
// every language and either way up (started so, or turned while it is open) the card fits its
// text, with the first choice just under the last line, measured on the drawn frame; and the
// edition without personalised ads, whose panel is a notice with one OK that declines them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "ads/consent_texts.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/services/ads/simulated_ad_network.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scene/game_setup.h"
#include "tests/harness/harness.h"
#include "widgets/parent_gate.h"

namespace {

constexpr const char* kDialog = "ConsentCanvas/AdSettingsPanel/Dialog";
using engine::ads::AdFormat;
using Extras = std::map<std::string, std::string>;

struct StartWith {
  std::string edition = {};                   // a built-in edition's file instead of game.json
  std::optional<int> consent = std::nullopt;  // "PersonalizeAds" already stored: no panel
};

class ConsentPanel : public ::testing::Test {
protected:
  std::unique_ptr<SceneAssets> assets;
  std::unique_ptr<harness::Harness> h;
  engine::ads::SimulatedAdNetwork* sim = nullptr;

  void TearDown() override {
    h.reset();
    assets.reset();
    engine::ads::ResetAds();
    unsetenv("SDL_PREFERRED_LOCALES");
  }

  // A start in `language`, a first one unless told otherwise, the panel at rest.
  void Start(const std::string& language, int width, int height, const StartWith& setup = {}) {
    h.reset();
    assets.reset();
    engine::ads::ResetAds();
    setenv("SDL_PREFERRED_LOCALES", language.c_str(), 1);
    const std::filesystem::path assetDir = COLORBOOK_BINARY_DIR "/assets";
    GameStart start{assetDir,
                    setup.edition.empty() ? std::filesystem::path()
                                          : BuiltInEditionFile(assetDir, setup.edition),
                    std::nullopt};
    ConfigResult config = LoadStartConfig(start);
    ASSERT_TRUE(config.config) << config.error;
    harness::HarnessOptions o;
    o.windowWidth = width;
    o.windowHeight = height;
    o.dpi = 420;
    h = std::make_unique<harness::Harness>(
        [&](engine::Scene& s) {
          if (setup.consent)
            engine::SettingsStore::Current().SetInt("PersonalizeAds", *setup.consent);
          assets = StartGame(s, start, std::move(*config.config));
        },
        o);
    sim = engine::ads::Simulator();
    ASSERT_NE(sim, nullptr);
    Script("wait 3");
    if (!setup.consent) {
      ASSERT_NE(h->Find("AdSettingsPanel"), nullptr) << "a first start shows the panel";
    }
  }
  void Script(const std::string& lines) {
    const engine::ScriptResult r = h->Run(lines);
    ASSERT_TRUE(r.ok) << r.message;
  }
  void Turn(int width, int height) {
    std::string error;
    ASSERT_TRUE(h->platform().ResizeWindow(width, height, error)) << error;
    h->Step(3);
  }

  // Whether any object of the scene, shown or not, has that name.
  bool Exists(const std::string& name) const {
    for (engine::SceneObject* o : h->scene().AllObjects())
      if (o->name() == name) return true;
    return false;
  }
  int Loads() const { return int(sim->loads().size()); }
  // Taps the gate's digits in order.
  static std::string PassGate() {
    std::string keys;
    for (int d : ParentGate::instance->Expected)
      keys += "tap-object GateKey " + std::to_string(d) + "\n";
    return keys;
  }

  static engine::Rect ScreenRect(const engine::SceneObject& o) {
    return o.GetComponent<engine::RectTransform>()->worldRect();
  }
  // The explanation's line pitch in screen pixels, as the text lays its lines out.
  static float LinePitch(const engine::Text& t) {
    const float exact = std::clamp(t.ScreenPixelHeight(), 4.f, 128.f);
    const int baked = engine::Font::BakedPixelHeight(exact);
    return engine::Font::Default()->LineHeight(baked) * t.lineSpacing * exact / float(baked);
  }
  static bool Ink(engine::Color8 c) { return c.r < 120 && c.g < 120 && c.b < 150; }

  // What the frame shows of the explanation and the choices under it, in screen pixels.
  struct Fit {
    float pitch;           // one line
    float gap;             // from the lowest drawn line to the top of the highest choice
    float textHeight;      // the lines as laid out
    engine::Rect box;      // the explanation's rectangle
    float inkTop, inkLow;  // the highest and lowest rows of drawn text in the box
    engine::Rect dialog;
  };
  Fit Measure() {
    Fit f{};
    engine::SceneObject* dialog = h->Find(kDialog);
    engine::SceneObject* explanation = h->Find(std::string(kDialog) + "/Explanation");
    EXPECT_TRUE(dialog && explanation);
    if (!dialog || !explanation) return f;
    const auto& text = *explanation->GetComponent<engine::Text>();
    f.pitch = LinePitch(text);
    f.textHeight = f.pitch * float(text.Lines().size());
    f.box = ScreenRect(*explanation);
    f.dialog = ScreenRect(*dialog);
    float buttonsTop = f.dialog.y;
    for (engine::SceneObject* c : dialog->children())
      if (c->activeSelf() && c->GetComponent<engine::Button>())
        buttonsTop = std::max(buttonsTop, ScreenRect(*c).max().y);
    // The dark rows between the choices and the box's top (the title is above it).
    const engine::PixelTexture frame = h->ReadFrame();
    f.inkTop = -1;
    f.inkLow = f.box.max().y + 1;
    for (int y = int(buttonsTop) + 1; y < int(f.box.max().y) && y < frame.height(); ++y) {
      int dark = 0;
      for (int x = std::max(0, int(f.box.x)); x < std::min(frame.width(), int(f.box.max().x)); ++x)
        dark += Ink(frame.GetPixel(x, y));
      if (dark < 3) continue;
      f.inkLow = std::min(f.inkLow, float(y));
      f.inkTop = std::max(f.inkTop, float(y));
    }
    f.gap = f.inkLow - buttonsTop;
    return f;
  }
  void ExpectFits(const std::string& where) {
    SCOPED_TRACE(where);
    const Fit f = Measure();
    ASSERT_GT(f.pitch, 10);
    ASSERT_GT(f.inkTop, 0) << "the explanation is drawn";
    EXPECT_LT(f.gap, 2 * f.pitch) << "an empty band under the text";
    EXPECT_GT(f.gap, 0.25f * f.pitch) << "the text runs into the choices";
    // Every line laid out lies inside the box, and so does what is drawn.
    EXPECT_LE(f.textHeight, f.box.height + 1);
    EXPECT_GE(f.inkLow, f.box.y - 1);
    EXPECT_GE(f.dialog.y, 0) << "the card stays on the screen";
  }
};

TEST_F(ConsentPanel, TheCardFitsItsTextInEveryLanguageEitherWayUp) {
  for (const char* language : {"en", "fr", "de", "es"}) {
    Start(language, 1080, 2340);
    ExpectFits(std::string(language) + ", portrait");
    EXPECT_FLOAT_EQ(h->Find(kDialog)->GetComponent<engine::RectTransform>()->anchoredPosition().y,
                    -80);
    // Turned while it is open, and back: the fit follows the shape.
    Turn(2340, 1080);
    ExpectFits(std::string(language) + ", turned to landscape");
    Turn(1080, 2340);
    ExpectFits(std::string(language) + ", turned back");

    Start(language, 2340, 1080);
    ExpectFits(std::string(language) + ", started in landscape");
  }
}

// The family edition has nothing to ask: its panel tells a parent that the game's ads are
// general ones for children, and its one OK stores the declining answer. With the option on the
// panel asks, as designed.
TEST_F(ConsentPanel, WithoutPersonalisedAdsThePanelIsANoticeWhoseOkDeclines) {
  const Extras nonPersonalised = {
      {"npa", "1"}, {kChildDirectedExtra, "1"}, {kMaxContentRatingExtra, "G"}};
  for (const char* language : {"en", "fr", "de", "es"}) {
    SCOPED_TRACE(language);
    Start(language, 1080, 2340, {.edition = "family"});
    ASSERT_FALSE(AdManager::instance->PersonalisedAds);
    EXPECT_EQ(h->Find(std::string(kDialog) + "/Explanation")->GetComponent<engine::Text>()->text,
              ConsentTextsFor({language}).notice);
    for (const char* choice : {"ConsentYesButton", "ConsentNoButton"})
      EXPECT_FALSE(Exists(choice)) << "no control offers personalised ads";
    ExpectFits(std::string(language) + ", the notice upright");
    Turn(2340, 1080);
    ExpectFits(std::string(language) + ", the notice turned");
    EXPECT_EQ(Loads(), 0) << "nothing is requested before the OK";
    EXPECT_FALSE(h->store().HasKey("PersonalizeAds"));

    // No grown-up is needed to decline: the OK stores 1 at once.
    Script("tap-object ConsentOkButton\nframes 2\nexpect-inactive ParentGatePanel");
    EXPECT_EQ(h->store().GetInt("PersonalizeAds", -1), 1);
    // The family edition's ads: an interstitial (no banner, no video for unlocking).
    EXPECT_GE(Loads(), 1);
    Script("wait 0.5\nexpect-inactive AdSettingsPanel");
  }

  // The options' AdSettingsButton, past the gate, opens the same notice again.
  Script("tap-object SettingsButton\nwait 0.6\ntap-object AdSettingsButton\nframes 2");
  Script(PassGate() + "wait 0.6\nexpect-active ConsentOkButton");
  Script("tap-object ConsentOkButton\nwait 0.6\nexpect-inactive AdSettingsPanel");
  for (const auto& l : sim->loads()) EXPECT_EQ(l.request.extras, nonPersonalised);
  EXPECT_EQ(h->store().GetInt("PersonalizeAds", -1), 1);

  // A personalised answer stored by the built-in edition on this device is kept for it, and
  // not used here.
  Start("en", 1080, 2340, {.edition = "family", .consent = 0});
  Script("expect-inactive AdSettingsPanel");
  ASSERT_GE(Loads(), 1);
  for (const auto& l : sim->loads()) EXPECT_EQ(l.request.extras, nonPersonalised);
  EXPECT_EQ(h->store().GetInt("PersonalizeAds", -1), 0);

  // Option on (the built-in edition): the two choices, no OK.
  Start("en", 1080, 2340);
  Script("expect-active ConsentYesButton\nexpect-active ConsentNoButton");
  EXPECT_FALSE(Exists("ConsentOkButton"));
  EXPECT_EQ(h->Find(std::string(kDialog) + "/Explanation")->GetComponent<engine::Text>()->text,
            ConsentTextsFor({"en"}).explanation);
}

}  // namespace
