// Starting the game on a scene: reads the configuration (the built-in one beside the built
// assets, or an edition's file), hands the names to the platform, loads the assets and builds
// the scene. Shared by the program and the tests, so both start the game the same way.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "scene/scene_assets.h"

namespace engine {
class Scene;
}

struct GameStart {
  std::filesystem::path assetDir;    // the built assets
  std::filesystem::path configFile;  // empty: assetDir / "game.json"
  std::optional<int> openPicture;    // open this picture at start, past the gallery
  // An image file made into a colouring page at start, as if the "+" tile had been given it
  // (editions with OwnPictures; others log that it is left alone).
  std::filesystem::path addPicture{};
};

// The configuration file of a built-in edition (config/editions.h), beside the built assets.
std::filesystem::path BuiltInEditionFile(const std::filesystem::path& assetDir,
                                         std::string_view edition);
// The configuration the start asks for; its error names the broken entry.
ConfigResult LoadStartConfig(const GameStart& start);
// Builds the game on the scene; the assets must outlive the scene's objects.
std::unique_ptr<SceneAssets> StartGame(engine::Scene& scene, const GameStart& start,
                                       GameConfig config);

// The built assets beside the program: <programDir>/assets, with the folder the backend reports
// for the program; when it reports none, the folder of argv0.
std::filesystem::path DefaultAssetDir(const std::filesystem::path& programDir, const char* argv0);
