// The desktop mixer's buffers behind AudioBuffer handles: a decoded clip is a chunk (with the
// sample memory we converted it into, which the mixer does not free), a streamed clip an open
// music stream. For the desktop backend's files (and tests that look at the mixer's own state):
// it includes the mixer's header, so the game and the browser build cannot include it.
#pragma once

#include <SDL_mixer.h>

#include <cstdint>

#include "platform/audio/audio_buffer.h"

namespace engine::mixer_buffers {

// Both take ownership: the buffer frees what it holds (samples may be null when the chunk owns
// its own). A null chunk or music gives no buffer.
AudioBuffer AddSamples(Mix_Chunk* chunk, uint8_t* samples);
AudioBuffer AddStream(Mix_Music* music);
// What a buffer holds; null when it holds the other kind or is not (or no longer) loaded.
Mix_Chunk* Samples(AudioBuffer buffer);
Mix_Music* Stream(AudioBuffer buffer);

}  // namespace engine::mixer_buffers
