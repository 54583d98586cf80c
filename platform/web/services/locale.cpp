// The browser build's preferred languages: the page's navigator.languages ("fr-CH" becomes
// "fr_CH", as the desktop reports it), most preferred first.
#include "platform/services/locale.h"

#include <emscripten.h>

#include <cstdlib>
#include <sstream>

namespace engine {
namespace {
// clang-format off
EM_JS(char*, LanguagesJoined, (), {
  const list = (navigator.languages && navigator.languages.length) ? navigator.languages
                                                                  : [navigator.language || ""];
  const text = list.filter((l) => l).map((l) => l.replace("-", "_")).join(",");
  const size = lengthBytesUTF8(text) + 1;
  const out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
// clang-format on
}  // namespace

std::vector<std::string> PreferredLocales() {
  std::vector<std::string> out;
  char* joined = LanguagesJoined();
  if (!joined) return out;
  std::stringstream in(joined);
  std::free(joined);
  for (std::string code; std::getline(in, code, ',');)
    if (!code.empty()) out.push_back(code);
  return out;
}

}  // namespace engine
