/*
 * Builds a settings store, a scene and an app on top of one SDL platform shared by the process,
 * and turns test calls into queued pointer events followed by frames. Input, time, random numbers,
 * the current store and the active render target are engine-wide, so the constructor sets them up
 * and the destructor clears what could still point at this harness. Two harnesses must therefore
 * not be alive at once: the second would reset the first one's input and replace its current
 * store. Queued events wait for the next step, and the reading methods see what earlier steps
 * left.
 */
#include "tests/harness/harness.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/core/input.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/gfx/gpu_texture.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/immediate.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_target.h"
#include "platform/sdl/app.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/store/settings_store.h"
#include "platform/tools/scene_dump.h"

namespace harness {

namespace {

// The process's one platform, made by the first harness and kept until exit.
std::unique_ptr<engine::SdlPlatform>& SharedPlatform() {
  // Null until AcquirePlatform fills it; a failed creation leaves it null, so the next harness
  // tries again.
  static std::unique_ptr<engine::SdlPlatform> platform;
  return platform;
}

engine::SdlPlatform& AcquirePlatform(const HarnessOptions& o) {
  auto& platform = SharedPlatform();
  std::string error;
  if (!platform) {
    // Headless by construction, whatever the caller's environment says.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The final 0 keeps a value the caller has already set, unlike the two drivers above, so a run
    // can still choose hardware rendering.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    engine::PlatformConfig config;
    config.title = "Colorbook test";
    config.width = o.windowWidth;
    config.height = o.windowHeight;
    config.vsync = false;
    config.hidden = true;
    platform = engine::SdlPlatform::Create(config, error);
    if (!platform) throw std::runtime_error("harness: " + error);
  } else if (!platform->ResizeWindow(o.windowWidth, o.windowHeight, error)) {
    throw std::runtime_error("harness: " + error);
  }
  return *platform;
}

}  // namespace

Harness::Harness(SceneBuilder build, HarnessOptions options) {
  // May throw, but before engine-wide state is touched: ~Harness does not run then, while temp_,
  // already built, still removes its folder.
  engine::SdlPlatform& platform = AcquirePlatform(options);
  dataDir_ = options.dataDir;
  platform.ResetInput();
  platform.SetDpiOverride(options.dpi);
  engine::Input::Reset();
  engine::Time::Reset();
  engine::Immediate::Reset();
  // Seeded before the build callback runs, so random numbers drawn while building repeat too.
  engine::Random::Seed(options.seed);

  store_ = std::make_unique<engine::SettingsStore>();
  store_->Open(dataDir());
  engine::SettingsStore::SetCurrent(store_.get());

  scene_ = std::make_unique<engine::Scene>();
  app_ = std::make_unique<engine::App>(platform, *scene_, options.fixedDt);
  app_->SetPersist([this] { store_->Save(); });
  if (build) build(*scene_);
}

Harness::~Harness() {
  // The app goes first, since it was given the scene by reference and its persist callback uses
  // store_. The store goes last, once it is no longer current.
  app_.reset();
  scene_.reset();
  engine::RenderTarget::SetActive(nullptr);
  engine::Material::ClearActivePass();
  engine::TextureCache::Clear();
  engine::SettingsStore::SetCurrent(nullptr);
  store_.reset();
}

engine::Scene& Harness::scene() {
  return *scene_;
}
engine::App& Harness::app() {
  return *app_;
}
engine::SdlPlatform& Harness::platform() {
  return app_->platform();
}
engine::SettingsStore& Harness::store() {
  return *store_;
}

void Harness::Step(int frames) {
  for (int i = 0; i < frames; ++i) app_->StepFrame();
}

void Harness::Queue(engine::PointerAction action, engine::Vec2 window) {
  app_->QueuePointer(action, window);
}

void Harness::QueueFinger(engine::PointerAction action, int64_t finger, engine::Vec2 window) {
  platform().PushFinger(action, finger, window);
}

void Harness::Press(float x, float y) {
  Queue(engine::PointerAction::Down, {x, y});
  Step();
}
void Harness::Move(float x, float y) {
  Queue(engine::PointerAction::Move, {x, y});
  Step();
}
void Harness::Release(float x, float y) {
  Queue(engine::PointerAction::Up, {x, y});
  Step();
}
void Harness::Tap(float x, float y) {
  Press(x, y);
  Release(x, y);
}
void Harness::Drag(engine::Vec2 from, engine::Vec2 to, int moves) {
  Press(from.x, from.y);
  for (int i = 1; i <= moves; ++i) {
    // With 4 moves from x = 100 to 200 the points are 125, 150, 175 and 200, so the last move
    // already reaches the release point. With 0 moves the release itself makes the jump.
    const engine::Vec2 p = engine::Vec2::Lerp(from, to, float(i) / moves);
    Move(p.x, p.y);
  }
  Release(to.x, to.y);
}

engine::Vec2 Harness::ToWindow(engine::Vec2 screen) const {
  return app_->ScreenToWindow(screen);
}

engine::ScriptResult Harness::Run(std::string_view script) {
  std::string error;
  auto parsed = engine::ParseScript(script, "script", error);
  if (!parsed) return {false, error};
  engine::ScriptPlayer player(*app_, temp_.path());
  return player.Run(*parsed);
}

engine::SceneObject* Harness::Find(std::string_view name) const {
  if (name.find('/') != std::string_view::npos) return scene_->FindPath(name);
  return scene_->Find(name);
}

nlohmann::json Harness::Inspect(std::string_view name) const {
  engine::SceneObject* o = Find(name);
  return o ? engine::DumpObject(*o) : nlohmann::json();
}

nlohmann::json Harness::Field(std::string_view object, std::string_view component,
                              std::string_view field) const {
  const nlohmann::json o = Inspect(object);
  // Indexing a const json needs the key to exist, so a missing object is answered here.
  if (o.is_null()) return nullptr;
  // The first component of the type decides: if it lacks the field, the result is null even when a
  // later one has it.
  for (const auto& c : o["components"])
    if (c["type"] == component) return c["fields"].value(std::string(field), nlohmann::json());
  return nullptr;
}

engine::PixelTexture Harness::ReadFrame() {
  return engine::Graphics::ReadScreen();
}

engine::PixelTexture Harness::ReadTarget(engine::RenderTarget& target) {
  engine::PixelTexture pixels(target.width(), target.height(), target.name());
  target.ReadPixels({0, 0, target.width(), target.height()}, pixels, 0, 0);
  return pixels;
}

engine::Color8 Harness::FramePixel(int x, int y) {
  engine::PixelTexture one(1, 1);
  engine::RenderTarget* previous = engine::RenderTarget::active();
  // No active target means the screen; the caller's target is put back afterwards.
  engine::RenderTarget::SetActive(nullptr);
  engine::Graphics::ReadPixels({x, y, 1, 1}, one, 0, 0);
  engine::RenderTarget::SetActive(previous);
  return one.GetPixel(0, 0);
}

}  // namespace harness
