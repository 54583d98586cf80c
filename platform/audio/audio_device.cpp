#include "platform/audio/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace engine {
namespace {
AudioDevice::State g_state = AudioDevice::State::Closed;
bool g_initedAudio = false;     // we started SDL's audio subsystem and must stop it
std::vector<uint64_t> g_owner;  // per channel: token of its current user, 0 when free
uint64_t g_streamOwner = 0;     // token of the music stream's current user, 0 when never used
uint64_t g_nextToken = 1;
constexpr int kInitialChannels = 16;
constexpr int kOutputChannels = 1;

bool OpenMixer() {
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    g_initedAudio = true;
  }
  // Mono: every sound the game ships is mono, and decoded clips are held in the output's
  // format, so a stereo output would hold each of them twice over for the same sound on both
  // speakers (SDL spreads a mono output over the device's speakers).
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, kOutputChannels, 1024) != 0)
    return false;
  Mix_AllocateChannels(kInitialChannels);
  g_owner.assign(kInitialChannels, 0);
  return true;
}

void StopAudioSubsystem() {
  if (g_initedAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_initedAudio = false;
}

bool MixerOpen() {
  return g_state == AudioDevice::State::Open || g_state == AudioDevice::State::Silent;
}

float ClampVolume(float v) {
  return v >= 0 ? std::min(v, 1.f) : 0.f;  // NaN and negatives are silence
}

int MixVolume(float volume) {
  return static_cast<int>(ClampVolume(volume) * MIX_MAX_VOLUME + 0.5f);
}

bool Owns(int channel, uint64_t token) {
  return channel >= 0 && channel < static_cast<int>(g_owner.size()) && g_owner[channel] == token;
}
}  // namespace

AudioDevice::State AudioDevice::Open() {
  if (g_state != State::Closed) return g_state;
  if (OpenMixer()) {
    g_state = State::Open;
    return g_state;
  }
  const std::string error = SDL_GetError();
  Mix_CloseAudio();
  StopAudioSubsystem();
  // No usable device: the dummy driver still lets the mixer decode and "play" in silence.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  const bool dummy = OpenMixer();
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (dummy) {
    g_state = State::Silent;
    Log("Audio: no audio device (" + error + "), playing silently");
  } else {
    Mix_CloseAudio();
    StopAudioSubsystem();
    g_state = State::Unavailable;
    Log("Audio: no audio device and no mixer (" + error + "), sound is off");
  }
  return g_state;
}

AudioDevice::State AudioDevice::state() {
  return g_state;
}

bool AudioDevice::canDecode() {
  const State s = Open();
  return s == State::Open || s == State::Silent;
}

void AudioDevice::Close() {
  if (MixerOpen()) {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    StopAudioSubsystem();
  }
  g_owner.clear();
  g_state = State::Closed;
}

void AudioDevice::RunWithoutMixer() {
  Close();
  g_state = State::Unavailable;
}

int AudioDevice::Play(Mix_Chunk* chunk, bool loop, float volume, uint64_t& token) {
  token = 0;
  if (!chunk || !canDecode()) return -1;
  int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0) {
    // Every channel is busy: double them and try once more.
    const int grown = std::max(kInitialChannels, channelCount() * 2);
    Mix_AllocateChannels(grown);
    g_owner.resize(grown, 0);
    channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  }
  if (channel < 0) return -1;
  if (channel >= static_cast<int>(g_owner.size())) g_owner.resize(channel + 1, 0);
  token = g_nextToken++;
  g_owner[channel] = token;
  Mix_Volume(channel, MixVolume(volume));
  return channel;
}

void AudioDevice::Halt(int channel, uint64_t token) {
  if (!Owns(channel, token)) return;
  g_owner[channel] = 0;
  Mix_HaltChannel(channel);
}

void AudioDevice::SetVolume(int channel, uint64_t token, float volume) {
  if (!Owns(channel, token)) return;
  Mix_Volume(channel, MixVolume(volume));
}

int AudioDevice::channelCount() {
  if (!MixerOpen()) return 0;
  return Mix_AllocateChannels(-1);
}

uint64_t AudioDevice::PlayStream(Mix_Music* music, bool loop, float volume) {
  g_streamOwner = g_nextToken++;
  if (!music || !canDecode()) {
    // Nothing to hear, but the music that played before is replaced all the same.
    if (MixerOpen()) Mix_HaltMusic();
    return g_streamOwner;
  }
  // The volume first: the stream starts at the music volume set before it.
  Mix_VolumeMusic(MixVolume(volume));
  // Mix_PlayMusic replaces the music playing; 1 plays once, -1 loops forever.
  Mix_PlayMusic(music, loop ? -1 : 1);
  return g_streamOwner;
}

bool AudioDevice::HoldsStream(uint64_t token) {
  return token != 0 && token == g_streamOwner;
}

void AudioDevice::HaltStream(uint64_t token) {
  if (!HoldsStream(token)) return;
  g_streamOwner = 0;
  if (MixerOpen()) Mix_HaltMusic();
}

void AudioDevice::SetStreamVolume(uint64_t token, float volume) {
  if (!HoldsStream(token)) return;
  if (MixerOpen()) Mix_VolumeMusic(MixVolume(volume));
}

bool AudioDevice::OutputFormat(int& frequency, uint16_t& sampleFormat, int& channels) {
  int freq = 0, count = 0;
  Uint16 format = 0;
  if (!canDecode() || Mix_QuerySpec(&freq, &format, &count) == 0) return false;
  if (freq <= 0 || count <= 0 || SDL_AUDIO_BITSIZE(format) == 0) return false;
  frequency = freq;
  sampleFormat = format;
  channels = count;
  return true;
}

bool AudioDevice::Format(int& frequency, int& bytesPerFrame) {
  int channels = 0;
  uint16_t format = 0;
  if (!OutputFormat(frequency, format, channels)) return false;
  bytesPerFrame = SDL_AUDIO_BITSIZE(format) / 8 * channels;
  return bytesPerFrame > 0;
}

}  // namespace engine
