/*
 * Draws the numbers from one shared Mersenne Twister, so a Seed call fixes the sequence across the
 * functions here.
 */
#include "platform/core/random.h"

#include <random>

namespace engine::Random {
namespace {
std::mt19937& Generator() {
  static std::mt19937 gen{std::random_device{}()};
  return gen;
}
}  // namespace

void Seed(uint32_t seed) {
  Generator().seed(seed);
}

float Range(float min, float max) {
  // Written as a negation so that a NaN bound also returns min.
  if (!(max > min)) return min;
  // 24 random bits over 2^24 - 1 steps reach both ends exactly.
  const uint32_t bits = Generator()() >> 8;
  const float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
  return bits == (1u << 24) - 1 ? max : min + (max - min) * t;
}

int Range(int min, int max) {
  if (max <= min) return min;
  // The distribution includes both its ends, hence max - 1.
  std::uniform_int_distribution<int> dist(min, max - 1);
  return dist(Generator());
}

float Value() {
  return Range(0.f, 1.f);
}

}  // namespace engine::Random
