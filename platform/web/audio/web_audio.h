// Web Audio for the browser build: a decoded clip and a music clip are both one sound buffer of
// the page's AudioContext, named by id (the id is the clip's AudioBuffer). Private to
// platform/audio's browser files.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine::web_audio {

// Whether the page has an AudioContext (it may still wait for a first touch to start).
bool Available();
// Hands the encoded file to the browser's decoder; the id plays once decoding has finished
// (a sound asked for before then is skipped). 0 when the page has no audio.
int CreateBuffer(const uint8_t* bytes, size_t size);
void DeleteBuffer(int buffer);
// A playing voice of the buffer, or 0 when nothing could start.
int Play(int buffer, bool loop, float volume);
void Stop(int voice);
void SetVolume(int voice, float volume);
bool Playing(int voice);

}  // namespace engine::web_audio
