// The browser build's entry point: opens the settings store in the IndexedDB-backed data folder,
// creates the web platform and the scene, and hands the frame loop to the browser. main()
// returns at once; what it made lives as long as the page. The same game files as main.cpp's.
#include <emscripten.h>

#include <memory>
#include <string>

#include "config/editions.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/services/device.h"
#include "platform/store/settings_store.h"
#include "platform/web/page_query.h"
#include "platform/web/web_app.h"
#include "platform/web/web_files.h"
#include "platform/web/web_platform.h"
#include "scene/game_setup.h"

namespace {
// The packaged assets' place in the page's file system (see cmake/web_program.cmake).
constexpr const char* kAssetDir = "/assets";

struct Program {
  engine::SettingsStore store;
  std::unique_ptr<engine::WebPlatform> platform;
  // The assets outlive the scene's objects; the scene goes before the platform's context.
  std::unique_ptr<SceneAssets> assets;
  std::unique_ptr<engine::Scene> scene;
  std::unique_ptr<engine::WebApp> app;
};

// A start that cannot go on: the reason goes to the log and the page says the game could not
// start, where it would otherwise say it is loading for as long as it stays open.
int StartFailed(const std::string& why) {
  engine::Log(why);
  EM_ASM({
    if (Module.onStartFailed) Module.onStartFailed();
  });
  return 1;
}
}  // namespace

int main() {
  // Kept for the page's whole life: the browser calls the frame loop after main() returns.
  static Program program;
  engine::SettingsStore& store = program.store;
  if (!store.Open(engine::web_files::kDataDir))
    engine::Log("settings cannot be stored in the browser; they last this visit only");
  store.SetSavedListener(engine::web_files::Persist);
  engine::SettingsStore::SetCurrent(&store);

  // `?edition=family` plays a built-in edition; any other value is refused here, as the desktop's
  // --edition refuses it, rather than played as the built-in edition unnoticed.
  GameStart start{kAssetDir, {}, {}};
  if (const std::string edition = engine::web_page::QueryParameter("edition"); !edition.empty()) {
    if (!IsBuiltInEdition(edition))
      return StartFailed("the page asks for an edition the game does not have: " + edition);
    start.configFile = BuiltInEditionFile(kAssetDir, edition);
  }
  ConfigResult config = LoadStartConfig(start);
  if (!config.config) return StartFailed("the configuration cannot be used: " + config.error);
  std::string error;
  program.platform = engine::WebPlatform::Create(error);
  if (!program.platform) return StartFailed(error);
  program.scene = std::make_unique<engine::Scene>();
  program.app = std::make_unique<engine::WebApp>(*program.platform, *program.scene);
  program.app->SetPersist([] {
    if (program.store.isOpen() && !program.store.Save()) engine::Log("settings could not be saved");
  });
  program.assets = StartGame(*program.scene, start, std::move(*config.config));
  program.app->Start();
  return 0;
}
