#include "platform/audio/sound_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/core/log.h"

namespace engine {
namespace {

// Without a mixer a WAV's length can still be read from its header, so players keep their
// timing; other formats need the decoder.
bool WavLengthWithoutMixer(SDL_RWops* rw, float& seconds) {
  SDL_AudioSpec wav;
  Uint8* buffer = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV_RW(rw, 0, &wav, &buffer, &bytes)) return false;
  const int frame = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
  seconds = frame > 0 && wav.freq > 0 ? static_cast<float>(bytes / frame) / wav.freq : 0.f;
  SDL_FreeWAV(buffer);
  return true;
}

}  // namespace

SoundClip::~SoundClip() {
  if (chunk_) Mix_FreeChunk(chunk_);
}

std::shared_ptr<SoundClip> SoundClip::Load(const std::filesystem::path& path) {
  SDL_RWops* rw = SDL_RWFromFile(path.string().c_str(), "rb");
  if (!rw) {
    Log("SoundClip: cannot open " + path.string() + ": " + SDL_GetError());
    return nullptr;
  }
  Sint64 size = SDL_RWsize(rw);
  std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
  const size_t read = bytes.empty() ? 0 : SDL_RWread(rw, bytes.data(), 1, bytes.size());
  SDL_RWclose(rw);
  if (read != bytes.size()) {
    Log("SoundClip: cannot read " + path.string());
    return nullptr;
  }
  auto clip = LoadFromMemory(bytes, path.stem().string());
  if (!clip) Log("SoundClip: cannot load " + path.string());
  return clip;
}

std::shared_ptr<SoundClip> SoundClip::LoadFromMemory(std::span<const uint8_t> bytes,
                                                     std::string name) {
  if (bytes.empty()) {
    Log("SoundClip: " + name + " is empty");
    return nullptr;
  }
  if (bytes.size() > static_cast<size_t>(INT_MAX)) {
    Log("SoundClip: " + name + " is too large");
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) {
    Log("SoundClip: " + name + ": " + SDL_GetError());
    return nullptr;
  }
  if (!AudioDevice::canDecode()) {
    float seconds = 0;
    const bool ok = WavLengthWithoutMixer(rw, seconds);
    SDL_RWclose(rw);
    if (!ok) {
      Log("SoundClip: " + name + " cannot be decoded without a mixer: " + SDL_GetError());
      return nullptr;
    }
    return std::shared_ptr<SoundClip>(new SoundClip(std::move(name), nullptr, seconds));
  }
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
  if (!chunk) {
    Log("SoundClip: " + name + " is not a sound the mixer can decode: " + Mix_GetError());
    return nullptr;
  }
  int frequency = 0, bytesPerFrame = 0;
  float seconds = 0;
  if (AudioDevice::Format(frequency, bytesPerFrame))
    seconds = static_cast<float>(chunk->alen / bytesPerFrame) / frequency;
  return std::shared_ptr<SoundClip>(new SoundClip(std::move(name), chunk, seconds));
}

}  // namespace engine
