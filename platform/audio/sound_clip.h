// SoundClip: a decoded sound (WAV or OGG) with a name and a length in seconds. Clips are scene
// assets shared by players; a clip that cannot be loaded is null, with a log line saying why.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

struct Mix_Chunk;

namespace engine {

class SoundClip {
public:
  ~SoundClip();
  SoundClip(const SoundClip&) = delete;
  SoundClip& operator=(const SoundClip&) = delete;

  // Decodes a file; the clip's name is the file name without its extension.
  static std::shared_ptr<SoundClip> Load(const std::filesystem::path& path);
  // Decodes bytes of a WAV or OGG file held in memory.
  static std::shared_ptr<SoundClip> LoadFromMemory(std::span<const uint8_t> bytes,
                                                   std::string name);

  const std::string& name() const { return name_; }
  float length() const { return length_; }  // seconds
  // The decoded samples, or null when the mixer could not be opened (silent clip).
  Mix_Chunk* chunk() const { return chunk_; }

private:
  SoundClip(std::string name, Mix_Chunk* chunk, float length)
      : name_(std::move(name)), chunk_(chunk), length_(length) {}

  std::string name_;
  Mix_Chunk* chunk_;
  float length_;
};

}  // namespace engine
