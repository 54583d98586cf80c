// Builds small WAV files in memory, so audio tests need no sound assets.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace testing_audio {

// Builds a complete PCM WAV as bytes, least significant byte first: a 44-byte header, then
// interleaved 16-bit samples. Tests can shorten or alter the bytes before WriteFile puts them on
// disk.
inline void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(v & 0xff);
  b.push_back(v >> 8);
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xff);
}

// A sine tone of the given length as 16-bit PCM.
inline std::vector<uint8_t> SineWav(float seconds, int rate = 44100, int channels = 1) {
  // Adding 0.5 rounds to the nearest frame, so a product just under a whole number loses none.
  // Zero seconds gives a header with no samples.
  const uint32_t frames = static_cast<uint32_t>(seconds * rate + 0.5f);
  const uint32_t dataBytes = frames * channels * 2;
  std::vector<uint8_t> b;
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // The size counts what follows it: 4 bytes for WAVE, 24 for the format chunk, 8 for the data
  // chunk's header, then the samples.
  Put32(b, 36 + dataBytes);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, channels);
  Put32(b, rate);
  Put32(b, rate * channels * 2);
  Put16(b, channels * 2);
  Put16(b, 16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  Put32(b, dataBytes);
  for (uint32_t i = 0; i < frames; ++i) {
    const auto s = static_cast<int16_t>(8000 * std::sin(6.2831853 * 440 * i / rate));
    for (int c = 0; c < channels; ++c) Put16(b, static_cast<uint16_t>(s));
  }
  return b;
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

}  // namespace testing_audio
