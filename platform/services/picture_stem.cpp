// The file name stem of a picture copy, shared by the desktop's files and the browser's
// downloads so that both name a copy alike.
#include <cstdint>

#include "platform/services/picture_export.h"

namespace engine {

namespace {
bool IsContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 character (beyond ASCII) at text[at]; 0 for a broken,
// overlong or cut-off sequence. `codePoint` receives the character.
std::size_t Utf8Character(std::string_view text, std::size_t at, uint32_t& codePoint) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2, codePoint = lead & 0x1Fu;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3, codePoint = lead & 0x0Fu;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4, codePoint = lead & 0x07u;
  else
    return 0;
  if (at + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char c = static_cast<unsigned char>(text[at + k]);
    if (!IsContinuation(c)) return 0;
    codePoint = codePoint << 6 | (c & 0x3Fu);
  }
  constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (codePoint < kSmallest[length] || codePoint > 0x10FFFF ||
      (codePoint >= 0xD800 && codePoint <= 0xDFFF))
    return 0;
  return length;
}

// Characters beyond ASCII that would hide or disguise part of a name: C1 controls, the
// no-break space, the spaces, joiners and direction marks of U+2000..U+206F, the byte-order
// mark and the specials block.
bool Invisible(uint32_t c) {
  return c <= 0xA0 || (c >= 0x2000 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFFF0 && c <= 0xFFFF);
}
}  // namespace

std::string CutUtf8(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  std::size_t end = maxBytes;
  while (end > 0 && IsContinuation(static_cast<unsigned char>(text[end]))) --end;
  return std::string(text.substr(0, end));
}

std::string SafePictureStem(const std::string& stem) {
  std::string out;
  for (std::size_t i = 0; i < stem.size();) {
    const unsigned char c = static_cast<unsigned char>(stem[i]);
    std::string_view kept;
    std::size_t length = 1;
    if (c < 0x80) {
      const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
      if (alnum || c == '-' || c == '_') kept = std::string_view(stem).substr(i, 1);
    } else if (uint32_t code = 0; (length = Utf8Character(stem, i, code)) > 0) {
      if (!Invisible(code)) kept = std::string_view(stem).substr(i, length);
    } else {
      length = 1;  // a broken byte
    }
    const std::string_view piece = kept.empty() ? std::string_view("-") : kept;
    if (out.size() + piece.size() > kPictureStemMaxBytes) break;
    out += piece;
    i += length;
  }
  return out.empty() ? "picture" : out;
}

}  // namespace engine
