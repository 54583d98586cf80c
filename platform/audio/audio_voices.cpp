// The desktop backend of the audio device: SDL_mixer's channels are the voices, its music is
// the stream, and the buffers are its chunks and music (mixer_buffers.h).
//
// Implemented: a 44.1 kHz mono output (every sound the game ships is mono), voices that grow as
// the device asks, per-voice volume, looping, and a music stream that plays a file as it is read.
// When no device can be opened the mixer is opened on SDL's dummy driver instead (silent, but
// clips still decode); when even that fails everything runs silently without decoding.
#include "platform/audio/audio_voices.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>
#include <unordered_map>

#include "platform/audio/mixer_buffers.h"
#include "platform/core/log.h"

namespace engine {
namespace {
bool g_initedAudio = false;  // we started SDL's audio subsystem and must stop it
constexpr int kOutputChannels = 1;

struct Buffer {
  Mix_Chunk* chunk = nullptr;
  uint8_t* samples = nullptr;  // chunk's sample memory when we decoded it
  Mix_Music* music = nullptr;
};
std::unordered_map<uint32_t, Buffer>& Buffers() {
  // Never destroyed: clips held by statics elsewhere may be freed after this file's statics.
  static auto* buffers = new std::unordered_map<uint32_t, Buffer>;
  return *buffers;
}
uint32_t g_nextBuffer = 1;

AudioBuffer Add(Buffer b) {
  const AudioBuffer handle{g_nextBuffer++};
  Buffers()[handle.id] = b;
  return handle;
}

const Buffer* Find(AudioBuffer handle) {
  auto it = Buffers().find(handle.id);
  return it == Buffers().end() ? nullptr : &it->second;
}

bool OpenMixer() {
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    g_initedAudio = true;
  }
  // Mono: decoded clips are held in the output's format, so a stereo output would hold each of
  // them twice over for the same sound on both speakers (SDL spreads a mono output over the
  // device's speakers).
  return Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, kOutputChannels, 1024) == 0;
}

void StopAudioSubsystem() {
  if (g_initedAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_initedAudio = false;
}

int MixVolume(float volume) {
  return static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f);
}
}  // namespace

namespace mixer_buffers {
AudioBuffer AddSamples(Mix_Chunk* chunk, uint8_t* samples) {
  return chunk ? Add({chunk, samples, nullptr}) : AudioBuffer{};
}
AudioBuffer AddStream(Mix_Music* music) {
  return music ? Add({nullptr, nullptr, music}) : AudioBuffer{};
}
Mix_Chunk* Samples(AudioBuffer buffer) {
  const Buffer* b = Find(buffer);
  return b ? b->chunk : nullptr;
}
Mix_Music* Stream(AudioBuffer buffer) {
  const Buffer* b = Find(buffer);
  return b ? b->music : nullptr;
}
}  // namespace mixer_buffers

namespace audio_voices {
AudioDevice::State OpenOutput() {
  if (OpenMixer()) return AudioDevice::State::Open;
  const std::string error = SDL_GetError();
  Mix_CloseAudio();
  StopAudioSubsystem();
  // No usable device: the dummy driver still lets the mixer decode and "play" in silence.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  const bool dummy = OpenMixer();
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (dummy) {
    Log("Audio: no audio device (" + error + "), playing silently");
    return AudioDevice::State::Silent;
  }
  Mix_CloseAudio();
  StopAudioSubsystem();
  Log("Audio: no audio device and no mixer (" + error + "), sound is off");
  return AudioDevice::State::Unavailable;
}

void CloseOutput() {
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  Mix_CloseAudio();
  StopAudioSubsystem();
}

void SetVoiceCount(int count) {
  Mix_AllocateChannels(count);
}

bool StartVoice(int voice, AudioBuffer buffer, bool loop, float volume) {
  Mix_Chunk* chunk = mixer_buffers::Samples(buffer);
  if (!chunk || Mix_PlayChannel(voice, chunk, loop ? -1 : 0) < 0) return false;
  Mix_Volume(voice, MixVolume(volume));
  return true;
}

void StopVoice(int voice) {
  Mix_HaltChannel(voice);
}

void SetVoiceVolume(int voice, float volume) {
  Mix_Volume(voice, MixVolume(volume));
}

bool VoicePlaying(int voice) {
  return Mix_Playing(voice) != 0;
}

void StartStream(AudioBuffer buffer, bool loop, float volume) {
  Mix_Music* music = mixer_buffers::Stream(buffer);
  if (!music) {
    Mix_HaltMusic();
    return;
  }
  // The volume first: the stream starts at the music volume set before it.
  Mix_VolumeMusic(MixVolume(volume));
  // Mix_PlayMusic replaces the music playing; 1 plays once, -1 loops forever.
  Mix_PlayMusic(music, loop ? -1 : 1);
}

void StopStream() {
  Mix_HaltMusic();
}

void SetStreamVolume(float volume) {
  Mix_VolumeMusic(MixVolume(volume));
}

void FreeBuffer(AudioBuffer buffer) {
  auto it = Buffers().find(buffer.id);
  if (it == Buffers().end()) return;
  // Freeing the chunk halts the channels playing it, so its samples can go after it.
  if (it->second.chunk) Mix_FreeChunk(it->second.chunk);
  SDL_free(it->second.samples);
  if (it->second.music) Mix_FreeMusic(it->second.music);
  Buffers().erase(it);
}

bool OutputFormat(int& frequency, uint16_t& sampleFormat, int& channels) {
  int freq = 0, count = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&freq, &format, &count) == 0) return false;
  if (freq <= 0 || count <= 0 || SDL_AUDIO_BITSIZE(format) == 0) return false;
  frequency = freq;
  sampleFormat = format;
  channels = count;
  return true;
}
}  // namespace audio_voices

}  // namespace engine
