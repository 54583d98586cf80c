// Stand-ins for the files the browser build fetches after its first frame. Until the real file
// arrives the game reads the stand-in, so it must say what the headers of the real one say:
// a PNG of the same width and height (every pixel transparent, a few hundred bytes), an MP3's
// first frame (its Info frame: rate and exact length, no sound).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

// The stand-in of `file`'s bytes; false (and a message in `error`) for a file that is neither a
// PNG nor an MP3 with an Info frame.
bool Make(const std::vector<uint8_t>& file, std::vector<uint8_t>& out, std::string& error);

}  // namespace standin
