// Random numbers for the game: one seedable generator, so tests and scripts (--seed) repeat.
#pragma once

#include <cstdint>

namespace engine::Random {

void Seed(uint32_t seed);
// Uniform float in [min, max], both ends included.
float Range(float min, float max);
// Uniform integer in [min, max); gives min when max is not greater than min.
int Range(int min, int max);
// Uniform float in [0, 1].
float Value();

}  // namespace engine::Random
