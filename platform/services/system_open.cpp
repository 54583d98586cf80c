// The desktop's way to open an address: SDL asks the system's browser; headless runs only log it.
#include "platform/services/system_open.h"

#include <SDL.h>

#include <cstring>

#include "platform/core/log.h"

namespace engine {
namespace {
bool Headless() {
  const char* driver = SDL_getenv("SDL_VIDEODRIVER");
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}
}  // namespace

bool SystemOpen(const std::string& url) {
  if (Headless()) {
    Log("OpenURL: " + url + " (headless, not opened)");
    return true;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log("OpenURL: " + url + " could not be opened: " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace engine
