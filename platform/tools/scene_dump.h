// The scene as JSON, for scripts (dump FILE), bug reports and tests: every object's name, path,
// active flags, world position, the facts other layers add (ObjectFacts: a UI object's anchored
// position and size), and each component's type and the public fields it reflects.
// Values: bool, int, float, string as themselves; vectors as arrays; colours as {r,g,b,a};
// references as the referenced object's path, or null (also for a reference that no longer
// leads into the scene).
#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class Scene;
class SceneObject;

nlohmann::json DumpScene(Scene& scene);
nlohmann::json DumpObject(SceneObject& object);
// Writes DumpScene to a file; returns an error message or an empty string.
std::string WriteSceneDump(Scene& scene, const std::filesystem::path& file);

}  // namespace engine
