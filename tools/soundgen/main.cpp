// Writes the game's sound clips: colorbook_soundgen OUTPUT_DIR NAME... writes OUTPUT_DIR/NAME.wav
// for each named clip (every clip when no name is given); --list prints the names it knows.
#include "tools/generator_main.h"
#include "tools/soundgen/clips.h"
#include "tools/soundgen/wav.h"

int main(int argc, char** argv) {
  return tools::RunGenerator(argc, argv, "soundgen", "clip", ".wav", soundgen::recipes(),
                             [](const std::string& path, const auto& samples, std::string& error) {
                               return soundgen::writeWav(path, samples, error);
                             });
}
