// Every built-in text of every language (the consent panel's, the grown-ups' task, the names
// of the other games and the labels the scene builds) is drawn whole at every text size the
// game's layout gives on a large tablet and on a wide phone: each glyph is in its atlas and
// drawn. The sizes come from the live scene's texts after layout, so the check follows the
// layout wherever it goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/consent_texts.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/font.h"
#include "platform/ui/text.h"
#include "scene/game_setup.h"
#include "tests/harness/harness.h"
#include "tests/platform/ui/glyph_check.h"
#include "widgets/parent_gate.h"

namespace {

// The texts the game ships with, in every language it has.
std::vector<std::string> BuiltInTexts(const std::vector<engine::Text*>& live,
                                      const GameConfig& config) {
  std::vector<std::string> texts;
  for (const ConsentTexts& t : AllConsentTexts()) {
    texts.insert(texts.end(),
                 {t.title, t.explanation, t.personalised, t.nonPersonalised, t.notice, t.ok});
    // Every digit's name, in the gate's prompt.
    for (const std::array<int, ParentGate::kDigits>& digits :
         {std::array{0, 1, 2}, std::array{3, 4, 5}, std::array{6, 7, 8}, std::array{9, 9, 9}})
      texts.push_back(ParentGate::PromptFor(digits, t.language));
  }
  for (const MoreGameEntry& game : config.moreGames) texts.push_back(game.GameName);
  for (const engine::Text* t : live)
    if (!t->text.empty()) texts.push_back(t->text);
  return texts;
}

std::vector<engine::Text*> AllTexts(const engine::Scene& scene) {
  std::vector<engine::Text*> texts;
  for (engine::SceneObject* o : scene.AllObjects())
    if (auto* t = o->GetComponent<engine::Text>()) texts.push_back(t);
  return texts;
}

}  // namespace

TEST(BuiltInTexts, EveryGlyphIsDrawnAtEverySizeTheLayoutGives) {
  if (!engine::Font::Default()) GTEST_SKIP() << "font not installed";
  struct Screen {
    int width, height;
  };
  for (const Screen screen : {Screen{1536, 2048}, Screen{2340, 1080}}) {
    const std::string where = std::to_string(screen.width) + "x" + std::to_string(screen.height);
    GameStart start{COLORBOOK_BINARY_DIR "/assets", {}, std::nullopt};
    ConfigResult config = LoadStartConfig(start);
    ASSERT_TRUE(config.config) << config.error;
    const GameConfig gameConfig = *config.config;
    std::unique_ptr<SceneAssets> assets;
    harness::HarnessOptions options;
    options.windowWidth = screen.width;
    options.windowHeight = screen.height;
    options.fixedDt = 1.f / 20;
    // A first start: the consent panel drops in over the home screen.
    harness::Harness h(
        [&](engine::Scene& s) { assets = StartGame(s, start, std::move(*config.config)); },
        options);
    ASSERT_TRUE(h.Run("wait 2.5").ok);
    ASSERT_NE(h.Find("AdSettingsPanel"), nullptr);

    // One live text of each height the layout bakes, hidden panels' texts included.
    const std::vector<engine::Text*> live = AllTexts(h.scene());
    std::map<int, engine::Text*> bySize;
    for (engine::Text* t : live) {
      bySize.emplace(engine::Font::BakedPixelHeight(t->ScreenPixelHeight()), t);
      EXPECT_EQ(engine::test::GlyphFaults(*t), "")
          << where << ": " << t->object().name() << " \"" << t->text << "\" as built";
    }
    ASSERT_FALSE(bySize.empty());
    std::printf("%s: text heights up to %d px\n", where.c_str(), bySize.rbegin()->first);

    for (const std::string& text : BuiltInTexts(live, gameConfig)) {
      // Within Latin-1: no character of it turns into '?'.
      const std::vector<unsigned> cps = engine::DecodeLatin1(text);
      EXPECT_EQ(std::count(cps.begin(), cps.end(), unsigned{'?'}),
                std::count(text.begin(), text.end(), '?'))
          << "\"" << text << "\"";
      for (auto [height, t] : bySize) {
        const std::string kept = t->text;
        t->text = text;
        EXPECT_EQ(engine::test::GlyphFaults(*t), "")
            << where << ", " << height << " px: \"" << text << "\"";
        t->text = kept;
      }
    }
  }
}
