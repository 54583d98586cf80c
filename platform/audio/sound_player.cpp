#include "platform/audio/sound_player.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/audio_device.h"
#include "platform/core/time.h"

namespace engine {
namespace {
// Every live player, so tests and dumps can list what is playing.
std::vector<SoundPlayer*>& Registry() {
  // Never destroyed: a component held by a static elsewhere may leave the list after this
  // file's statics are gone.
  static auto* players = new std::vector<SoundPlayer*>;
  return *players;
}
}  // namespace

SoundPlayer::SoundPlayer() {
  Registry().push_back(this);
}

SoundPlayer::SoundPlayer(const SoundPlayer& other)
    : Cloneable(other),
      clip(other.clip),
      volume(other.volume),
      loop(other.loop),
      autoPlay(other.autoPlay) {
  Registry().push_back(this);
}

SoundPlayer::~SoundPlayer() {
  Release();
  auto& players = Registry();
  players.erase(std::remove(players.begin(), players.end(), this), players.end());
}

void SoundPlayer::Play() {
  Release();
  if (!clip || !isActiveAndEnabled()) return;
  playing_ = true;
  playingLoop_ = loop;
  startedAt_ = Time::unscaledTime;
  playingClip_ = clip;
  appliedVolume_ = volume;
  streaming_ = clip->streamed();
  if (streaming_)
    token_ = AudioDevice::PlayStream(clip->buffer(), loop, volume);
  else
    channel_ = AudioDevice::Play(clip->buffer(), loop, volume, token_);
}

void SoundPlayer::Stop() {
  Release();
}

void SoundPlayer::Release() {
  if (streaming_)
    AudioDevice::HaltStream(token_);
  else if (channel_ >= 0)
    AudioDevice::Halt(channel_, token_);
  Forget();
}

void SoundPlayer::Forget() {
  playing_ = false;
  streaming_ = false;
  channel_ = -1;
  token_ = 0;
  playingClip_.reset();
}

bool SoundPlayer::isPlaying() const {
  if (!playing_) return false;
  if (streaming_ && !AudioDevice::HoldsStream(token_)) return false;  // another stream replaced it
  return playingLoop_ || Time::unscaledTime - startedAt_ < playingClip_->length();
}

float SoundPlayer::time() const {
  if (!isPlaying()) return 0;
  const double elapsed = Time::unscaledTime - startedAt_;
  const double length = playingClip_->length();
  return static_cast<float>(playingLoop_ && length > 0 ? std::fmod(elapsed, length) : elapsed);
}

std::vector<SoundPlayer*> SoundPlayer::NowPlaying() {
  std::vector<SoundPlayer*> out;
  for (SoundPlayer* p : Registry())
    if (p->isPlaying()) out.push_back(p);
  return out;
}

void SoundPlayer::Reflect(FieldVisitor& v) {
  // The clip shows as its name; a dump cannot assign clips, so a written name is ignored.
  std::string clipName = clip ? clip->name() : "";
  v.Field("clip", clipName);
  v.Field("volume", volume);
  v.Field("loop", loop);
  v.Field("autoPlay", autoPlay);
  bool playing = isPlaying();
  v.Field("isPlaying", playing);
}

void SoundPlayer::OnEnable() {
  if (autoPlay && clip) Play();
}

void SoundPlayer::Update() {
  if (!playing_) return;
  if (!isPlaying()) {
    // The clip has run its length (or its stream was replaced): the channel or stream finishes
    // on its own, or already belongs to another player.
    Forget();
    return;
  }
  if (volume != appliedVolume_) {
    appliedVolume_ = volume;
    if (streaming_)
      AudioDevice::SetStreamVolume(token_, volume);
    else
      AudioDevice::SetVolume(channel_, token_, volume);
  }
}

void SoundPlayer::OnDisable() {
  Release();
}

void SoundPlayer::OnDestroy() {
  Release();
}

}  // namespace engine
