// What an MP3 file's headers say, without decoding it: the sample rate, the channels and the
// length. A file with an Info (or Xing) frame, as LAME writes, gives the exact number of samples
// and the encoder's delay and padding; one without is measured by walking its frame headers.
// The browser build reads clip lengths this way (its decoder works in the background), and the
// page uses the delay to trim a decoder that keeps it.
//
// Limits: MPEG audio layer III only (MPEG 1, 2 and 2.5), a leading ID3v2 tag is skipped, free
// format bit rates are refused.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace engine {

struct Mp3Info {
  int rate = 0;
  int channels = 0;
  uint64_t samples = 0;  // per channel, after the encoder's delay and padding are taken off
  // Samples a decoder that ignores the Info frame plays before the first one encoded: the
  // encoder's delay plus the decoder's own (529). 0 without an Info frame.
  uint32_t leadSamples = 0;
  double seconds() const { return rate > 0 ? static_cast<double>(samples) / rate : 0; }
};

// Nothing when the bytes hold no layer III frame.
std::optional<Mp3Info> ReadMp3Info(std::span<const uint8_t> bytes);

}  // namespace engine
