#include "platform/web/page_query.h"

#include <emscripten.h>

#include <cstdlib>

namespace {
// The page side is JavaScript, which clang-format does not know.
// clang-format off
EM_JS(char*, PageQueryValue, (const char* name), {
  const value = new URLSearchParams(location.search).get(UTF8ToString(name)) || "";
  const size = lengthBytesUTF8(value) + 1;
  const out = _malloc(size);
  stringToUTF8(value, out, size);
  return out;
});
// clang-format on
}  // namespace

namespace engine::web_page {

std::string QueryParameter(const char* name) {
  char* value = PageQueryValue(name);
  std::string out = value ? value : "";
  std::free(value);
  return out;
}

}  // namespace engine::web_page
