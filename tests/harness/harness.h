// The test harness: the real platform (SDL window, GL ES context, event conversion, main-loop
// step) running headless in-process with a fixed frame time, a temporary data folder and a
// fixed random seed. Tests build their scene through a callback (later: the game's scene
// builder), feed pointer events through SDL's queue exactly as the backend receives them, step
// frames, inspect objects and fields, run script lines and read pixels.
//
//   harness::Harness h([](engine::Scene& s) { s.CreateObject("Button")->AddComponent<Foo>(); });
//   h.Tap(100, 200);                       // window pixels from the top-left, like scripts
//   EXPECT_EQ(h.Field("Button", "Foo", "clicks"), 1);
//
// One window and context serve every harness of a test process (GL objects of earlier tests are
// gone with their scenes); a harness with another window size replaces the window.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/color.h"
#include "platform/core/pixel_texture.h"
#include "platform/core/vec.h"
#include "platform/tools/pointer_action.h"
#include "platform/tools/script.h"
#include "tests/harness/temp_dir.h"

namespace engine {
class App;
class RenderTarget;
class Scene;
class SceneObject;
class SdlPlatform;
class SettingsStore;
}  // namespace engine

namespace harness {

struct HarnessOptions {
  int windowWidth = 540;
  int windowHeight = 960;
  float fixedDt = 1.f / 60;
  float dpi = 160;
  uint32_t seed = 1;
  // The data folder of an earlier run (kept when the harness goes); empty: a fresh one in the
  // harness's temporary folder.
  std::filesystem::path dataDir = {};
};

using SceneBuilder = std::function<void(engine::Scene&)>;

class Harness {
public:
  explicit Harness(SceneBuilder build = {}, HarnessOptions options = {});
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  engine::Scene& scene();
  engine::App& app();
  engine::SdlPlatform& platform();
  engine::SettingsStore& store();
  // The temporary folder of this harness (removed with it) and the data folder inside it.
  const std::filesystem::path& tempDir() const { return temp_.path(); }
  std::filesystem::path dataDir() const { return dataDir_.empty() ? temp_.file("data") : dataDir_; }

  void Step(int frames = 1);

  // Pointer events at window pixels from the top-left, like script commands: each runs one
  // frame (Tap: two; Drag: moves + 2).
  void Press(float x, float y);
  void Move(float x, float y);
  void Release(float x, float y);
  void Tap(float x, float y);
  void Drag(engine::Vec2 from, engine::Vec2 to, int moves);
  // Queues a pointer event without running a frame (several events in one frame).
  void Queue(engine::PointerAction action, engine::Vec2 window);
  void QueueFinger(engine::PointerAction action, int64_t finger, engine::Vec2 window);
  // The window pixel whose centre lies at a screen position (bottom-left origin).
  engine::Vec2 ToWindow(engine::Vec2 screen) const;

  // Script lines (several, separated by newlines), against this harness's scene; screenshots
  // go to tempDir().
  engine::ScriptResult Run(std::string_view script);

  // The first active object of that name, or nullptr; a name with '/' is a path (any state).
  engine::SceneObject* Find(std::string_view name) const;
  // The object as the scene dump writes it (null when there is none).
  nlohmann::json Inspect(std::string_view name) const;
  // One reflected field of the first component of that type on the object (null when any part
  // is missing).
  nlohmann::json Field(std::string_view object, std::string_view component,
                       std::string_view field) const;

  // The last frame drawn (row 0 at the bottom), or one render target's pixels.
  engine::PixelTexture ReadFrame();
  engine::PixelTexture ReadTarget(engine::RenderTarget& target);
  // One pixel of the last frame at screen coordinates.
  engine::Color8 FramePixel(int x, int y);

private:
  TempDir temp_{"colorbook-test"};
  std::filesystem::path dataDir_;
  std::unique_ptr<engine::SettingsStore> store_;
  std::unique_ptr<engine::Scene> scene_;
  std::unique_ptr<engine::App> app_;
};

}  // namespace harness
