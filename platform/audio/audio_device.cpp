// The audio device's bookkeeping, the same for every backend: the state of the output, which
// channel each player holds (by token), the channels' growth and the one stream's holder. The
// backend behind audio_voices.h only plays what it is told on the voice it is told.
#include "platform/audio/audio_device.h"

#include <algorithm>
#include <vector>

#include "platform/audio/audio_voices.h"

namespace engine {
namespace {
AudioDevice::State g_state = AudioDevice::State::Closed;
std::vector<uint64_t> g_owner;  // per channel: token of its current user, 0 when free
uint64_t g_streamOwner = 0;     // token of the music stream's current user, 0 when never used
uint64_t g_nextToken = 1;
constexpr int kInitialChannels = 16;

bool OutputOpen() {
  return g_state == AudioDevice::State::Open || g_state == AudioDevice::State::Silent;
}

float ClampVolume(float v) {
  return v >= 0 ? std::min(v, 1.f) : 0.f;  // NaN and negatives are silence
}

bool Owns(int channel, uint64_t token) {
  return channel >= 0 && channel < static_cast<int>(g_owner.size()) && g_owner[channel] == token;
}

// The first channel nobody holds or whose sound has run out; when every one is busy the
// channels double and the first new one is taken.
int FreeChannel() {
  for (size_t c = 0; c < g_owner.size(); ++c)
    if (g_owner[c] == 0 || !audio_voices::VoicePlaying(static_cast<int>(c)))
      return static_cast<int>(c);
  const size_t first = g_owner.size();
  g_owner.resize(std::max<size_t>(kInitialChannels, first * 2), 0);
  audio_voices::SetVoiceCount(static_cast<int>(g_owner.size()));
  return static_cast<int>(first);
}
}  // namespace

AudioDevice::State AudioDevice::Open() {
  if (g_state != State::Closed) return g_state;
  g_state = audio_voices::OpenOutput();
  if (OutputOpen()) {
    g_owner.assign(kInitialChannels, 0);
    audio_voices::SetVoiceCount(kInitialChannels);
  }
  return g_state;
}

AudioDevice::State AudioDevice::state() {
  return g_state;
}

bool AudioDevice::canDecode() {
  Open();
  return OutputOpen();
}

void AudioDevice::Close() {
  if (OutputOpen()) audio_voices::CloseOutput();
  g_owner.clear();
  g_state = State::Closed;
}

void AudioDevice::RunWithoutMixer() {
  Close();
  g_state = State::Unavailable;
}

int AudioDevice::Play(AudioBuffer buffer, bool loop, float volume, uint64_t& token) {
  token = 0;
  if (!buffer || !canDecode()) return -1;
  const int channel = FreeChannel();
  if (!audio_voices::StartVoice(channel, buffer, loop, ClampVolume(volume))) return -1;
  token = g_nextToken++;
  g_owner[channel] = token;
  return channel;
}

void AudioDevice::Halt(int channel, uint64_t token) {
  if (!Owns(channel, token)) return;
  g_owner[channel] = 0;
  audio_voices::StopVoice(channel);
}

void AudioDevice::SetVolume(int channel, uint64_t token, float volume) {
  if (Owns(channel, token)) audio_voices::SetVoiceVolume(channel, ClampVolume(volume));
}

int AudioDevice::channelCount() {
  return OutputOpen() ? static_cast<int>(g_owner.size()) : 0;
}

uint64_t AudioDevice::PlayStream(AudioBuffer buffer, bool loop, float volume) {
  g_streamOwner = g_nextToken++;
  if (!buffer || !canDecode()) {
    // Nothing to hear, but the music that played before is replaced all the same.
    if (OutputOpen()) audio_voices::StopStream();
    return g_streamOwner;
  }
  audio_voices::StartStream(buffer, loop, ClampVolume(volume));
  return g_streamOwner;
}

bool AudioDevice::HoldsStream(uint64_t token) {
  return token != 0 && token == g_streamOwner;
}

void AudioDevice::HaltStream(uint64_t token) {
  if (!HoldsStream(token)) return;
  g_streamOwner = 0;
  if (OutputOpen()) audio_voices::StopStream();
}

void AudioDevice::SetStreamVolume(uint64_t token, float volume) {
  if (HoldsStream(token) && OutputOpen()) audio_voices::SetStreamVolume(ClampVolume(volume));
}

void AudioDevice::Free(AudioBuffer buffer) {
  if (buffer) audio_voices::FreeBuffer(buffer);
}

bool AudioDevice::OutputFormat(int& frequency, uint16_t& sampleFormat, int& channels) {
  return canDecode() && audio_voices::OutputFormat(frequency, sampleFormat, channels);
}

bool AudioDevice::Format(int& frequency, int& bytesPerFrame) {
  int channels = 0;
  uint16_t format = 0;
  if (!OutputFormat(frequency, format, channels)) return false;
  bytesPerFrame = (format & 0xFF) / 8 * channels;
  return bytesPerFrame > 0;
}

}  // namespace engine
