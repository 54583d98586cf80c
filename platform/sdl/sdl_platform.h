// The SDL2 window and its OpenGL ES 3.0 context, and the event pump that feeds input, window
// state and quit requests to the engine.
//
// Implemented:
// - a portrait window (resizable), HiDPI drawable; engine::Screen follows the drawable size and
//   the display's density (or the one given), also when the window is resized or rotated while
//   running (each change bumps Screen::revision);
// - vsync on request (the game), none headless;
// - application paused/resumed: hidden, minimised, backgrounded (mobile) pause; shown, restored,
//   foregrounded resume; one notification per change;
// - SDL_QUIT (window closed, Ctrl+C, SIGTERM, the OS) ends the loop; so does SIGHUP (the
//   terminal closed), passed on as SIGTERM, so the game saves before it goes;
// - the back key: Android's Back (trapped, so the activity stays) and Escape reach Input;
// - pointer events pushed by scripts and tests take the same conversion as real ones;
// - a file dropped on the window is decoded and handed to engine::picture_source.
// Limits: one window; the context is ES 3.0 whatever the driver offers beyond it.
#pragma once

#include <GLES3/gl3.h>
#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/color.h"
#include "platform/core/vec.h"
#include "platform/sdl/sdl_input.h"
#include "platform/tools/pointer_action.h"

namespace engine {

struct PlatformConfig {
  std::string title = "Colorbook";
  int width = 540;  // window size in points
  int height = 960;
  std::optional<float> dpi;  // overrides the display's density
  bool vsync = true;
  bool hidden = false;  // no window on the desktop (headless runs on real displays)
};

class SdlPlatform {
public:
  // Initialises SDL's video and events, opens the window and the context and makes it current;
  // nullptr with a message in error when any of it fails, or when there is no display and no
  // video driver was asked for (SDL_VIDEODRIVER), since SDL would then fall back to one that
  // shows nothing.
  static std::unique_ptr<SdlPlatform> Create(const PlatformConfig& config, std::string& error);
  // SDL's per-user folder for the game's data; empty when the system names none.
  static std::filesystem::path DefaultDataDir();
  // The folder the program was started from (SDL's base path: the executable's folder on
  // desktops, the bundle on phones, "/" in a browser); empty when the system cannot say.
  static std::filesystem::path ProgramDir();
  // Whether the video driver (the one in use, else the one asked for) is one without a display
  // (offscreen, dummy): no vsync to wait for.
  static bool HeadlessVideo();
  ~SdlPlatform();
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  // Handles every pending event; returns how many there were.
  int PumpEvents();
  // Waits up to timeoutMs for an event (while paused or idle) and handles it and any others
  // pending; returns how many there were.
  int WaitEvents(int timeoutMs);
  // The display's refresh rate in Hz; 0 when it does not say.
  int refreshRate() const;

  bool quitRequested() const { return quit_; }
  void RequestQuit() { quit_ = true; }
  bool applicationPaused() const { return paused_; }
  // Called once per change of the paused state, from PumpEvents.
  void SetPauseListener(std::function<void(bool paused)> listener) { pauseListener_ = listener; }
  // Pauses or resumes as the events would (tests; platforms that report it elsewhere).
  void SetApplicationPaused(bool paused);

  // Binds and clears the default framebuffer over the whole drawable.
  void ClearFrame(ColorF color);  // the screen framebuffer that gfx names
  // Sends the frame's commands to the GPU without waiting for them, ahead of the swap.
  void Flush();
  void Present();
  // Frames presented so far (tests of when the loop presents).
  int64_t presentedFrames() const { return presented_; }

  const WindowGeometry& geometry() const { return pointer_.geometry(); }
  SdlPointerInput& pointer() { return pointer_; }
  uint32_t windowId() const;
  SDL_Window* window() const { return window_; }

  // Pointer events at window positions (pixels, top-left origin), pushed onto SDL's queue so
  // that the next PumpEvents converts them exactly like the mouse's own.
  void PushMouse(PointerAction action, Vec2 window);
  // A finger of the touch screen, at a window position (its pixel's centre, like the mouse).
  void PushFinger(PointerAction action, int64_t finger, Vec2 window);
  // The back key, as Android's Back button sends it.
  void PushBackKey();
  // Any event, as SDL would deliver it (tests of the conversion itself).
  void PushEvent(SDL_Event event);

  // Replaces the window with one of another size, keeping the GL context and what lives in it.
  bool ResizeWindow(int width, int height, std::string& error);
  // Reports this density instead of the display's (nothing: the display's again).
  void SetDpiOverride(std::optional<float> dpi);
  // Forgets held pointers and drops pending events (a fresh start for a new scene).
  void ResetInput();

private:
  SdlPlatform() = default;
  void HandleEvent(const SDL_Event& e);
  void RefreshGeometry();
  // Blocks until the frame last presented has been drawn (at most kFrameWaitLimitNs).
  void WaitForPresentedFrame();
  // Whether the current GL context draws on the CPU.
  static bool SoftwareRenderer();

  PlatformConfig config_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  SdlPointerInput pointer_;
  bool headless_ = false;           // an offscreen or dummy video driver
  bool softwareRenderer_ = false;   // the GL context rasterises on the CPU (llvmpipe and kin)
  GLsync previousFrame_ = nullptr;  // fence after the last presented frame
  int64_t presented_ = 0;
  static constexpr GLuint64 kFrameWaitLimitNs = 1'000'000'000;  // a stuck GPU does not hang us
  bool quit_ = false;
  bool paused_ = false;
  bool mouseButtonPushed_ = false;  // the button state of pushed moves
  std::function<void(bool)> pauseListener_;
};

}  // namespace engine
