// Hands an address that passed OpenURL's checks to the system: the desktop's browser through
// SDL, a new tab in the browser build. Private to platform/services: callers use OpenURL.
#pragma once

#include <string>

namespace engine {

// False (with a log line) when the system could not open it.
bool SystemOpen(const std::string& url);

}  // namespace engine
