// CRC-32 (PNG chunks) and Adler-32 (the zlib stream's trailer) for the browser build's PNG
// writer, computed as zlib computes them.
#include <zlib.h>

#include <array>

namespace {
std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
}  // namespace

uLong crc32(uLong crc, const Bytef* buf, uInt len) {
  static const std::array<uint32_t, 256> table = MakeCrcTable();
  if (!buf) return 0;
  uint32_t c = static_cast<uint32_t>(crc) ^ 0xFFFFFFFFu;
  for (uInt i = 0; i < len; ++i) c = table[(c ^ buf[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

uLong adler32(uLong adler, const Bytef* buf, uInt len) {
  if (!buf) return 1;
  constexpr uint32_t kMod = 65521;
  // 5552 bytes is the most that can be summed before the 32-bit sums must be reduced.
  constexpr uInt kBlock = 5552;
  uint32_t a = static_cast<uint32_t>(adler) & 0xFFFF, b = (static_cast<uint32_t>(adler) >> 16);
  while (len > 0) {
    const uInt n = len < kBlock ? len : kBlock;
    for (uInt i = 0; i < n; ++i) {
      a += buf[i];
      b += a;
    }
    a %= kMod;
    b %= kMod;
    buf += n;
    len -= n;
  }
  return (b << 16) | a;
}
