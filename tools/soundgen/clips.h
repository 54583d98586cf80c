// The game's sound effects and music, each made by one recipe of synthesised voices.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/soundgen/synth.h"

namespace soundgen {

struct Recipe {
  std::string name;  // file name without the extension
  std::function<Signal()> make;
};

// Every clip the generator can write, effects first, then the loops and the music.
const std::vector<Recipe>& recipes();

// The background music: a calm loop of whole bars whose end flows into its start.
Signal makeMusic();

// Peak level of every clip: about -1.5 dBFS, so no clip reaches full scale after rounding.
inline constexpr double kPeak = 0.84;

}  // namespace soundgen
