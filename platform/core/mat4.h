// 4x4 float matrix, column-major like OpenGL: m[column * 4 + row].
#pragma once

#include <array>

#include "platform/core/vec.h"

namespace engine {

struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Mat4 Identity() { return {}; }
  static Mat4 Translation(Vec3 t);
  static Mat4 Scale(Vec3 s);
  // Rotation from Euler angles in degrees, applied Z, then X, then Y.
  static Mat4 Rotation(Vec3 eulerDegrees);
  static Mat4 TRS(Vec3 t, Vec3 eulerDegrees, Vec3 s);
  // Orthographic projection onto clip space (-1..1 on every axis).
  static Mat4 Ortho(float left, float right, float bottom, float top, float nearZ, float farZ);

  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }

  Mat4 operator*(const Mat4& o) const;
  Vec3 TransformPoint(Vec3 p) const;   // w = 1, then divided by w
  Vec3 TransformVector(Vec3 v) const;  // w = 0
  // General inverse; gives the identity when the matrix is singular.
  Mat4 Inverse() const;
};

}  // namespace engine
