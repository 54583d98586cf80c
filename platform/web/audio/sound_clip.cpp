// The browser build's sound clips: the file's bytes go to the page's decoder (web_audio.h); the
// length comes from the WAV header, so it is known at once. Music is decoded whole too (the
// page has no streaming decoder worth its size); formats other than WAV get length 0.
#include "platform/audio/sound_clip.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/audio/audio_device.h"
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

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The page's buffer id is the clip's handle; 0 (no audio in the page) is no buffer.
AudioBuffer PageBuffer(std::span<const uint8_t> bytes) {
  if (!AudioDevice::canDecode()) return {};
  return {static_cast<uint32_t>(web_audio::CreateBuffer(bytes.data(), bytes.size()))};
}
}  // namespace

std::shared_ptr<SoundClip> SoundClip::Load(const std::filesystem::path& path) {
  const std::vector<uint8_t> bytes = ReadFile(path);
  if (bytes.empty()) {
    Log("SoundClip: cannot open " + path.string());
    return nullptr;
  }
  return LoadFromMemory(bytes, path.stem().string());
}

std::shared_ptr<SoundClip> SoundClip::LoadFromMemory(std::span<const uint8_t> bytes,
                                                     std::string name) {
  float seconds = 0;
  if (!WavLength(bytes, seconds)) {
    Log("SoundClip: " + name + " is not a sound the mixer can decode");
    return nullptr;
  }
  std::shared_ptr<SoundClip> clip(new SoundClip(std::move(name), seconds, false));
  clip->buffer_ = PageBuffer(bytes);
  return clip;
}

std::shared_ptr<SoundClip> SoundClip::LoadStream(const std::filesystem::path& path) {
  const std::vector<uint8_t> bytes = ReadFile(path);
  float seconds = 0;
  if (bytes.empty() || !WavLength(bytes, seconds)) {
    Log("SoundClip: cannot open " + path.string());
    return nullptr;
  }
  std::shared_ptr<SoundClip> clip(new SoundClip(path.stem().string(), seconds, true));
  clip->buffer_ = PageBuffer(bytes);
  return clip;
}

}  // namespace engine
