// The whole game in the harness with an edition's extras switched on or off, opened on a
// picture as --open-picture does; script lines and finger events at window positions, the
// canvas read back from FinalRendererTexture, frames written as PNG for a person to look at.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "painter/painter.h"
#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/mesh.h"
#include "platform/store/settings_store.h"
#include "scene/game_setup.h"
#include "tests/harness/harness.h"
#include "tests/painter/painter_fixture.h"

namespace extras_test {

struct Session {
  std::unique_ptr<SceneAssets> assets;
  std::unique_ptr<harness::Harness> h;
  Painter* painter = nullptr;

  // `edit` changes the built-in configuration before the game starts.
  // `options` may name a data folder to keep between runs (a restart).
  explicit Session(const std::function<void(GameConfig&)>& edit, int picture = 0,
                   harness::HarnessOptions options = {}) {
    GameStart start{COLORBOOK_BINARY_DIR "/assets", {}, picture};
    ConfigResult config = LoadStartConfig(start);
    EXPECT_TRUE(config.config) << config.error;
    if (!config.config) return;
    if (edit) edit(*config.config);
    h = std::make_unique<harness::Harness>(
        [&](engine::Scene& s) {
          // A start after the ad consent was answered, so no panel covers the picture.
          engine::SettingsStore::Current().SetInt("PersonalizeAds", 1);
          assets = StartGame(s, start, std::move(*config.config));
        },
        options);
    h->Step(90);  // the fade, the line-art capture and the loading routine
    if (engine::SceneObject* quad = h->Find("Painter")) painter = quad->GetComponent<Painter>();
  }

  const engine::PixelTexture& art() const { return *painter->OriginalTexture; }
  engine::PixelTexture Canvas() { return h->ReadTarget(*painter->FinalRendererTexture); }

  // The window pixel over the centre of canvas pixel (x, y), through the quad as it is now.
  engine::Vec2 WindowOf(float x, float y) const {
    return painter_test::CanvasToWindow(*h, *painter, *painter->Maincam, x, y);
  }
  std::string At(float x, float y) const {
    const engine::Vec2 p = WindowOf(x, y);
    return std::to_string(p.x) + " " + std::to_string(p.y);
  }
  // Back in the gallery an interstitial covers the screen; the child closes it.
  void CloseInterstitial() {
    if (h->Find("Card")) Script("tap-object Close\nframes 2");
  }
  void Script(const std::string& lines) {
    const engine::ScriptResult r = h->Run(lines);
    ASSERT_TRUE(r.ok) << r.message;
  }
  // A frame of the window as a PNG beside the build, for the report.
  std::string Shot(const std::string& name) {
    return painter_test::WritePng(h->ReadFrame(), "extras_" + name, 1);
  }
};

using painter_test::Dark;
using painter_test::Light;

}  // namespace extras_test
