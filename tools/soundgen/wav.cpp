// 16-bit PCM mono WAV writer (little-endian RIFF with one fmt and one data chunk).
#include "tools/soundgen/wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace soundgen {

namespace {
// Builds the complete WAV image in a byte vector and writes it to disk in one go. The helpers
// append integers low byte first by shifting, so the bytes do not depend on the host's byte order.
// writeWav lays down a 44-byte header, then the samples, and reports a failed open or write
// through its result and `error`.
void put16(std::vector<unsigned char>& b, std::uint16_t v) {
  b.push_back(static_cast<unsigned char>(v & 0xff));
  b.push_back(static_cast<unsigned char>(v >> 8));
}
void put32(std::vector<unsigned char>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xff));
}
void putTag(std::vector<unsigned char>& b, const char* tag) {
  b.insert(b.end(), tag, tag + 4);
}
}  // namespace

bool writeWav(const std::string& path, const Signal& s, std::string& error) {
  const auto dataBytes = static_cast<std::uint32_t>(s.samples.size() * 2);
  std::vector<unsigned char> b;
  b.reserve(44 + dataBytes);
  putTag(b, "RIFF");
  // This size counts what follows it, the 44 header bytes less the first 8: 100 samples make 200
  // data bytes and 236 here.
  put32(b, 36 + dataBytes);
  putTag(b, "WAVE");
  putTag(b, "fmt ");
  put32(b, 16);
  put16(b, 1);  // PCM
  put16(b, 1);  // mono
  put32(b, static_cast<std::uint32_t>(s.rate));
  put32(b, static_cast<std::uint32_t>(s.rate * 2));
  put16(b, 2);
  put16(b, 16);
  putTag(b, "data");
  put32(b, dataBytes);
  for (double v : s.samples) {
    // Clamping first keeps the rounded value within ±32767, so the narrowing below cannot
    // overflow; 0.5 becomes 16384.
    const long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
    put16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
  }
  std::ofstream out(path, std::ios::binary);
  if (!out) {
    error = "cannot open " + path + " for writing";
    return false;
  }
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace soundgen
