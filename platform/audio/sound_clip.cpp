#include "platform/audio/sound_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/mixer_buffers.h"
#include "platform/audio/mp3_info.h"
#include "platform/core/log.h"

namespace engine {
namespace {

bool IsWav(std::span<const uint8_t> bytes) {
  return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
         std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

// Without a mixer a WAV's or an MP3's length can still be read from its headers, so players
// keep their timing; other formats need the decoder.
bool WavLengthWithoutMixer(SDL_RWops* rw, float& seconds) {
  const Sint64 size = SDL_RWsize(rw);
  if (size > 0 && size <= INT_MAX) {
    std::vector<uint8_t> head(static_cast<size_t>(size));
    const bool read = SDL_RWread(rw, head.data(), 1, head.size()) == head.size();
    SDL_RWseek(rw, 0, RW_SEEK_SET);
    if (const auto mp3 = read && !IsWav(head) ? ReadMp3Info(head) : std::nullopt) {
      seconds = static_cast<float>(mp3->seconds());
      return true;
    }
  }
  SDL_AudioSpec wav;
  Uint8* buffer = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV_RW(rw, 0, &wav, &buffer, &bytes)) return false;
  const int frame = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
  seconds = frame > 0 && wav.freq > 0 ? static_cast<float>(bytes / frame) / wav.freq : 0.f;
  SDL_FreeWAV(buffer);
  return true;
}

// Converts samples to the mixer's output into an SDL_malloc'd buffer of exactly the converted
// size. SDL_ConvertAudio works in place, in a buffer of the input's size times the conversion's
// largest growth (len_mult), and Mix_LoadWAV_RW keeps that whole buffer as the chunk: 4x the
// samples for a mono 16-bit effect, 16x at half the rate.
Uint8* ConvertToMixer(const SDL_AudioSpec& from, const Uint8* data, Uint32 bytes, Uint32& outBytes,
                      std::string& error) {
  int rate = 0, channels = 0;
  uint16_t format = 0;
  if (!AudioDevice::OutputFormat(rate, format, channels)) {
    error = "the mixer's format is unknown";
    return nullptr;
  }
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, from.format, from.channels, from.freq, format, channels, rate) < 0) {
    error = SDL_GetError();
    return nullptr;
  }
  const Uint32 inFrame = SDL_AUDIO_BITSIZE(from.format) / 8 * from.channels;
  const Uint32 outFrame = SDL_AUDIO_BITSIZE(format) / 8 * channels;
  const Uint32 whole = bytes - bytes % inFrame;
  // Without resampling every frame converts on its own, so the work buffer is a small piece and
  // the output is sized in advance; the resampler needs the whole signal at once.
  const bool resampling = from.freq != rate;
  constexpr Uint32 kPieceFrames = 16384;
  const Uint32 piece = resampling ? whole : std::min(whole, kPieceFrames * inFrame);
  if (static_cast<Uint64>(piece) * cvt.len_mult > INT_MAX) {
    error = "it is too long";
    return nullptr;
  }
  auto* work = static_cast<Uint8*>(SDL_malloc(std::max<size_t>(size_t{piece} * cvt.len_mult, 1)));
  Uint8* out = resampling ? nullptr
                          : static_cast<Uint8*>(SDL_malloc(
                                std::max<size_t>(size_t{whole / inFrame} * outFrame, 1)));
  if (!work || (!resampling && !out)) {
    SDL_free(work);
    SDL_free(out);
    error = "out of memory";
    return nullptr;
  }
  Uint32 used = 0;
  cvt.len_cvt = 0;
  for (Uint32 at = 0; at < whole; at += piece) {
    const Uint32 n = std::min(piece, whole - at);
    std::memcpy(work, data + at, n);
    cvt.buf = work;
    cvt.len = static_cast<int>(n);
    if (SDL_ConvertAudio(&cvt) < 0) {
      error = SDL_GetError();
      SDL_free(work);
      SDL_free(out);
      return nullptr;
    }
    if (resampling) break;
    std::memcpy(out + used, work, static_cast<size_t>(cvt.len_cvt));
    used += static_cast<Uint32>(cvt.len_cvt);
  }
  if (resampling) {
    // Shrinking in place: the buffer then holds exactly the samples.
    used = static_cast<Uint32>(cvt.len_cvt);
    auto* exact = static_cast<Uint8*>(SDL_realloc(work, std::max<size_t>(used, 1)));
    out = exact ? exact : work;
    work = nullptr;
  }
  SDL_free(work);
  outBytes = used;
  return out;
}

// The share of a WAV's data chunk that the file really holds. The mixer's stream takes its
// length from the chunk's header, but a file cut short ends (or loops) where its bytes end.
double WavDataShare(const std::filesystem::path& path) {
  SDL_RWops* rw = SDL_RWFromFile(path.string().c_str(), "rb");
  if (!rw) return 1;
  double share = 1;
  const Sint64 size = SDL_RWsize(rw);
  Uint8 head[12];
  if (SDL_RWread(rw, head, 1, sizeof head) == sizeof head && std::memcmp(head, "RIFF", 4) == 0 &&
      std::memcmp(head + 8, "WAVE", 4) == 0) {
    Sint64 at = sizeof head;
    Uint8 chunk[8];
    while (at + 8 <= size && SDL_RWseek(rw, at, RW_SEEK_SET) == at &&
           SDL_RWread(rw, chunk, 1, sizeof chunk) == sizeof chunk) {
      const Uint32 length = chunk[4] | chunk[5] << 8 | chunk[6] << 16 | Uint32{chunk[7]} << 24;
      if (std::memcmp(chunk, "data", 4) == 0) {
        const Sint64 present = size - (at + 8);
        if (length > 0 && present < length) share = static_cast<double>(present) / length;
        break;
      }
      at += 8 + Sint64{length} + (length & 1);  // chunks are padded to an even size
    }
  }
  SDL_RWclose(rw);
  return share;
}

}  // namespace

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
    return std::shared_ptr<SoundClip>(new SoundClip(std::move(name), seconds, false));
  }
  Mix_Chunk* chunk = nullptr;
  Uint8* samples = nullptr;
  if (IsWav(bytes)) {
    SDL_AudioSpec wav;
    Uint8* decoded = nullptr;
    Uint32 decodedBytes = 0;
    if (!SDL_LoadWAV_RW(rw, 1, &wav, &decoded, &decodedBytes)) {
      Log("SoundClip: " + name + " is not a sound the mixer can decode: " + SDL_GetError());
      return nullptr;
    }
    std::string error;
    Uint32 sampleBytes = 0;
    samples = ConvertToMixer(wav, decoded, decodedBytes, sampleBytes, error);
    SDL_FreeWAV(decoded);
    if (!samples) {
      Log("SoundClip: " + name + " cannot be converted to the mixer's format: " + error);
      return nullptr;
    }
    // A chunk over our buffer: Mix_FreeChunk leaves the buffer to us.
    chunk = Mix_QuickLoad_RAW(samples, sampleBytes);
    if (!chunk) {
      SDL_free(samples);
      Log("SoundClip: " + name + ": " + Mix_GetError());
      return nullptr;
    }
  } else {
    chunk = Mix_LoadWAV_RW(rw, 1);
    if (!chunk) {
      Log("SoundClip: " + name + " is not a sound the mixer can decode: " + Mix_GetError());
      return nullptr;
    }
  }
  int frequency = 0, bytesPerFrame = 0;
  float seconds = 0;
  if (AudioDevice::Format(frequency, bytesPerFrame))
    seconds = static_cast<float>(chunk->alen / bytesPerFrame) / frequency;
  auto clip = std::shared_ptr<SoundClip>(new SoundClip(std::move(name), seconds, false));
  clip->buffer_ = mixer_buffers::AddSamples(chunk, samples);
  return clip;
}

std::shared_ptr<SoundClip> SoundClip::LoadStream(const std::filesystem::path& path) {
  std::string name = path.stem().string();
  if (!AudioDevice::canDecode()) {
    SDL_RWops* rw = SDL_RWFromFile(path.string().c_str(), "rb");
    if (!rw) {
      Log("SoundClip: cannot open " + path.string() + ": " + SDL_GetError());
      return nullptr;
    }
    float seconds = 0;
    const bool ok = WavLengthWithoutMixer(rw, seconds);
    SDL_RWclose(rw);
    if (!ok) {
      Log("SoundClip: cannot stream " + path.string() + " without a mixer: " + SDL_GetError());
      return nullptr;
    }
    if (!(seconds > 0)) {
      Log("SoundClip: cannot stream " + path.string() + ": it holds no samples");
      return nullptr;
    }
    return std::shared_ptr<SoundClip>(new SoundClip(std::move(name), seconds, true));
  }
  Mix_Music* music = Mix_LoadMUS(path.string().c_str());
  if (!music) {
    Log("SoundClip: cannot stream " + path.string() + ": " + Mix_GetError());
    return nullptr;
  }
  const double seconds = Mix_MusicDuration(music);
  if (!(seconds > 0)) {
    // Players follow the clock, so a stream of unknown length could never end or loop right.
    Mix_FreeMusic(music);
    Log("SoundClip: cannot stream " + path.string() + ": its length is unknown or zero");
    return nullptr;
  }
  auto clip = std::shared_ptr<SoundClip>(
      new SoundClip(std::move(name), static_cast<float>(seconds * WavDataShare(path)), true));
  clip->buffer_ = mixer_buffers::AddStream(music);
  return clip;
}

}  // namespace engine
