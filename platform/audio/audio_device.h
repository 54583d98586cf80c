// The audio device: opens the output once and hands out mixing channels and the music stream to
// players. Which channel plays what, the tokens of each use and the channels' growth are kept
// here for every backend; a backend (audio_voices.h) starts and stops single voices.
//
// Implemented: one shared output, channels that grow on demand, per-channel volume, looping,
// and one music stream (streamed clips). Limits: only one stream plays at a time (starting one
// replaces the one playing); no 3D positioning. Each backend's audio_voices.cpp lists what it
// adds or lacks.
#pragma once

#include <cstdint>

#include "platform/audio/audio_buffer.h"

namespace engine {

class AudioDevice {
public:
  enum class State { Closed, Open, Silent, Unavailable };

  // Opens the output the first time it is needed; later calls return the state reached then.
  static State Open();
  static State state();
  // Whether clips can be decoded (the output is open, on a real or a silent device).
  static bool canDecode();
  // Closes the output (end of the program; tests). The next Open() tries again.
  static void Close();
  // Closes the output and carries on as when none could be opened, until Close(): clips are not
  // decoded and play in silence. For tests of that path, which no real device reaches on demand.
  static void RunWithoutMixer();

  // Starts buffer on a free channel, growing the channel count when all are busy. Returns the
  // channel, or -1 when nothing could play. token identifies this use of the channel, so that
  // a player whose sound already ended never halts the next user of the same channel.
  static int Play(AudioBuffer buffer, bool loop, float volume, uint64_t& token);
  static void Halt(int channel, uint64_t token);
  static void SetVolume(int channel, uint64_t token, float volume);
  static int channelCount();

  // Starts buffer on the one stream, replacing whatever played there, and returns the token of
  // this use of the stream. The stream is taken even when nothing can be heard (no buffer, no
  // output), so which player holds it does not depend on the device.
  static uint64_t PlayStream(AudioBuffer buffer, bool loop, float volume);
  // Whether token still holds the stream (no later PlayStream replaced it).
  static bool HoldsStream(uint64_t token);
  // Both do nothing unless token holds the stream: a replaced player cannot touch the new music.
  static void HaltStream(uint64_t token);
  static void SetStreamVolume(uint64_t token, float volume);

  // Frees a buffer a clip loaded; a backend that cannot free what still plays halts it first.
  static void Free(AudioBuffer buffer);

  // Output format, for converting decoded byte counts to seconds.
  static bool Format(int& frequency, int& bytesPerFrame);
  // The output, which decoded samples must be in: rate, sample format (its low byte is the bits
  // per sample, as SDL numbers formats), channels.
  static bool OutputFormat(int& frequency, uint16_t& sampleFormat, int& channels);
};

}  // namespace engine
