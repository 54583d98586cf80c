// The two checksums PNG files carry: CRC-32 over each chunk's type and data, and Adler-32, the
// zlib stream's trailer over the uncompressed bytes. Both run over a file in pieces: pass the
// value so far to continue, starting from kCrc32Start or kAdler32Start.
#pragma once

#include <cstdint>
#include <span>

namespace engine {

inline constexpr uint32_t kCrc32Start = 0;
inline constexpr uint32_t kAdler32Start = 1;

// CRC-32 with PNG's (and zlib's, and Ethernet's) polynomial, reflected, inverted in and out.
uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t crc = kCrc32Start);
// Adler-32: two sums modulo 65521, the second of the running first.
uint32_t Adler32(std::span<const uint8_t> bytes, uint32_t adler = kAdler32Start);

}  // namespace engine
