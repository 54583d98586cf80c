/*
 * Converts bytes to Base64 text and back, three bytes to four characters through a 24-bit value.
 * The decode table is built at compile time from the encoder's alphabet, so both directions agree.
 * Decoding checks the length, sizes the output from the padding, then handles whole groups and
 * lastly a padded one.
 */
#include "platform/store/base64.h"

#include <array>

namespace engine {
namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// The top bit is set here but clear in the real values 0..63, which is what the 0x80 tests rely
// on.
constexpr uint8_t kInvalid = 0xFF;

constexpr std::array<uint8_t, 256> MakeDecodeTable() {
  std::array<uint8_t, 256> table{};
  table.fill(kInvalid);
  // Stopping at 64 leaves out the array's terminating NUL, which stays invalid.
  for (int i = 0; i < 64; ++i) table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<uint8_t>(i);
  return table;
}
constexpr std::array<uint8_t, 256> kDecode = MakeDecodeTable();

uint8_t Sextet(char c) {
  // A plain char may be negative; the cast keeps the index within 0..255.
  return kDecode[static_cast<uint8_t>(c)];
}
}  // namespace

std::string Base64Encode(std::span<const uint8_t> bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.resize((bytes.size() + 2) / 3 * 4);
  char* o = out.data();
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    *o++ = kAlphabet[v >> 18];
    *o++ = kAlphabet[(v >> 12) & 63];
    *o++ = kAlphabet[(v >> 6) & 63];
    *o++ = kAlphabet[v & 63];
  }
  size_t rest = bytes.size() - i;
  if (rest > 0) {
    // The missing bytes count as zero bits: the single byte 0x4D becomes "TQ==".
    uint32_t v = uint32_t{bytes[i]} << 16;
    if (rest == 2) v |= uint32_t{bytes[i + 1]} << 8;
    *o++ = kAlphabet[v >> 18];
    *o++ = kAlphabet[(v >> 12) & 63];
    *o++ = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    *o++ = '=';
  }
  return out;
}

std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::vector<uint8_t> out;
  if (text.empty()) return out;

  // The length is a non-zero multiple of 4 by now, so size() - 2 stays in range.
  size_t padding = text.back() == '=' ? (text[text.size() - 2] == '=' ? 2 : 1) : 0;
  size_t fullGroups = text.size() / 4 - (padding ? 1 : 0);
  out.resize(text.size() / 4 * 3 - padding);
  uint8_t* o = out.data();

  // Whole groups: OR-ing the sextets lets one test per group catch any invalid character
  // (including "=", which is not in the table).
  const char* p = text.data();
  for (size_t g = 0; g < fullGroups; ++g, p += 4) {
    uint8_t a = Sextet(p[0]), b = Sextet(p[1]), c = Sextet(p[2]), d = Sextet(p[3]);
    if ((a | b | c | d) & 0x80) return std::nullopt;
    uint32_t v = (uint32_t{a} << 18) | (uint32_t{b} << 12) | (uint32_t{c} << 6) | d;
    *o++ = static_cast<uint8_t>(v >> 16);
    *o++ = static_cast<uint8_t>(v >> 8);
    *o++ = static_cast<uint8_t>(v);
  }
  if (padding == 0) return out;

  // The padded last group: "xx==" carries one byte, "xxx=" two; the unused low bits must be 0.
  uint8_t a = Sextet(p[0]), b = Sextet(p[1]);
  uint8_t c = padding == 1 ? Sextet(p[2]) : 0;
  if ((a | b | c) & 0x80) return std::nullopt;
  uint32_t v = (uint32_t{a} << 18) | (uint32_t{b} << 12) | (uint32_t{c} << 6);
  // Only the top 8 of the 24 bits carry data: "TR==" leaves 0x1000 here and is refused, while
  // "TQ==" passes.
  if (padding == 2 && (v & 0xFFFF) != 0) return std::nullopt;
  if (padding == 1 && (v & 0xFF) != 0) return std::nullopt;
  *o++ = static_cast<uint8_t>(v >> 16);
  if (padding == 1) *o++ = static_cast<uint8_t>(v >> 8);
  return out;
}

}  // namespace engine
