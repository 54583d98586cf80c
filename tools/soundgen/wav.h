// Writes a signal as a 16-bit PCM mono WAV file, the format the game's mixer plays directly.
#pragma once

#include <string>

#include "tools/soundgen/synth.h"

namespace soundgen {

// Returns false (and leaves a message in `error`) when the file cannot be written.
bool writeWav(const std::string& path, const Signal& s, std::string& error);

}  // namespace soundgen
