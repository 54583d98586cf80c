// CRC-32 sixteen bytes at a step (sixteen tables, one per byte's distance from the end of the
// step), Adler-32 with its modulo taken once per the longest run the 32-bit sums allow.
#include "platform/store/checksums.h"

#include <array>

namespace engine {
namespace {
using CrcTables = std::array<std::array<uint32_t, 256>, 16>;

// t[0] is the byte-at-a-time table; t[k][n] is the CRC share of byte n followed by k zero bytes.
constexpr CrcTables MakeCrcTables() {
  CrcTables t{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[0][n] = c;
  }
  for (uint32_t n = 0; n < 256; ++n)
    for (size_t k = 1; k < 16; ++k) t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
  return t;
}
constexpr CrcTables kCrc = MakeCrcTables();

// The CRC share of four bytes (as a little-endian word) followed by `after` more bytes.
uint32_t Step(uint32_t w, size_t after) {
  return kCrc[after + 3][w & 0xFF] ^ kCrc[after + 2][(w >> 8) & 0xFF] ^
         kCrc[after + 1][(w >> 16) & 0xFF] ^ kCrc[after][w >> 24];
}

uint32_t Little32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
}  // namespace

uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t crc) {
  const uint8_t* p = bytes.data();
  size_t n = bytes.size();
  uint32_t c = ~crc;
  for (; n >= 16; p += 16, n -= 16) {
    const uint32_t w0 = Little32(p) ^ c, w1 = Little32(p + 4), w2 = Little32(p + 8),
                   w3 = Little32(p + 12);
    c = Step(w0, 12) ^ Step(w1, 8) ^ Step(w2, 4) ^ Step(w3, 0);
  }
  for (; n > 0; ++p, --n) c = kCrc[0][(c ^ *p) & 0xFF] ^ (c >> 8);
  return ~c;
}

uint32_t Adler32(std::span<const uint8_t> bytes, uint32_t adler) {
  constexpr uint32_t kMod = 65521;
  // The most bytes that can be summed before the second sum could pass 2^32.
  constexpr size_t kRun = 5552;
  const uint8_t* p = bytes.data();
  size_t n = bytes.size();
  uint32_t a = adler & 0xFFFF, b = adler >> 16;
  while (n > 0) {
    const size_t run = n < kRun ? n : kRun;
    for (size_t i = 0; i < run; ++i) {
      a += p[i];
      b += a;
    }
    a %= kMod;
    b %= kMod;
    p += run;
    n -= run;
  }
  return b << 16 | a;
}

}  // namespace engine
