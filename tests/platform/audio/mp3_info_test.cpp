// The MP3 header reader on files made here frame by frame: the Info frame's exact count with
// the encoder's delay and padding taken off, frames counted where there is no Info frame, an
// ID3v2 tag skipped, and bytes that hold no layer III frame refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/mp3_info.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Format {
  uint8_t header[4];
  size_t frameBytes;
  int rate, channels, samplesPerFrame;
  size_t sideInfo;
};
// MPEG 1 at 128 kb/s, 44100 Hz, mono; MPEG 2 at 64 kb/s, 22050 Hz, joint stereo.
const Format kMpeg1Mono{{0xff, 0xfb, 0x90, 0xc0}, 417, 44100, 1, 1152, 17};
const Format kMpeg2Stereo{{0xff, 0xf3, 0x80, 0x40}, 208, 22050, 2, 576, 17};

Bytes Frame(const Format& f) {
  Bytes b(f.frameBytes, 0);
  std::copy(f.header, f.header + 4, b.begin());
  return b;
}

void Append(Bytes& to, const Bytes& more) {
  to.insert(to.end(), more.begin(), more.end());
}

// LAME's layout: "Info", flags (frame count only), the count, then the encoder's name and 21
// bytes on the delay and padding, 12 bits each.
Bytes InfoFrame(const Format& f, uint32_t frames, uint32_t delay, uint32_t padding) {
  Bytes b = Frame(f);
  size_t at = 4 + f.sideInfo;
  const std::string tag = "Info";
  std::copy(tag.begin(), tag.end(), b.begin() + at);
  b[at + 7] = 1;
  for (int i = 0; i < 4; ++i) b[at + 8 + i] = static_cast<uint8_t>(frames >> (24 - 8 * i));
  const std::string name = "LAME3.100";
  std::copy(name.begin(), name.end(), b.begin() + at + 12);
  const size_t d = at + 12 + 21;
  b[d] = static_cast<uint8_t>(delay >> 4);
  b[d + 1] = static_cast<uint8_t>((delay & 15) << 4 | padding >> 8);
  b[d + 2] = static_cast<uint8_t>(padding & 255);
  return b;
}

Bytes File(const Format& f, int frames, bool info, uint32_t delay = 576, uint32_t padding = 300) {
  Bytes b;
  if (info) Append(b, InfoFrame(f, static_cast<uint32_t>(frames), delay, padding));
  for (int i = 0; i < frames; ++i) Append(b, Frame(f));
  return b;
}

Bytes Id3Tag(size_t body) {
  Bytes b = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0};
  b[8] = static_cast<uint8_t>(body >> 7 & 0x7f);
  b[9] = static_cast<uint8_t>(body & 0x7f);
  // A body that happens to hold a sync pattern must not be taken for audio.
  Bytes tag(body, 'x');
  tag[4] = 0xff;
  tag[5] = 0xfb;
  Append(b, tag);
  return b;
}

TEST(Mp3Info, ReadsTheLengthFromTheHeaders) {
  struct Case {
    const char* what;
    Bytes bytes;
    Format format;
    uint64_t samples;
    uint32_t lead;
  };
  Bytes tagged = Id3Tag(300);
  Append(tagged, File(kMpeg1Mono, 10, true));
  const Case cases[] = {
      {"Info frame, MPEG 1 mono", File(kMpeg1Mono, 10, true), kMpeg1Mono, 10 * 1152 - 876, 1105},
      {"Info frame, MPEG 2 stereo", File(kMpeg2Stereo, 7, true, 1000, 200), kMpeg2Stereo,
       7 * 576 - 1200, 1529},
      {"after an ID3v2 tag", tagged, kMpeg1Mono, 10 * 1152 - 876, 1105},
      {"frames counted", File(kMpeg1Mono, 6, false), kMpeg1Mono, 6 * 1152, 0},
      {"a last frame cut short",
       [] {
         Bytes b = File(kMpeg2Stereo, 5, false);
         b.resize(b.size() - 50);
         return b;
       }(),
       kMpeg2Stereo, 5 * 576, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto info = engine::ReadMp3Info(c.bytes);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->rate, c.format.rate);
    EXPECT_EQ(info->channels, c.format.channels);
    EXPECT_EQ(info->samples, c.samples);
    EXPECT_EQ(info->leadSamples, c.lead);
    EXPECT_DOUBLE_EQ(info->seconds(), static_cast<double>(c.samples) / c.format.rate);
  }
}

TEST(Mp3Info, RefusesWhatHoldsNoFrame) {
  const Bytes wav = {'R', 'I', 'F', 'F', 36, 0, 0, 0, 'W', 'A', 'V', 'E'};
  Bytes layer2 = File(kMpeg1Mono, 3, false);
  for (size_t at = 0; at < layer2.size(); at += 417) layer2[at + 1] = 0xfd;  // layer II
  const Bytes cases[] = {{}, {0xff, 0xfb}, wav, Id3Tag(40), layer2, Bytes(2000, 0xff)};
  for (const Bytes& bytes : cases)
    EXPECT_FALSE(engine::ReadMp3Info(bytes).has_value()) << bytes.size();
}

}  // namespace
