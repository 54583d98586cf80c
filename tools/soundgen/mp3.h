// Writes a signal as a mono MP3 (LAME), the compressed copy the browser build downloads instead
// of the WAV: every browser's Web Audio and the desktop's mixer decode it. The file opens with an
// Info frame holding the exact sample count and the encoder's delay and padding, so decoders
// (and the game's own header reader) trim it back to the samples that were encoded.
#pragma once

#include <string>

#include "tools/soundgen/synth.h"

namespace soundgen {

// Clips shorter than this stay WAV only: their few frames, plus the encoder's delay, would save
// a kilobyte or two at the cost of a decode.
constexpr double kShortestCompressedSeconds = 0.1;

bool worthCompressing(const Signal& s);

// Returns false (and leaves a message in `error`) when the file cannot be encoded or written.
bool writeMp3(const std::string& path, const Signal& s, std::string& error);

}  // namespace soundgen
