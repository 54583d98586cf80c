// The audio device: opens the mixer once and hands out mixing channels to players.
//
// Implemented: one shared output (44.1 kHz stereo), channels that grow on demand, per-channel
// volume, looping. Limits: no streaming (clips are decoded whole), no 3D positioning.
// When no device can be opened the mixer is opened on SDL's dummy driver instead (silent, but
// clips still decode); when even that fails everything runs silently without decoding.
#pragma once

#include <cstdint>

struct Mix_Chunk;

namespace engine {

class AudioDevice {
public:
  enum class State { Closed, Open, Silent, Unavailable };

  // Opens the mixer the first time it is needed; later calls return the state reached then.
  static State Open();
  static State state();
  // Whether clips can be decoded (the mixer is open, on a real or the dummy driver).
  static bool canDecode();
  // Closes the mixer (end of the program; tests). The next Open() tries again.
  static void Close();

  // Starts chunk on a free channel, growing the channel count when all are busy. Returns the
  // channel, or -1 when nothing could play. token identifies this use of the channel, so that
  // a player whose sound already ended never halts the next user of the same channel.
  static int Play(Mix_Chunk* chunk, bool loop, float volume, uint64_t& token);
  static void Halt(int channel, uint64_t token);
  static void SetVolume(int channel, uint64_t token, float volume);
  static int channelCount();

  // Mixer format, for converting decoded byte counts to seconds.
  static bool Format(int& frequency, int& bytesPerFrame);
};

}  // namespace engine
