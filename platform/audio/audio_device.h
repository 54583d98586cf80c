// The audio device: opens the mixer once and hands out mixing channels and the music stream to
// players.
//
// Implemented: one shared output (44.1 kHz mono: the game's sounds are mono), channels that
// grow on demand, per-channel volume, looping, and one music stream that plays a file as it is read
// (streamed clips). Limits: only one stream plays at a time (starting one replaces the one
// playing); no 3D positioning. When no device can be opened the mixer is opened on SDL's dummy
// driver instead (silent, but clips still decode); when even that fails everything runs silently
// without decoding.
#pragma once

#include <cstdint>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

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
  // Closes the mixer and carries on as when none could be opened, until Close(): clips are not
  // decoded and play in silence. For tests of that path, which no real device reaches on demand.
  static void RunWithoutMixer();

  // Starts chunk on a free channel, growing the channel count when all are busy. Returns the
  // channel, or -1 when nothing could play. token identifies this use of the channel, so that
  // a player whose sound already ended never halts the next user of the same channel.
  static int Play(Mix_Chunk* chunk, bool loop, float volume, uint64_t& token);
  static void Halt(int channel, uint64_t token);
  static void SetVolume(int channel, uint64_t token, float volume);
  static int channelCount();

  // Starts music on the one stream, replacing whatever played there, and returns the token of
  // this use of the stream. The stream is taken even when nothing can be heard (music is null,
  // no mixer), so which player holds it does not depend on the device.
  static uint64_t PlayStream(Mix_Music* music, bool loop, float volume);
  // Whether token still holds the stream (no later PlayStream replaced it).
  static bool HoldsStream(uint64_t token);
  // Both do nothing unless token holds the stream: a replaced player cannot touch the new music.
  static void HaltStream(uint64_t token);
  static void SetStreamVolume(uint64_t token, float volume);

  // Mixer format, for converting decoded byte counts to seconds.
  static bool Format(int& frequency, int& bytesPerFrame);
  // The mixer's output, which decoded samples must be in: rate, SDL sample format, channels.
  static bool OutputFormat(int& frequency, uint16_t& sampleFormat, int& channels);
};

}  // namespace engine
