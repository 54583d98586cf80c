#include "platform/sdl/sdl_platform.h"

#include <GLES3/gl3.h>

#include <signal.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/core/input.h"
#include "platform/core/screen.h"
#include "platform/gfx/graphics.h"
#include "platform/services/picture_source.h"

namespace engine {

namespace {

SDL_Window* OpenWindow(const PlatformConfig& c, int width, int height) {
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
  flags |= c.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  return SDL_CreateWindow(c.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                          height, flags);
}

// SDL unloads the GL driver it loaded (EGL, Mesa) when it quits. Unloaded, the driver's own
// bookkeeping looks like leaked memory to leak checkers, and a later context in the same process
// (the test harness) loads it all again. Keeping every library loaded so far mapped avoids both.
void PinLoadedLibraries() {
#if defined(__linux__)
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) -> int {
        if (info->dlpi_name && info->dlpi_name[0])
          static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
        return 0;
      },
      &names);
  // The handles are kept on purpose: never closed, the libraries stay until exit.
  for (const std::string& name : names)
    dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace

namespace {
// Pictures, canvases and decoded files are megabytes each and come and go with the screens.
// glibc raises its mmap threshold each time such a block is freed, after which blocks of that
// size come from the heap and stay with the process when freed; a fixed threshold keeps every
// large block mapped on its own, so its memory goes back to the system as soon as it is freed.
void ReturnLargeBlocksToTheSystem() {
#ifdef __GLIBC__
  static bool done = false;
  if (done) return;
  done = true;
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

// SDL turns SIGINT and SIGTERM into a quit, which the game answers by saving. SIGHUP (the
// terminal or the session that started the game went away) would end it on the spot and lose
// the painting in progress, so it is passed on as SIGTERM. A SIGHUP that is already ignored
// (nohup) or handled by someone else is left as it is.
void OnHangUp(int) {
  const int saved = errno;
  raise(SIGTERM);
  errno = saved;
}

void PassHangUpOnAsTerminate(bool on) {
  struct sigaction current {};
  if (sigaction(SIGHUP, nullptr, &current) != 0) return;
  if (on && current.sa_handler == SIG_DFL) {
    struct sigaction hangUp {};
    hangUp.sa_handler = OnHangUp;
    sigemptyset(&hangUp.sa_mask);
    hangUp.sa_flags = SA_RESTART;
    sigaction(SIGHUP, &hangUp, nullptr);
  } else if (!on && current.sa_handler == OnHangUp) {
    // SDL puts its own handlers back to the default when it quits; so does this one.
    signal(SIGHUP, SIG_DFL);
  }
}
}  // namespace

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const PlatformConfig& config, std::string& error) {
  ReturnLargeBlocksToTheSystem();
  // Android's Back key reaches the game as a key instead of closing the activity.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("SDL could not start: ") + SDL_GetError();
    return nullptr;
  }
  PassHangUpOnAsTerminate(true);
  std::unique_ptr<SdlPlatform> p(new SdlPlatform);
  // With no display SDL falls back to a driver without one, and the game would run unseen
  // until killed. Only a run that asked for such a driver gets one.
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if ((!asked || !*asked) && HeadlessVideo()) {
    error = "no display found: set SDL_VIDEODRIVER=offscreen to run without one (headless)";
    return nullptr;  // the destructor quits SDL
  }
  p->config_ = config;
  p->headless_ = HeadlessVideo();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // 2D only: no depth or stencil buffer
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  p->window_ = OpenWindow(config, config.width, config.height);
  if (!p->window_) {
    error = std::string("the window could not open: ") + SDL_GetError();
    return nullptr;  // the destructor quits SDL
  }
  p->context_ = SDL_GL_CreateContext(p->window_);
  if (!p->context_) {
    error = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(p->window_, p->context_);
  PinLoadedLibraries();
  p->softwareRenderer_ = SoftwareRenderer();
  // Late swap tearing when the driver has it, else plain vsync.
  if (config.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!config.vsync) SDL_GL_SetSwapInterval(0);
  p->RefreshGeometry();
  return p;
}

std::filesystem::path SdlPlatform::DefaultDataDir() {
  char* path = SDL_GetPrefPath("Colorbook", "colorbook");
  if (!path) return {};
  std::filesystem::path dir = path;
  SDL_free(path);
  return dir;
}

std::filesystem::path SdlPlatform::ProgramDir() {
  char* path = SDL_GetBasePath();
  if (!path) return {};
  std::filesystem::path dir = path;
  SDL_free(path);
  return dir;
}

bool SdlPlatform::SoftwareRenderer() {
  // Mesa's rasterisers and SwiftShader name themselves in the renderer string.
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!renderer) return false;
  for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
    if (std::strstr(renderer, name)) return true;
  return false;
}

bool SdlPlatform::HeadlessVideo() {
  // The driver in use once video has started, else the one asked for.
  const char* current = SDL_GetCurrentVideoDriver();
  const char* hint = current ? current : SDL_GetHint(SDL_HINT_VIDEODRIVER);
  const std::string driver = hint ? hint : "";
  return driver == "offscreen" || driver == "dummy";
}

SdlPlatform::~SdlPlatform() {
  if (previousFrame_) glDeleteSync(previousFrame_);
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  PassHangUpOnAsTerminate(false);
  SDL_Quit();
}

void SdlPlatform::RefreshGeometry() {
  WindowGeometry g;
  SDL_GetWindowSize(window_, &g.windowWidth, &g.windowHeight);
  SDL_GL_GetDrawableSize(window_, &g.drawableWidth, &g.drawableHeight);
  // A minimised window may report 0; the geometry must never divide by zero.
  if (g.windowWidth <= 0 || g.windowHeight <= 0 || g.drawableWidth <= 0 || g.drawableHeight <= 0)
    return;
  pointer_.SetGeometry(g);
  float dpi = 0;
  if (config_.dpi) {
    dpi = *config_.dpi;
  } else {
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0) dpi = 0;
  }
  if (Screen::width == g.drawableWidth && Screen::height == g.drawableHeight && Screen::dpi == dpi)
    return;
  Screen::width = g.drawableWidth;
  Screen::height = g.drawableHeight;
  Screen::dpi = dpi;
  ++Screen::revision;
}

uint32_t SdlPlatform::windowId() const {
  return SDL_GetWindowID(window_);
}

int SdlPlatform::PumpEvents() {
  SDL_Event e;
  int count = 0;
  while (SDL_PollEvent(&e)) {
    HandleEvent(e);
    ++count;
  }
  return count;
}

int SdlPlatform::WaitEvents(int timeoutMs) {
  SDL_Event e;
  int count = 0;
  if (SDL_WaitEventTimeout(&e, timeoutMs)) {
    HandleEvent(e);
    ++count;
  }
  return count + PumpEvents();
}

int SdlPlatform::refreshRate() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

void SdlPlatform::SetApplicationPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  // A pointer held while the application went away will never see its release.
  if (paused) pointer_.CancelAll();
  if (pauseListener_) pauseListener_(paused);
}

void SdlPlatform::HandleEvent(const SDL_Event& e) {
  if (pointer_.Handle(e) && e.type != SDL_WINDOWEVENT) return;
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      quit_ = true;
      break;
    case SDL_KEYDOWN:
      // Android's Back, or Escape on a desktop; a held key's repeats are not new presses.
      if (!e.key.repeat && (e.key.keysym.sym == SDLK_AC_BACK || e.key.keysym.sym == SDLK_ESCAPE))
        Input::QueueBack();
      break;
    case SDL_DROPFILE:
      // A grown-up's picture for a page of its own; SDL hands over the path's memory.
      if (e.drop.file) {
        picture_source::Deliver(picture_source::FromFile(e.drop.file));
        SDL_free(e.drop.file);
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      SetApplicationPaused(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      SetApplicationPaused(false);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.windowID != windowId()) break;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
          SetApplicationPaused(true);
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          SetApplicationPaused(false);
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          RefreshGeometry();
          break;
        case SDL_WINDOWEVENT_CLOSE:
          quit_ = true;
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

void SdlPlatform::ClearFrame(ColorF c) {
  // A software rasteriser draws on this process's own threads and keeps every queued frame's
  // binned commands in its memory: several megabytes a frame at full HD while the canvas
  // animates. Its last frame is finished before the next one starts, which holds one frame's
  // commands instead of two. That gives up building a frame while the last one is drawn, which
  // costs unpaced runs some speed and a frame paced at 60 Hz nothing it lacks time for.
  if (softwareRenderer_) WaitForPresentedFrame();
  // Whatever the last frame left bound or masked, the whole drawable is cleared.
  glBindFramebuffer(GL_FRAMEBUFFER, Graphics::screenFramebuffer());
  glViewport(0, 0, geometry().drawableWidth, geometry().drawableHeight);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  glClearColor(c.r, c.g, c.b, c.a);
  glClearDepthf(1);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void SdlPlatform::Flush() {
  glFlush();
}

void SdlPlatform::Present() {
  // At most one frame queued behind the one being built: the driver holds every queued frame's
  // commands, and a program that draws faster than the GPU (no vsync, or an offscreen pbuffer
  // where a swap waits for nothing) would queue many frames, a few megabytes each at full HD.
  // Waiting for the frame before last still lets the CPU build one frame while the GPU draws
  // the other (a software rasteriser has already waited in ClearFrame).
  WaitForPresentedFrame();
  // Offscreen windows are pbuffers, where a swap does not even flush.
  if (headless_) glFlush();
  SDL_GL_SwapWindow(window_);
  previousFrame_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  ++presented_;
}

void SdlPlatform::WaitForPresentedFrame() {
  if (!previousFrame_) return;
  glClientWaitSync(previousFrame_, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitLimitNs);
  glDeleteSync(previousFrame_);
  previousFrame_ = nullptr;
}

void SdlPlatform::PushMouse(PointerAction action, Vec2 window) {
  SDL_Event e{};
  const Sint32 x = static_cast<Sint32>(std::lround(window.x));
  const Sint32 y = static_cast<Sint32>(std::lround(window.y));
  if (action == PointerAction::Move) {
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = windowId();
    e.motion.state = mouseButtonPushed_ ? SDL_BUTTON_LMASK : 0;
    e.motion.x = x;
    e.motion.y = y;
  } else {
    const bool down = action == PointerAction::Down;
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = windowId();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    mouseButtonPushed_ = down;
  }
  PushEvent(e);
}

void SdlPlatform::PushFinger(PointerAction action, int64_t finger, Vec2 window) {
  SDL_Event e{};
  e.type = action == PointerAction::Down   ? SDL_FINGERDOWN
           : action == PointerAction::Move ? SDL_FINGERMOTION
                                           : SDL_FINGERUP;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  e.tfinger.x = (window.x + 0.5f) / geometry().windowWidth;
  e.tfinger.y = (window.y + 0.5f) / geometry().windowHeight;
  e.tfinger.pressure = action == PointerAction::Up ? 0.f : 1.f;
  e.tfinger.windowID = windowId();
  PushEvent(e);
}

void SdlPlatform::PushBackKey() {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = windowId();
  e.key.state = SDL_PRESSED;
  e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
  e.key.keysym.sym = SDLK_AC_BACK;
  PushEvent(e);
}

void SdlPlatform::PushEvent(SDL_Event event) {
  if (!event.common.timestamp) event.common.timestamp = SDL_GetTicks();
  SDL_PushEvent(&event);
}

bool SdlPlatform::ResizeWindow(int width, int height, std::string& error) {
  if (width == geometry().windowWidth && height == geometry().windowHeight) return true;
  SDL_Window* replacement = OpenWindow(config_, width, height);
  if (!replacement || SDL_GL_MakeCurrent(replacement, context_) != 0) {
    error = std::string("the window could not be resized: ") + SDL_GetError();
    if (replacement) SDL_DestroyWindow(replacement);
    SDL_GL_MakeCurrent(window_, context_);
    return false;
  }
  SDL_DestroyWindow(window_);
  window_ = replacement;
  config_.width = width;
  config_.height = height;
  RefreshGeometry();
  return true;
}

void SdlPlatform::SetDpiOverride(std::optional<float> dpi) {
  config_.dpi = dpi;
  RefreshGeometry();
}

void SdlPlatform::ResetInput() {
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  const WindowGeometry geometry = pointer_.geometry();
  pointer_ = SdlPointerInput();
  pointer_.SetGeometry(geometry);
  mouseButtonPushed_ = false;
  quit_ = false;
  paused_ = false;
}

}  // namespace engine
