// SoundPlayer: plays one clip from a scene object. It starts by itself when the object becomes
// active (autoPlay) or on Play(), and stops on Stop(), when disabled and when destroyed.
//
// Whether a player is playing follows the scene's unscaled clock, not the sound card: a clip
// plays for its length from the frame it was started (forever when looping). So the answer is
// the same with a real device, the dummy driver or no device at all, and tests can ask every
// player what it plays.
//
// A streamed clip plays on the mixer's one music stream. Starting a streamed clip on another
// player replaces it: this player then stops playing, and its Stop, volume changes and end no
// longer touch the stream.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/sound_clip.h"
#include "platform/core/component.h"

namespace engine {

class SoundPlayer : public Cloneable<SoundPlayer> {
public:
  std::shared_ptr<SoundClip> clip;
  float volume = 1;      // 0 to 1; outside values are clamped
  bool loop = false;     // read when playback starts
  bool autoPlay = true;  // play when the object becomes active (if a clip is set)

  SoundPlayer();
  SoundPlayer(const SoundPlayer& other);  // the public settings; a copy is not playing
  ~SoundPlayer() override;

  // Starts the clip from its beginning (restarting it if it was playing). Does nothing without
  // a clip or while the player is disabled or its object inactive.
  void Play();
  void Stop();
  bool isPlaying() const;
  // Seconds since playback started (0 when not playing).
  float time() const;

  // Every player now playing, in creation order.
  static std::vector<SoundPlayer*> NowPlaying();

  void Reflect(FieldVisitor& v) override;

protected:
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

private:
  void Release();  // halts what this player plays, then Forget()
  void Forget();   // clears the playback state without touching the device

  bool playing_ = false;
  bool playingLoop_ = false;
  double startedAt_ = 0;
  std::shared_ptr<SoundClip> playingClip_;  // keeps the samples alive while they play
  bool streaming_ = false;                  // on the music stream rather than a channel
  int channel_ = -1;
  uint64_t token_ = 0;  // this use of the channel or of the stream
  float appliedVolume_ = 1;
};

}  // namespace engine
