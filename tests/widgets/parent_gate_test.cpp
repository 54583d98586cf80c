// The grown-ups' gate: off, a step runs at once; on, it waits for the three digits in order,
// and a wrong key or an abandon drops it. Outside addresses pass through the same gate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/services/open_url.h"
#include "widgets/parent_gate.h"

namespace {

// Drives a ParentGate on a bare scene: Ask hands Guard a step that counts its runs in ran, and the
// tests press digits through Key. The address log and the opener live outside the fixture, so
// SetUp resets both for each test.
struct Gate : ::testing::Test {
  // Members are initialised in declaration order, and each of the next three needs the ones before
  // it.
  engine::Scene scene;
  engine::SceneObject* root = scene.CreateObject("ParentGate");
  engine::SceneObject* panel = scene.CreateObject("ParentGatePanel", root);
  ParentGate& gate = root->AddComponent<ParentGate>();
  int ran = 0;

  void SetUp() override {
    panel->SetActive(false);
    gate.Panel = panel;
    gate.Enabled = true;
    scene.Frame(1.f / 60);
    engine::ClearOpenedUrls();
    // This opener accepts every address without starting a browser.
    engine::SetUrlOpener([](const std::string&) { return true; });
  }
  void TearDown() override { engine::SetUrlOpener(nullptr); }
  void Ask() {
    gate.Guard([this] { ++ran; });
  }
};

TEST_F(Gate, OffRunsAtOnceAndOnWaitsForTheDigitsInOrder) {
  gate.Enabled = false;
  Ask();
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(panel->activeSelf());

  gate.Enabled = true;
  Ask();
  EXPECT_EQ(ran, 1);
  ASSERT_TRUE(gate.IsOpen());
  // The tests read the digits from the gate instead of assuming them; zero is not among them.
  for (int d : gate.Expected) {
    EXPECT_GE(d, 1);
    EXPECT_LE(d, 9);
  }
  gate.Key(gate.Expected[0]);
  gate.Key(gate.Expected[1]);
  EXPECT_EQ(ran, 1);
  gate.Key(gate.Expected[2]);
  EXPECT_EQ(ran, 2);
  EXPECT_FALSE(gate.IsOpen());
  gate.Key(gate.Expected[0]);  // keys of a closed gate do nothing
  EXPECT_EQ(ran, 2);
}

TEST_F(Gate, AWrongKeyOrAbandonDropsTheStep) {
  Ask();
  gate.Key(gate.Expected[0]);
  // Gives a different digit that is still in 1 to 9: 4 becomes 5, and 9 wraps to 1.
  gate.Key(gate.Expected[1] % 9 + 1);  // wrong
  EXPECT_FALSE(gate.IsOpen());
  // The remaining right digits must not revive the dropped step.
  gate.Key(gate.Expected[1]);
  gate.Key(gate.Expected[2]);
  EXPECT_EQ(ran, 0);

  Ask();
  gate.Abandon();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(ran, 0);
}

TEST_F(Gate, OutsideAddressesWaitForTheGateAndARefusedOneNeverAsks) {
  // True means the address was accepted, although it is opened only after the third digit.
  EXPECT_TRUE(engine::OpenURL("https://example.com/privacy"));
  EXPECT_TRUE(engine::OpenedUrls().empty());
  ASSERT_TRUE(gate.IsOpen());
  for (int d : gate.Expected) gate.Key(d);
  EXPECT_EQ(engine::OpenedUrls(), std::vector<std::string>{"https://example.com/privacy"});

  EXPECT_FALSE(engine::OpenURL("javascript:alert(1)"));
  EXPECT_FALSE(gate.IsOpen());
}

TEST(GatePrompt, NamesTheDigitsInTheParentsLanguage) {
  const std::array<int, 3> d{7, 2, 5};
  EXPECT_EQ(ParentGate::PromptFor(d, "en"), "Grown-ups: tap seven, two, five");
  EXPECT_EQ(ParentGate::PromptFor(d, "de"), "Erwachsene: tippt sieben, zwei, f\u00fcnf");
  EXPECT_EQ(ParentGate::PromptFor(d, "fr"), "Adultes : touchez sept, deux, cinq");
  EXPECT_EQ(ParentGate::PromptFor(d, "es"), "Adultos: toquen siete, dos, cinco");
  // An unknown language code falls back to English.
  EXPECT_EQ(ParentGate::PromptFor(d, "xx"), "Grown-ups: tap seven, two, five");
}

}  // namespace
