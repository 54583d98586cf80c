// The file name stem of a picture copy, shared by the desktop's files and the browser's
// downloads so that both name a copy alike.
#include "platform/services/picture_export.h"

#include <cctype>

namespace engine {

std::string SafePictureStem(const std::string& stem) {
  std::string out;
  for (unsigned char c : stem.substr(0, 120))
    out += (std::isalnum(c) || c == '-' || c == '_') ? static_cast<char>(c) : '-';
  return out.empty() ? "picture" : out;
}

}  // namespace engine
