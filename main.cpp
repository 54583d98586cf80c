// The game's entry point: parses the command line, opens the settings store, creates the
// platform and the scene, and runs the frame loop (and the input script, if any) until the
// window closes. Exit status: 0, 1 when a script failed or the platform could not start,
// 2 for a bad command line.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app_options.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/sdl/app.h"
#include "platform/sdl/entry_point.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/services/device.h"
#include "platform/services/notifications.h"
#include "platform/store/settings_store.h"
#include "platform/tools/script.h"
#include "scene/game_setup.h"

int main(int argc, char** argv) {
  const std::string program =
      argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "colorbook";
  const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
  const ParsedOptions parsed = ParseAppOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "%s: %s\n%s", program.c_str(), parsed.error.c_str(),
                 AppUsage(program).c_str());
    return kExitUsage;
  }
  const AppOptions& options = parsed.options;
  if (options.help) {
    std::fputs(AppUsage(program).c_str(), stdout);
    return kExitOk;
  }

  // The script is read before anything opens, so that a missing or broken one costs nothing.
  std::optional<engine::Script> script;
  if (!options.scriptFile.empty()) {
    std::string error;
    script = engine::LoadScript(options.scriptFile, error);
    if (!script) {
      engine::Log(error);
      return std::filesystem::exists(options.scriptFile) ? kExitFailure : kExitUsage;
    }
  }
  if (options.seed) engine::Random::Seed(*options.seed);

  // The configuration is checked before any window opens and before the data folder is made: a
  // broken entry stops the game here, with its name, and leaves nothing behind.
  GameStart start{DefaultAssetDir(engine::SdlPlatform::ProgramDir(), argc > 0 ? argv[0] : nullptr),
                  options.configFile, options.openPicture, options.addPicture};
  if (!options.edition.empty())
    start.configFile = BuiltInEditionFile(start.assetDir, options.edition);
  std::optional<ConfigResult> config;
  if (!options.listNotifications) {
    config = LoadStartConfig(start);
    if (!config->config) {
      std::fprintf(stderr, "%s: the configuration cannot be used: %s\n", program.c_str(),
                   config->error.c_str());
      return kExitFailure;
    }
  }

  // Settings live in the data folder; without one they are kept for this run only (the store
  // says why when it cannot use the folder's file).
  const std::filesystem::path dataDir = options.dataDir.empty()
                                            ? engine::SdlPlatform::DefaultDataDir()
                                            : std::filesystem::path(options.dataDir);
  engine::SettingsStore store;
  if (dataDir.empty())
    engine::Log("settings have no folder to be stored in; they last this run only");
  else
    store.Open(dataDir);
  engine::SettingsStore::SetCurrent(&store);
  if (options.listNotifications) {
    std::fputs(engine::PendingNotificationsText().c_str(), stdout);
    engine::SettingsStore::SetCurrent(nullptr);
    return kExitOk;
  }
  if (options.offline) engine::Device::SetNetworkReachable(false);

  engine::PlatformConfig platformConfig;
  platformConfig.width = options.windowWidth;
  platformConfig.height = options.windowHeight;
  platformConfig.dpi = options.dpi;
  platformConfig.vsync = !options.fixedDt && !engine::SdlPlatform::HeadlessVideo();
  std::string error;
  std::unique_ptr<engine::SdlPlatform> platform =
      engine::SdlPlatform::Create(platformConfig, error);
  if (!platform) {
    engine::Log(error);
    engine::SettingsStore::SetCurrent(nullptr);
    return kExitFailure;
  }

  int status = kExitOk;
  {
    // The assets outlive the scene's objects, and both go before the platform: their GPU
    // objects need the context.
    std::unique_ptr<SceneAssets> assets;
    engine::Scene scene;
    engine::App app(*platform, scene, options.fixedDt);
    app.SetPersist([&store] {
      if (store.isOpen() && !store.Save()) engine::Log("settings could not be saved");
    });
    assets = StartGame(scene, start, std::move(*config->config));
    status = app.Run(script ? &*script : nullptr, options.exitAfterScript, options.screenshotDir);
  }
  engine::SettingsStore::SetCurrent(nullptr);
  return status;
}
