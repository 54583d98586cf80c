// The button feedback and the panels, on real taps: one click and one shake for presses that
// come close together, the shaken control back at exactly its scale, and every panel hidden
// only once its closing animation has ended.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/game_manager.h"
#include "platform/core/scene.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"
#include "sound/sound_manager.h"
#include "tests/platform/audio/wav_fixture.h"
#include "tests/platform/ui/ui_fixture.h"

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

class Feedback : public ::testing::Test {
protected:
  engine::SettingsStore store;  // memory only
  std::unique_ptr<engine::test::UiScene> ui;
  GameManager* gm = nullptr;

  void SetUp() override {
    engine::SettingsStore::SetCurrent(&store);
    ui = std::make_unique<engine::test::UiScene>(1080, 1920);
    gm = &ui->scene.CreateObject("GameManager")->AddComponent<GameManager>();
    gm->SetEnabled(false);  // no start-up sequence: only the panels and the feedback
    gm->GetEventSystem = ui->events;
    auto& sound = ui->scene.CreateObject("SoundManager")->AddComponent<SoundManager>();
    sound.globalSound.ClickSound =
        engine::SoundClip::LoadFromMemory(testing_audio::SineWav(0.5f), "click");
    ui->Frames();
  }
  void TearDown() override {
    ui.reset();
    engine::SettingsStore::SetCurrent(nullptr);
  }

  engine::Button& NewButton(const char* name, Vec2 at, std::function<void()> onClick) {
    engine::Image& image = ui->Box(name, at, {200, 200});
    auto& b = image.object().AddComponent<engine::Button>();
    b.targetGraphic = &image;
    b.onClick.AddListener(std::move(onClick));
    return b;
  }
  // Canvas (1080 x 1920, centre origin) to screen pixels, which are the same size here.
  static Vec2 Screen(Vec2 canvas) { return {540 + canvas.x, 960 + canvas.y}; }
  void Seconds(float s) { ui->Frames(static_cast<int>(s / engine::test::kFrame + 0.5f)); }
};

TEST_F(Feedback, TwoPressesATenthApartGiveOneClickAndOneShakeButBothActions) {
  int first = 0, second = 0;
  engine::Button& a = NewButton("A", {-300, 0}, [&] {
    ++first;
    gm->Make_Effect();
  });
  engine::Button& b = NewButton("B", {300, 0}, [&] {
    ++second;
    gm->Make_Effect();
  });
  a.object().SetLocalScale({1.3f, 1.3f, 1});
  ui->Tap(Screen({-300, 0}));
  const engine::ObjectHandle click(ui->scene.Find("Sound"));
  ASSERT_TRUE(click) << "the first press clicks";
  Seconds(0.1f - 2 * engine::test::kFrame);
  ui->Tap(Screen({300, 0}));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1) << "the second action runs";
  EXPECT_EQ(click.get(), ui->scene.Find("Sound")) << "no second click replaced the first";
  EXPECT_EQ(b.object().localScale(), (Vec3{1, 1, 1})) << "no second shake";
  EXPECT_NE(a.object().localScale(), (Vec3{1.3f, 1.3f, 1})) << "the first shake runs";

  // The first shake ends with A at exactly its old scale, though B is selected now.
  Seconds(0.15f);
  EXPECT_EQ(ui->events->currentSelectedGameObject(), &b.object());
  EXPECT_EQ(a.object().localScale(), (Vec3{1.3f, 1.3f, 1}));
  EXPECT_FALSE(gm->EffectAnimation);

  // Once it has ended a press gets its feedback again.
  ui->Tap(Screen({300, 0}));
  EXPECT_EQ(second, 2);
  EXPECT_FALSE(click) << "a new click took the channel";
  EXPECT_TRUE(gm->EffectAnimation);
}

TEST_F(Feedback, APressOnNoControlGivesNoFeedback) {
  NewButton("A", {-300, 0}, [] {});
  ui->Tap(Screen({0, -700}));
  gm->Make_Effect();
  EXPECT_EQ(ui->scene.Find("Sound"), nullptr);
  EXPECT_FALSE(gm->EffectAnimation);
}

TEST_F(Feedback, PanelsAreHiddenOnlyWhenTheirClosingAnimationEnds) {
  auto panel = [&](const char* name) {
    SceneObject* p = &ui->Rect(name, {0, 0}, {1, 1}, {}, {}).object();
    ui->Rect("Dialog", {0.5f, 1}, {0.5f, 1}, {0, -80}, {800, 600}, p, {0.5f, 1});
    p->SetActive(false);
    return p;
  };
  gm->RateUsPanel = panel("RateUsPanel");
  gm->OptionsPanel = panel("OptionsPanel");
  gm->MoreGamePanel = panel("MoreGamePanel");
  gm->AdSettingsPanel = panel("AdSettingsPanel");
  gm->AdWatchPanel = panel("AdWatchPanel");
  struct Case {
    SceneObject* panel;
    std::function<void(bool)> show;
  };
  const std::vector<Case> cases = {
      {gm->RateUsPanel, [&](bool s) { gm->ShowRateUsPanel(s); }},
      {gm->OptionsPanel, [&](bool s) { gm->ShowOption(s); }},
      {gm->MoreGamePanel, [&](bool s) { gm->ShowMoreGame(s); }},
      {gm->AdSettingsPanel, [&](bool s) { gm->ShowAdSettingPanel(s); }},
      {gm->AdWatchPanel, [&](bool s) { gm->ShowWatchAd(s); }},
  };
  for (const Case& c : cases) {
    c.show(true);
    EXPECT_TRUE(c.panel->activeSelf()) << c.panel->name();
    Seconds(0.5f);
    c.show(false);
    Seconds(0.35f);
    EXPECT_TRUE(c.panel->activeSelf()) << c.panel->name() << " still leaving";
    Seconds(0.1f);
    EXPECT_FALSE(c.panel->activeSelf()) << c.panel->name();
  }
}

}  // namespace
