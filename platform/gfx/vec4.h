// Four floats: the vector kind of material parameters ("_From", "_Size", colours).
#pragma once

#include "platform/core/color.h"
#include "platform/core/vec.h"

namespace engine {

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;

  constexpr Vec4() = default;
  constexpr Vec4(float x_, float y_, float z_ = 0, float w_ = 0) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr Vec4(ColorF c) : x(c.r), y(c.g), z(c.b), w(c.a) {}
  constexpr bool operator==(const Vec4&) const = default;

  constexpr ColorF ToColor() const { return {x, y, z, w}; }
};

}  // namespace engine
