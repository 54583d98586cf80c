// MPEG audio frame headers and LAME's Info frame, read from the bytes as they stand.
#include "platform/audio/mp3_info.h"

#include <cstring>

namespace engine {
namespace {

constexpr uint32_t kDecoderDelay = 529;  // what every layer III decoder adds ahead of the samples

struct FrameHeader {
  bool mpeg1 = false;
  int rate = 0;
  int channels = 0;
  int samplesPerFrame = 0;
  size_t bytes = 0;  // the whole frame, header included
};

uint32_t Big32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

// The frame header at `at`, or nothing when the four bytes there are not one.
std::optional<FrameHeader> HeaderAt(std::span<const uint8_t> b, size_t at) {
  if (at + 4 > b.size()) return std::nullopt;
  const uint32_t h = Big32(b.data() + at);
  if ((h & 0xffe00000u) != 0xffe00000u) return std::nullopt;
  const int version = (h >> 19) & 3;  // 0: MPEG 2.5, 2: MPEG 2, 3: MPEG 1
  const int layer = (h >> 17) & 3;    // 1: layer III
  const int bitrateIndex = (h >> 12) & 15;
  const int rateIndex = (h >> 10) & 3;
  if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
    return std::nullopt;
  static constexpr int kMpeg1Kbps[] = {0,   32,  40,  48,  56,  64,  80, 96,
                                       112, 128, 160, 192, 224, 256, 320};
  static constexpr int kMpeg2Kbps[] = {0,  8,  16, 24,  32,  40,  48, 56,
                                       64, 80, 96, 112, 128, 144, 160};
  static constexpr int kMpeg1Rates[] = {44100, 48000, 32000};
  FrameHeader f;
  f.mpeg1 = version == 3;
  f.rate = kMpeg1Rates[rateIndex] / (version == 3 ? 1 : version == 2 ? 2 : 4);
  f.channels = ((h >> 6) & 3) == 3 ? 1 : 2;
  f.samplesPerFrame = f.mpeg1 ? 1152 : 576;
  const int kbps = f.mpeg1 ? kMpeg1Kbps[bitrateIndex] : kMpeg2Kbps[bitrateIndex];
  const int padding = (h >> 9) & 1;
  f.bytes = static_cast<size_t>(f.samplesPerFrame / 8 * kbps * 1000 / f.rate + padding);
  return f;
}

// Where the audio starts: after an ID3v2 tag, if there is one.
size_t AfterId3(std::span<const uint8_t> b) {
  if (b.size() < 10 || std::memcmp(b.data(), "ID3", 3) != 0) return 0;
  const size_t size = size_t{b[6] & 0x7fu} << 21 | size_t{b[7] & 0x7fu} << 14 |
                      size_t{b[8] & 0x7fu} << 7 | size_t{b[9] & 0x7fu};
  const size_t footer = (b[5] & 0x10) ? 10 : 0;
  return 10 + size + footer;
}

}  // namespace

std::optional<Mp3Info> ReadMp3Info(std::span<const uint8_t> bytes) {
  size_t at = AfterId3(bytes);
  // The first frame: a header whose next frame starts where its length says (or the file ends
  // exactly there), so that a stray sync pattern in other bytes is not taken for one.
  std::optional<FrameHeader> first;
  for (; at + 4 <= bytes.size(); ++at) {
    first = HeaderAt(bytes, at);
    if (!first) continue;
    const size_t next = at + first->bytes;
    if (next == bytes.size() || HeaderAt(bytes, next)) break;
    first.reset();
  }
  if (!first) return std::nullopt;
  Mp3Info info;
  info.rate = first->rate;
  info.channels = first->channels;

  // An Info or Xing frame sits where the side information of the first frame ends.
  const size_t side =
      first->mpeg1 ? (first->channels == 1 ? 17 : 32) : (first->channels == 1 ? 9 : 17);
  const size_t tag = at + 4 + side;
  if (tag + 8 <= bytes.size() && (std::memcmp(bytes.data() + tag, "Info", 4) == 0 ||
                                  std::memcmp(bytes.data() + tag, "Xing", 4) == 0)) {
    const uint32_t flags = Big32(bytes.data() + tag + 4);
    size_t field = tag + 8;
    if ((flags & 1) && field + 4 <= bytes.size()) {
      const uint64_t frames = Big32(bytes.data() + field);
      field += 4;
      if (flags & 2) field += 4;    // byte count
      if (flags & 4) field += 100;  // seek table
      if (flags & 8) field += 4;    // quality
      uint32_t delay = 0, padding = 0;
      // LAME's extension: nine bytes of encoder name, then the delay and padding (12 bits
      // each) 21 bytes after it.
      if (field + 24 <= bytes.size()) {
        const uint8_t* d = bytes.data() + field + 21;
        delay = uint32_t{d[0]} << 4 | d[1] >> 4;
        padding = uint32_t{d[1] & 0x0fu} << 8 | d[2];
      }
      const uint64_t total = frames * static_cast<uint64_t>(first->samplesPerFrame);
      info.samples = total > delay + padding ? total - delay - padding : 0;
      info.leadSamples = delay + kDecoderDelay;
      return info;
    }
  }
  // No count in the headers: every frame is counted.
  uint64_t frames = 0;
  while (const auto f = HeaderAt(bytes, at)) {
    if (f->bytes == 0) break;
    ++frames;
    at += f->bytes;
  }
  info.samples = frames * static_cast<uint64_t>(first->samplesPerFrame);
  return info;
}

}  // namespace engine
