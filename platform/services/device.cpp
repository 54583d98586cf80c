/*
 * Holds the application's configured names and the simulated network state in globals, and passes
 * screen queries on to Screen.
 */
#include "platform/services/device.h"

#include "platform/core/screen.h"

namespace engine {
namespace {
ApplicationInfo g_info;
bool g_reachable = true;
}  // namespace

// Replaces the whole record; until the first call info() returns empty strings.
void Application::Configure(ApplicationInfo info) {
  g_info = std::move(info);
}

const ApplicationInfo& Application::info() {
  return g_info;
}

float Device::screenDpi() {
  return Screen::dpi;
}
int Device::screenWidth() {
  return Screen::width;
}
int Device::screenHeight() {
  return Screen::height;
}

bool Device::networkReachable() {
  return g_reachable;
}
void Device::SetNetworkReachable(bool reachable) {
  g_reachable = reachable;
}

}  // namespace engine
