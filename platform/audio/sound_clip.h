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

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SoundClip {
public:
  ~SoundClip();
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
  // The decoded samples; null for a streamed clip, or when the mixer could not be opened.
  Mix_Chunk* chunk() const { return chunk_; }
  // The open stream; null for a decoded clip, or when the mixer could not be opened.
  Mix_Music* music() const { return music_; }

private:
  SoundClip(std::string name, float length, bool streamed)
      : name_(std::move(name)), length_(length), streamed_(streamed) {}

  std::string name_;
  float length_;
  bool streamed_;
  Mix_Chunk* chunk_ = nullptr;
  uint8_t* samples_ = nullptr;  // chunk_'s buffer when we decoded it (the mixer does not free it)
  Mix_Music* music_ = nullptr;
};

}  // namespace engine
