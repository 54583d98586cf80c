// The browser backend of the audio device: each voice is a Web Audio source of the page
// (web_audio.h), the stream another, and a buffer is the id of one of the page's decoded sounds.
//
// Implemented: the page's output (it mixes in floats at its own rate), voices that grow as the
// device asks, per-voice volume, looping, and the stream. Lacks: a streaming decoder (music is
// decoded whole) and a silent device (a page without Web Audio has no sound and decodes
// nothing). Sound starts with the page's first touch or key, as browsers require.
#include "platform/audio/audio_voices.h"

#include <vector>

#include "web_audio.h"

namespace engine::audio_voices {
namespace {
std::vector<int> g_voices;  // per voice: the page's playing source, 0 when none
int g_streamVoice = 0;
}  // namespace

AudioDevice::State OpenOutput() {
  return web_audio::Available() ? AudioDevice::State::Open : AudioDevice::State::Unavailable;
}

void CloseOutput() {
  for (int v : g_voices)
    if (v) web_audio::Stop(v);
  g_voices.clear();
  StopStream();
}

void SetVoiceCount(int count) {
  g_voices.resize(static_cast<size_t>(count), 0);
}

bool StartVoice(int voice, AudioBuffer buffer, bool loop, float volume) {
  const int source = web_audio::Play(static_cast<int>(buffer.id), loop, volume);
  if (!source) return false;
  g_voices[voice] = source;
  return true;
}

void StopVoice(int voice) {
  web_audio::Stop(g_voices[voice]);
  g_voices[voice] = 0;
}

void SetVoiceVolume(int voice, float volume) {
  web_audio::SetVolume(g_voices[voice], volume);
}

bool VoicePlaying(int voice) {
  return web_audio::Playing(g_voices[voice]);
}

void StartStream(AudioBuffer buffer, bool loop, float volume) {
  StopStream();
  g_streamVoice = web_audio::Play(static_cast<int>(buffer.id), loop, volume);
}

void StopStream() {
  if (g_streamVoice) web_audio::Stop(g_streamVoice);
  g_streamVoice = 0;
}

void SetStreamVolume(float volume) {
  if (g_streamVoice) web_audio::SetVolume(g_streamVoice, volume);
}

void FreeBuffer(AudioBuffer buffer) {
  web_audio::DeleteBuffer(static_cast<int>(buffer.id));
}

// Clips are measured from their own headers, so this only tells a caller that audio is there.
bool OutputFormat(int& frequency, uint16_t& sampleFormat, int& channels) {
  frequency = 44100;
  sampleFormat = 0x8010;  // signed 16-bit little-endian, as the desktop mixer's
  channels = 2;
  return true;
}

}  // namespace engine::audio_voices
