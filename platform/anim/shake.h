// Shake paths: the offsets a shake visits, as a pure function of its settings and the random
// generator, so the motion can be checked without a scene.
#pragma once

#include <vector>

#include "platform/core/vec.h"

namespace engine {

// vibrato + 1 offsets from rest, for vibrato equal time slices of a shake; the first and the
// last are exactly zero (the shake starts and ends at rest). Each offset points along a unit
// direction scaled per axis by strength, so |offset.x| <= strength.x and so on. Each direction
// is the reverse of the previous one turned by a random angle of up to `randomness` degrees
// (0: back and forth along one axis). With fadeOut the size falls linearly from full strength
// at the first offset towards zero; without it every offset has full strength. A vibrato
// below 2 is taken as 2 (one offset, then rest).
std::vector<Vec3> ShakeOffsets(Vec3 strength, int vibrato, float randomness, bool fadeOut);

// The offset at progress p (0..1) along a path from ShakeOffsets, moving linearly between
// neighbouring offsets; p = 1 gives the last (zero) offset.
Vec3 ShakeOffsetAt(const std::vector<Vec3>& offsets, float p);

}  // namespace engine
