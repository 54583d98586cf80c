// The browser build's sound clips: the file's bytes go to the page's decoder (web_audio.h); the
// length comes from the WAV or MP3 headers, so it is known at once. Music is decoded whole too
// (the page has no streaming decoder worth its size); other formats are refused. A file the
// page still fetches (a stand-in holding only its headers) is decoded when it arrives.
#include "platform/audio/sound_clip.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/mp3_info.h"
#include "platform/core/log.h"
#include "web_audio.h"

namespace engine {
namespace {
uint32_t Little32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// Seconds of a RIFF WAVE file from its "fmt " and "data" chunks; false when it is not one.
bool WavLength(std::span<const uint8_t> b, float& seconds) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
      std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return false;
  uint32_t byteRate = 0;
  for (size_t at = 12; at + 8 <= b.size();) {
    const uint32_t size = Little32(b.data() + at + 4);
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16 && at + 8 + 16 <= b.size())
      byteRate = Little32(b.data() + at + 8 + 8);
    if (std::memcmp(b.data() + at, "data", 4) == 0) {
      if (byteRate == 0) return false;
      const uint64_t bytes = std::min<uint64_t>(size, b.size() - at - 8);
      seconds = static_cast<float>(double(bytes) / byteRate);
      return true;
    }
    at += 8 + size + (size & 1);
  }
  return false;
}

// The clip's length, and for an MP3 the lead a decoder that keeps the encoder's delay plays.
struct Measure {
  float seconds = 0;
  float leadSeconds = 0;
};
bool Measured(std::span<const uint8_t> b, Measure& m) {
  if (WavLength(b, m.seconds)) return true;
  const auto mp3 = ReadMp3Info(b);
  if (!mp3 || mp3->samples == 0) return false;
  m.seconds = static_cast<float>(mp3->seconds());
  m.leadSeconds = static_cast<float>(double(mp3->leadSamples) / mp3->rate);
  return true;
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The page's buffer id is the clip's handle; 0 (no audio in the page) is no buffer. A file still
// on its way is named, so that the page decodes it once it is there.
AudioBuffer PageBuffer(std::span<const uint8_t> bytes, const Measure& m,
                       const std::filesystem::path& path = {}) {
  if (!AudioDevice::canDecode()) return {};
  if (!path.empty() && web_audio::Arriving(path.string()))
    return {static_cast<uint32_t>(web_audio::AwaitBuffer(path.string(), m.seconds, m.leadSeconds))};
  return {static_cast<uint32_t>(
      web_audio::CreateBuffer(bytes.data(), bytes.size(), m.seconds, m.leadSeconds))};
}

// The file's bytes and their measure; false (with a log line) when it cannot be played.
bool ReadMeasured(const std::filesystem::path& path, std::vector<uint8_t>& bytes, Measure& m) {
  bytes = ReadFile(path);
  if (!bytes.empty() && Measured(bytes, m)) return true;
  Log("SoundClip: cannot open " + path.string());
  return false;
}
}  // namespace

std::shared_ptr<SoundClip> SoundClip::Load(const std::filesystem::path& path) {
  std::vector<uint8_t> bytes;
  Measure m;
  if (!ReadMeasured(path, bytes, m)) return nullptr;
  std::shared_ptr<SoundClip> clip(new SoundClip(path.stem().string(), m.seconds, false));
  clip->buffer_ = PageBuffer(bytes, m, path);
  return clip;
}

std::shared_ptr<SoundClip> SoundClip::LoadFromMemory(std::span<const uint8_t> bytes,
                                                     std::string name) {
  Measure m;
  if (!Measured(bytes, m)) {
    Log("SoundClip: " + name + " is not a sound the mixer can decode");
    return nullptr;
  }
  std::shared_ptr<SoundClip> clip(new SoundClip(std::move(name), m.seconds, false));
  clip->buffer_ = PageBuffer(bytes, m);
  return clip;
}

std::shared_ptr<SoundClip> SoundClip::LoadStream(const std::filesystem::path& path) {
  std::vector<uint8_t> bytes;
  Measure m;
  if (!ReadMeasured(path, bytes, m)) return nullptr;
  std::shared_ptr<SoundClip> clip(new SoundClip(path.stem().string(), m.seconds, true));
  clip->buffer_ = PageBuffer(bytes, m, path);
  return clip;
}

}  // namespace engine
