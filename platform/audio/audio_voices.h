// What a backend gives the audio device: an output with numbered voices and one stream, and the
// freeing of its buffers. The device (audio_device.cpp) decides which voice plays what and who
// may stop it, so a backend only acts on the voice it is told. The desktop mixer's version is
// platform/audio/audio_voices.cpp, the browser's platform/web/audio/audio_voices.cpp.
// Private to the audio library.
#pragma once

#include <cstdint>

#include "platform/audio/audio_buffer.h"
#include "platform/audio/audio_device.h"

namespace engine::audio_voices {

// Opens the output: Open, Silent (decodes, plays nowhere) or Unavailable, logging why when it
// is not Open.
AudioDevice::State OpenOutput();
// Stops every voice and the stream and closes the output; only called while it is open.
void CloseOutput();

// Makes voices 0 to count - 1 usable; the count only grows while the output is open.
void SetVoiceCount(int count);
// Starts buffer on a voice that is not playing; false when nothing could start.
bool StartVoice(int voice, AudioBuffer buffer, bool loop, float volume);
void StopVoice(int voice);
// Volumes reach the backend clamped to 0..1.
void SetVoiceVolume(int voice, float volume);
// Whether the voice still sounds (a sound that has run out, or a stopped one, does not).
bool VoicePlaying(int voice);

// Starts buffer on the stream, replacing what played there.
void StartStream(AudioBuffer buffer, bool loop, float volume);
void StopStream();
void SetStreamVolume(float volume);

void FreeBuffer(AudioBuffer buffer);

// The open output's format (see AudioDevice::OutputFormat).
bool OutputFormat(int& frequency, uint16_t& sampleFormat, int& channels);

}  // namespace engine::audio_voices
