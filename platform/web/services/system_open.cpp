// The browser build's way to open an address: a new tab, without giving it a hold on this page.
#include "platform/services/system_open.h"

#include <emscripten.h>

#include "platform/core/log.h"

namespace engine {
namespace {
EM_JS(int, OpenInNewTab, (const char* url), {
  // With noopener the browser returns null even when the tab opened; only a throw is a failure.
  try {
    window.open(UTF8ToString(url), "_blank", "noopener");
    return 1;
  } catch (e) {
    return 0;
  }
});
}  // namespace

bool SystemOpen(const std::string& url) {
  if (!OpenInNewTab(url.c_str())) {
    Log("OpenURL: " + url + " could not be opened");
    return false;
  }
  return true;
}

}  // namespace engine
