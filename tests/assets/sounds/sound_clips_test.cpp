// The built sound clips: each is a WAV the mixer plays, long enough for its use, loud enough to
// hear but never clipping, free of clicks at its ends, and, for loops, joined without a jump.
// Each but the tiniest has an MP3 copy (the browser's download) of exactly the same length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/mp3_info.h"
#include "platform/audio/sound_clip.h"

namespace {

// Runs the same set of checks over a table of clips, where a clip's kind decides its length limits
// and whether its ends must be quiet or must join. The samples come from a small WAV reader
// written for the tests, so they are measured independently of the game's own loader, which is
// compared with that reader in the last test. A file that cannot be read records a failure and
// yields an empty clip; the tests then return early where they would divide by the rate or index
// samples.
enum class Kind { Effect, Explosion, Loop, Music };

struct ClipCase {
  const char* name;
  Kind kind;
};

// Every clip the sound manager's groups are filled with.
const ClipCase kClips[] = {
    {"click", Kind::Effect},
    {"slash", Kind::Effect},
    {"screenshots", Kind::Effect},
    {"select_color", Kind::Effect},
    {"finish_drawing_0", Kind::Effect},
    {"finish_drawing_1", Kind::Effect},
    {"finish_drawing_2", Kind::Effect},
    {"finish_drawing_3", Kind::Effect},
    {"fill", Kind::Effect},
    {"brush", Kind::Effect},
    {"save", Kind::Effect},
    {"trash_bin", Kind::Effect},
    {"undo", Kind::Effect},
    {"pen_mode", Kind::Effect},
    {"fill_mode", Kind::Effect},
    {"brush_mode", Kind::Effect},
    {"pattern_mode", Kind::Effect},
    {"glitter_mode", Kind::Effect},
    {"animated_glitter_mode", Kind::Effect},
    {"explosion_0", Kind::Explosion},
    {"explosion_1", Kind::Explosion},
    {"explosion_2", Kind::Explosion},
    {"rocket_loop_0", Kind::Loop},
    {"rocket_loop_1", Kind::Loop},
    {"music", Kind::Music},
};

// Test names and failure messages show the clip's name.
void PrintTo(const ClipCase& c, std::ostream* os) {
  *os << c.name;
}

std::string PathOf(const char* name, const char* extension = ".wav") {
  return std::string(COLORBOOK_BINARY_DIR) + "/assets/sounds/" + name + extension;
}

struct Wav {
  int rate = 0;
  std::vector<double> samples;  // -1 .. 1
  // Needs a non-zero rate, so callers test for a failed load first.
  double seconds() const { return static_cast<double>(samples.size()) / rate; }
};

// Builds the number from the lowest byte up: the bytes 0x44 0xAC give 0xAC44, which is 44100. The
// caller must make sure the bytes exist.
uint32_t Le(const std::vector<unsigned char>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(b[at + i]) << (8 * i);
  return v;
}

// Reads a 16-bit PCM mono WAV; anything else is reported as a failure with the reason.
std::optional<Wav> ReadWav(const std::string& path, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "missing";
    return std::nullopt;
  }
  std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
  // The size test comes first so that neither comparison reads past the end; bytes 4 to 7, the
  // overall length, are not checked.
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4)) {
    why = "not a RIFF WAVE file";
    return std::nullopt;
  }
  Wav wav;
  bool haveFormat = false;
  // Walks the chunks, each an 8-byte header followed by its body, and passes over kinds it does
  // not need.
  for (size_t at = 12; at + 8 <= b.size();) {
    const uint32_t size = Le(b, at + 4, 4);
    const size_t body = at + 8;
    // A chunk that claims more bytes than the file holds ends the walk, so a cut-off file is
    // reported as a failure.
    if (body + size > b.size()) break;
    if (!std::memcmp(b.data() + at, "fmt ", 4) && size >= 16) {
      // Within the format chunk, offset 0 holds the encoding (1 is PCM), offset 2 the channel
      // count and offset 14 the bits per sample.
      if (Le(b, body, 2) != 1 || Le(b, body + 2, 2) != 1 || Le(b, body + 14, 2) != 16) {
        why = "not 16-bit PCM mono";
        return std::nullopt;
      }
      wav.rate = static_cast<int>(Le(b, body + 4, 4));
      haveFormat = true;
    } else if (!std::memcmp(b.data() + at, "data", 4) && haveFormat) {
      // Stopping at i + 1 < size ignores a stray odd byte at the end.
      for (size_t i = 0; i + 1 < size; i += 2) {
        // The cast to a signed 16-bit value restores the sign: 0x8000 becomes -32768 and so -1.0,
        // while the largest positive value stays just below 1.
        wav.samples.push_back(static_cast<int16_t>(Le(b, body + i, 2)) / 32768.0);
      }
      return wav;
    }
    // RIFF pads odd chunks to an even length, so a body of 5 bytes moves the position on by 6.
    at = body + size + (size & 1);
  }
  why = "no format or data chunk";
  return std::nullopt;
}

class SoundClipTest : public testing::TestWithParam<ClipCase> {
protected:
  // Records the failure without stopping the test, so a caller must cope with a rate of 0 and no
  // samples.
  Wav Load() {
    std::string why;
    auto wav = ReadWav(PathOf(GetParam().name), why);
    if (!wav) ADD_FAILURE() << PathOf(GetParam().name) << ": " << why;
    return wav.value_or(Wav{});
  }
};

TEST_P(SoundClipTest, IsPcmAtARateTheMixerPlays) {
  const Wav wav = Load();
  EXPECT_TRUE(wav.rate == 44100 || wav.rate == 22050) << wav.rate;
  EXPECT_FALSE(wav.samples.empty());
}

TEST_P(SoundClipTest, LengthFitsItsUse) {
  const Wav wav = Load();
  if (wav.rate == 0) return;
  const double s = wav.seconds();
  switch (GetParam().kind) {
    case Kind::Effect:
      EXPECT_GE(s, 0.05);
      EXPECT_LE(s, 2.5);
      break;
    case Kind::Explosion:
      EXPECT_GE(s, 0.5);
      EXPECT_LE(s, 3.0);
      break;
    case Kind::Loop:
      EXPECT_GE(s, 0.5);
      EXPECT_LE(s, 5.0);
      break;
    case Kind::Music:
      EXPECT_GE(s, 20.0);
      EXPECT_LE(s, 60.0);
      break;
  }
}

TEST_P(SoundClipTest, IsAudibleButNeverClips) {
  const Wav wav = Load();
  if (wav.samples.empty()) return;
  double peak = 0, energy = 0;
  for (double v : wav.samples) {
    // The absolute value matters because a negative swing can clip just as a positive one can.
    peak = std::max(peak, std::abs(v));
    energy += v * v;
  }
  // The root mean square catches a clip with one loud spike and near silence elsewhere, which the
  // peak alone would accept.
  const double rms = std::sqrt(energy / wav.samples.size());
  EXPECT_LE(peak, 0.9) << "peak above -0.9 dBFS";
  EXPECT_GE(peak, 0.5) << "not normalised";
  EXPECT_GE(rms, 0.02) << "nearly silent";
}

TEST_P(SoundClipTest, OneShotsStartAndEndAtRest) {
  // Looped clips are left to the join test: they may pass through the seam at a non-zero level as
  // long as both sides agree.
  if (GetParam().kind == Kind::Loop || GetParam().kind == Kind::Music) return;
  const Wav wav = Load();
  if (wav.samples.empty()) return;
  // A clip that starts or stops away from zero clicks when it starts or is cut.
  EXPECT_LT(std::abs(wav.samples.front()), 0.01);
  EXPECT_LT(std::abs(wav.samples.back()), 0.01);
}

TEST_P(SoundClipTest, LoopsJoinWithoutAJump) {
  if (GetParam().kind != Kind::Loop && GetParam().kind != Kind::Music) return;
  const Wav wav = Load();
  const auto& x = wav.samples;
  if (x.size() < 2) return;
  double steps = 0;
  for (size_t i = 1; i < x.size(); ++i) steps += std::abs(x[i] - x[i - 1]);
  // The mean step between neighbouring samples sets the scale, so a noisy clip may jump further at
  // its seam than a smooth one: a mean of 0.01 allows 0.04.
  const double typical = steps / (x.size() - 1);
  EXPECT_LE(std::abs(x.front() - x.back()), 4 * typical)
      << "the last sample does not flow into the first";
  // The level must carry on across the seam too: compare 20 ms either side of it.
  const size_t window = static_cast<size_t>(0.02 * wav.rate);
  auto rms = [&](size_t from) {
    double e = 0;
    for (size_t i = from; i < from + window; ++i) e += x[i] * x[i];
    return std::sqrt(e / window);
  };
  const double head = rms(0), tail = rms(x.size() - window);
  // The added 0.01 keeps very quiet seams from failing on ratio alone: 0.002 against 0.012 is six
  // to one, yet it passes because the limit is 0.015.
  EXPECT_LE(std::max(head, tail), 2.5 * std::min(head, tail) + 0.01) << head << " vs " << tail;
}

TEST_P(SoundClipTest, TheGameLoadsItWithTheRightLength) {
  const Wav wav = Load();
  if (wav.rate == 0) return;
  auto clip = engine::SoundClip::Load(PathOf(GetParam().name));
  ASSERT_NE(clip, nullptr);
  // The loader is expected to name a clip after its file, without folder or extension.
  EXPECT_EQ(clip->name(), GetParam().name);
  // The tolerance is 20 ms, so the loader need not match the file to the sample.
  EXPECT_NEAR(clip->length(), wav.seconds(), 0.02);
}

// The copy's headers give the WAV's sample count exactly (the page trims its decoder by them),
// and the desktop's mixer decodes it to that length too.
TEST_P(SoundClipTest, TheCompressedCopyHoldsTheSameSamples) {
  const Wav wav = Load();
  if (wav.rate == 0) return;
  std::ifstream in(PathOf(GetParam().name, ".mp3"), std::ios::binary);
  const std::vector<uint8_t> mp3((std::istreambuf_iterator<char>(in)), {});
  if (wav.seconds() < 0.1) {
    EXPECT_TRUE(mp3.empty()) << "a tiny clip is kept as WAV only";
    return;
  }
  ASSERT_FALSE(mp3.empty()) << "no compressed copy";
  EXPECT_LT(mp3.size() * 4, wav.samples.size() * 2) << "the copy is not a quarter of the WAV";
  const auto info = engine::ReadMp3Info(mp3);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->rate, wav.rate);
  EXPECT_EQ(info->channels, 1);
  EXPECT_EQ(info->samples, wav.samples.size());
  // Decoded whole, a clip at half the mixer's rate is resampled, which ends it a few
  // milliseconds early; streamed, it is measured by the decoder.
  auto clip = engine::SoundClip::Load(PathOf(GetParam().name, ".mp3"));
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), GetParam().name);
  EXPECT_NEAR(clip->length(), wav.seconds(), 0.03);
  auto stream = engine::SoundClip::LoadStream(PathOf(GetParam().name, ".mp3"));
  ASSERT_NE(stream, nullptr);
  EXPECT_NEAR(stream->length(), wav.seconds(), 0.002);
}

INSTANTIATE_TEST_SUITE_P(Clips, SoundClipTest, testing::ValuesIn(kClips),
                         [](const testing::TestParamInfo<ClipCase>& info) {
                           // Clip names double as test names, so they must be unique and free of
                           // spaces and dashes.
                           return std::string(info.param.name);
                         });

}  // namespace
