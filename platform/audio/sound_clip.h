// SoundClip: a sound with a name and a length in seconds, either decoded whole (short effects,
// WAV or any format the mixer decodes) or streamed from its file as it plays (long music).
// Clips are scene assets shared by players; a clip that cannot be loaded is null, with a log
// line saying why.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "platform/audio/audio_buffer.h"
#include "platform/audio/audio_device.h"

namespace engine {

class SoundClip {
public:
  ~SoundClip() { AudioDevice::Free(buffer_); }
  SoundClip(const SoundClip&) = delete;
  SoundClip& operator=(const SoundClip&) = delete;

  // Decodes a file; the clip's name is the file name without its extension.
  static std::shared_ptr<SoundClip> Load(const std::filesystem::path& path);
  // Decodes bytes of a sound file held in memory. A WAV is converted to the mixer's format in
  // a buffer of exactly its size; other formats go to the mixer's own decoder.
  static std::shared_ptr<SoundClip> LoadFromMemory(std::span<const uint8_t> bytes,
                                                   std::string name);
  // Opens a file to be read as it plays, so that only a small buffer is ever decoded (music).
  // The file stays open while the clip lives. Streamed clips share the mixer's one music
  // stream: see AudioDevice::PlayStream. Named like Load.
  static std::shared_ptr<SoundClip> LoadStream(const std::filesystem::path& path);

  const std::string& name() const { return name_; }
  float length() const { return length_; }  // seconds
  bool streamed() const { return streamed_; }
  // The decoded samples, or the open stream of a streamed clip; empty when the device could
  // not be opened (the clip then plays in silence).
  AudioBuffer buffer() const { return buffer_; }

private:
  SoundClip(std::string name, float length, bool streamed)
      : name_(std::move(name)), length_(length), streamed_(streamed) {}

  std::string name_;
  float length_;
  bool streamed_;
  AudioBuffer buffer_;
};

}  // namespace engine
