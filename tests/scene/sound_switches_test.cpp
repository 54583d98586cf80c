// The options panel's two switches in the whole game, on a start after a parent set them: each
// shows what was stored (on means muted), and the music plays only when it is not muted.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_manager.h"
#include "platform/core/scene.h"
#include "platform/store/settings_store.h"
#include "platform/ui/toggle.h"
#include "scene/game_setup.h"
#include "sound/sound_manager.h"
#include "tests/harness/harness.h"

namespace {

TEST(SoundSwitches, AStartShowsTheStoredSwitchesAndPlaysMusicOnlyWhenNotMuted) {
  struct Case {
    const char* sound;
    const char* music;
    bool effectsMuted, musicMuted;
  };
  // The scene builds the effects switch off and the music switch on: each case moves one.
  const Case cases[] = {
      {"True", "True", true, true},
      {"False", "False", false, false},
      {"True", "False", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sound) + "/" + c.music);
    GameStart start{COLORBOOK_BINARY_DIR "/assets", {}, std::nullopt};
    ConfigResult config = LoadStartConfig(start);
    ASSERT_TRUE(config.config) << config.error;
    std::unique_ptr<SceneAssets> assets;
    harness::Harness h([&](engine::Scene& s) {
      engine::SettingsStore& store = engine::SettingsStore::Current();
      store.SetInt("PersonalizeAds", 1);
      store.SetString("SoundStatut", c.sound);
      store.SetString("MusicStatut", c.music);
      assets = StartGame(s, start, std::move(*config.config));
    });
    h.Step(3);
    const GameManager& gm = *GameManager::instance;
    EXPECT_EQ(gm.SoundButton->isOn(), c.effectsMuted);
    EXPECT_EQ(gm.MusicButton->isOn(), c.musicMuted);
    EXPECT_EQ(SoundManager::instance->EffectMuet, c.effectsMuted);
    EXPECT_EQ(h.Find("BackgroundMusic") != nullptr, !c.musicMuted);
    EXPECT_EQ(h.store().GetString("SoundStatut"), c.sound);
    EXPECT_EQ(h.store().GetString("MusicStatut"), c.music);
  }
}

}  // namespace
