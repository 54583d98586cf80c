// The real game in this process through the test harness, for the whole-game benchmarks: the
// built-in edition (with the benchmark's changes) in a 1080 x 1920 window, 90 frames after its
// start, so the home screen has settled before anything is timed.
#pragma once

#include <functional>
#include <memory>

#include "config/game_config.h"
#include "platform/core/scene.h"
#include "platform/store/settings_store.h"
#include "scene/game_setup.h"
#include "tests/harness/harness.h"

namespace bench {

struct HarnessGame {
  std::unique_ptr<SceneAssets> assets;
  std::unique_ptr<harness::Harness> h;

  // `edit` changes the configuration before the game starts; with `consentAnswered` the ads'
  // consent is stored as answered, so no panel stands in the way.
  explicit HarnessGame(const std::function<void(GameConfig&)>& edit = {},
                       bool consentAnswered = false) {
    GameStart start{COLORBOOK_BINARY_DIR "/assets", {}, 0};
    ConfigResult config = LoadStartConfig(start);
    if (edit) edit(*config.config);
    harness::HarnessOptions options;
    options.windowWidth = 1080;
    options.windowHeight = 1920;
    h = std::make_unique<harness::Harness>(
        [&](engine::Scene& s) {
          if (consentAnswered) engine::SettingsStore::Current().SetInt("PersonalizeAds", 1);
          assets = StartGame(s, start, std::move(*config.config));
        },
        options);
    h->Step(90);
  }
};

}  // namespace bench
