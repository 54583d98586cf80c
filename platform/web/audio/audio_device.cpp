// The browser build's audio device: Web Audio voices (web_audio.h) behind the same channels,
// tokens and one music stream as the desktop mixer. A channel is a slot holding one voice;
// slots grow on demand like the mixer's channels.
#include "platform/audio/audio_device.h"

#include <algorithm>
#include <vector>

#include "web_audio.h"

namespace engine {
namespace {
AudioDevice::State g_state = AudioDevice::State::Closed;
struct Slot {
  uint64_t token = 0;  // its current user, 0 when free
  int voice = 0;
};
std::vector<Slot> g_slots;
uint64_t g_streamOwner = 0;
int g_streamVoice = 0;
uint64_t g_nextToken = 1;
constexpr int kInitialChannels = 16;

float ClampVolume(float v) {
  return v >= 0 ? std::min(v, 1.f) : 0.f;  // NaN and negatives are silence
}
bool Owns(int channel, uint64_t token) {
  return channel >= 0 && channel < static_cast<int>(g_slots.size()) &&
         g_slots[channel].token == token;
}
}  // namespace

AudioDevice::State AudioDevice::Open() {
  if (g_state != State::Closed) return g_state;
  g_state = web_audio::Available() ? State::Open : State::Unavailable;
  if (g_state == State::Open) g_slots.assign(kInitialChannels, {});
  return g_state;
}

AudioDevice::State AudioDevice::state() {
  return g_state;
}

bool AudioDevice::canDecode() {
  return Open() == State::Open;
}

void AudioDevice::Close() {
  for (Slot& s : g_slots)
    if (s.voice) web_audio::Stop(s.voice);
  if (g_streamVoice) web_audio::Stop(g_streamVoice);
  g_streamVoice = 0;
  g_slots.clear();
  g_state = State::Closed;
}

void AudioDevice::RunWithoutMixer() {
  Close();
  g_state = State::Unavailable;
}

int AudioDevice::Play(Mix_Chunk* chunk, bool loop, float volume, uint64_t& token) {
  token = 0;
  if (!chunk || !canDecode()) return -1;
  auto free = std::find_if(g_slots.begin(), g_slots.end(), [](const Slot& s) {
    return s.token == 0 || !web_audio::Playing(s.voice);
  });
  if (free == g_slots.end()) {
    g_slots.resize(std::max<size_t>(kInitialChannels, g_slots.size() * 2));
    free = std::find_if(g_slots.begin(), g_slots.end(), [](const Slot& s) { return !s.token; });
  }
  const int voice = web_audio::Play(chunk->buffer, loop, ClampVolume(volume));
  if (!voice) return -1;
  token = g_nextToken++;
  *free = {token, voice};
  return static_cast<int>(free - g_slots.begin());
}

void AudioDevice::Halt(int channel, uint64_t token) {
  if (!Owns(channel, token)) return;
  web_audio::Stop(g_slots[channel].voice);
  g_slots[channel] = {};
}

void AudioDevice::SetVolume(int channel, uint64_t token, float volume) {
  if (Owns(channel, token)) web_audio::SetVolume(g_slots[channel].voice, ClampVolume(volume));
}

int AudioDevice::channelCount() {
  return g_state == State::Open ? static_cast<int>(g_slots.size()) : 0;
}

uint64_t AudioDevice::PlayStream(Mix_Music* music, bool loop, float volume) {
  g_streamOwner = g_nextToken++;
  // Whatever played before is replaced, even when nothing new can be heard.
  if (g_streamVoice) web_audio::Stop(g_streamVoice);
  g_streamVoice =
      music && canDecode() ? web_audio::Play(music->buffer, loop, ClampVolume(volume)) : 0;
  return g_streamOwner;
}

bool AudioDevice::HoldsStream(uint64_t token) {
  return token != 0 && token == g_streamOwner;
}

void AudioDevice::HaltStream(uint64_t token) {
  if (!HoldsStream(token)) return;
  g_streamOwner = 0;
  if (g_streamVoice) web_audio::Stop(g_streamVoice);
  g_streamVoice = 0;
}

void AudioDevice::SetStreamVolume(uint64_t token, float volume) {
  if (HoldsStream(token) && g_streamVoice) web_audio::SetVolume(g_streamVoice, ClampVolume(volume));
}

// The page mixes in floats at its own rate; clips are measured from their own headers, so these
// only tell a caller that audio is there.
bool AudioDevice::OutputFormat(int& frequency, uint16_t& sampleFormat, int& channels) {
  if (!canDecode()) return false;
  frequency = 44100;
  sampleFormat = 0x8010;  // signed 16-bit little-endian, as the desktop mixer's
  channels = 2;
  return true;
}

bool AudioDevice::Format(int& frequency, int& bytesPerFrame) {
  uint16_t format = 0;
  int channels = 0;
  if (!OutputFormat(frequency, format, channels)) return false;
  bytesPerFrame = 2 * channels;
  return true;
}

}  // namespace engine
