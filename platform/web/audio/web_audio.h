// Web Audio for the browser build: a decoded clip and a music clip are both one sound buffer of
// the page's AudioContext, named by id (the id is the clip's AudioBuffer). Private to
// platform/audio's browser files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine::web_audio {

// Whether the page has an AudioContext (it may still wait for a first touch to start).
bool Available();
// Hands the encoded file to the browser's decoder; the id plays once decoding has finished (a
// one-shot asked for before then is skipped, a loop starts when it is decoded). seconds is the
// clip's length from its headers and leadSeconds what a decoder that keeps an MP3 encoder's
// delay plays first: the page plays exactly the clip's samples either way. 0 when the page has
// no audio.
int CreateBuffer(const uint8_t* bytes, size_t size, float seconds, float leadSeconds);
// Whether the file at path is one the page fetches after the first frame and has not yet.
bool Arriving(const std::string& path);
// A buffer of that file, decoded when it arrives (as CreateBuffer's otherwise).
int AwaitBuffer(const std::string& path, float seconds, float leadSeconds);
void DeleteBuffer(int buffer);
// A playing voice of the buffer, or 0 when nothing could start.
int Play(int buffer, bool loop, float volume);
void Stop(int voice);
void SetVolume(int voice, float volume);
bool Playing(int voice);

}  // namespace engine::web_audio
