// Input scripts: any text parses to commands within their limits, or is refused naming the
// line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/tools/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const auto script = engine::ParseScript(
      std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", error);
  if (!script) {
    if (error.rfind("fuzz:", 0) != 0) __builtin_trap();
    return 0;
  }
  for (const engine::ScriptCommand& c : script->commands) {
    // Output files never leave the screenshot folder.
    if ((c.verb == "screenshot" || c.verb == "dump") &&
        (c.text.find('/') != std::string::npos || c.text == ".."))
      __builtin_trap();
  }
  return 0;
}
