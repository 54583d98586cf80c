// Writes the game's sound clips: colorbook_soundgen OUTPUT_DIR NAME... writes OUTPUT_DIR/NAME.wav
// for each named clip (every clip when no name is given), and beside each clip that is not tiny
// its compressed copy NAME.mp3; --list prints the names it knows.
#include "tools/generator_main.h"
#include "tools/soundgen/clips.h"
#include "tools/soundgen/mp3.h"
#include "tools/soundgen/wav.h"

int main(int argc, char** argv) {
  return tools::RunGenerator(argc, argv, "soundgen", "clip", ".wav", soundgen::recipes(),
                             [](const std::string& path, const auto& samples, std::string& error) {
                               if (!soundgen::writeWav(path, samples, error)) return false;
                               if (!soundgen::worthCompressing(samples)) return true;
                               std::string mp3 = path;
                               mp3.replace(mp3.size() - 4, 4, ".mp3");
                               return soundgen::writeMp3(mp3, samples, error);
                             });
}
