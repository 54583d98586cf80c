#include "platform/anim/shake.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/random.h"

namespace engine {
namespace {
constexpr float kDegrees = std::numbers::pi_v<float> / 180;

Vec3 Normalized(Vec3 v) {
  const float len = v.Length();
  return len > 1e-6f ? v / len : Vec3{1, 0, 0};
}

// A uniformly distributed direction on the unit sphere.
Vec3 RandomDirection() {
  const float z = Random::Range(-1.f, 1.f);
  const float angle = Random::Range(0.f, 360.f) * kDegrees;
  const float r = std::sqrt(std::max(0.f, 1 - z * z));
  return {r * std::cos(angle), r * std::sin(angle), z};
}

// v turned by `degrees` around a random axis perpendicular to it (v is a unit vector).
Vec3 Turned(Vec3 v, float degrees) {
  Vec3 axis = Vec3::Cross(v, RandomDirection());
  if (axis.Length() < 1e-3f)
    axis = Vec3::Cross(v, std::abs(v.x) < 0.9f ? Vec3{1, 0, 0} : Vec3{0, 1, 0});
  axis = Normalized(axis);
  const float a = degrees * kDegrees;
  // Rodrigues' rotation; the axis term vanishes because axis is perpendicular to v.
  return Normalized(v * std::cos(a) + Vec3::Cross(axis, v) * std::sin(a));
}
}  // namespace

std::vector<Vec3> ShakeOffsets(Vec3 strength, int vibrato, float randomness, bool fadeOut) {
  const int slices = std::max(2, vibrato);
  // A broken strength shakes nothing rather than writing NaN into a transform.
  for (float* c : {&strength.x, &strength.y, &strength.z})
    if (!std::isfinite(*c)) *c = 0;
  if (!std::isfinite(randomness)) randomness = 0;
  randomness = std::clamp(randomness, 0.f, 180.f);
  std::vector<Vec3> offsets(static_cast<size_t>(slices) + 1);
  Vec3 dir = RandomDirection();
  for (int k = 1; k < slices; ++k) {
    if (k > 1) dir = Turned(-dir, Random::Range(-randomness, randomness));
    const float size = fadeOut ? float(slices - k) / float(slices - 1) : 1.f;
    offsets[static_cast<size_t>(k)] = Vec3::Scale(dir, strength) * size;
  }
  return offsets;
}

Vec3 ShakeOffsetAt(const std::vector<Vec3>& offsets, float p) {
  if (offsets.size() < 2) return {};
  const size_t slices = offsets.size() - 1;
  if (!(p > 0)) return offsets.front();
  if (p >= 1) return offsets.back();
  const float at = p * float(slices);
  const size_t i = std::min(static_cast<size_t>(at), slices - 1);
  return Vec3::Lerp(offsets[i], offsets[i + 1], at - float(i));
}

}  // namespace engine
