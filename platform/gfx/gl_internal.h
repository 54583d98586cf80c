// The OpenGL ES 3.0 header and the small helpers every GL file shares: error checks, shader
// compilation with the driver's log, and the fixed vertex attribute slots of our shaders.
// Private to the .cpp files of platform/gfx: no header outside them includes it, so GL stays
// inside the GPU layer.
#pragma once

#include <GLES3/gl3.h>

#include <string>
#include <type_traits>

#include "platform/gfx/gpu_types.h"

namespace engine::gl {

static_assert(std::is_same_v<GLuint, GpuHandle>, "GpuHandle must carry a GL object name as is");

// The GL mode of an engine primitive.
inline GLenum ToGL(Primitive primitive) {
  switch (primitive) {
    case Primitive::Lines:
      return GL_LINES;
    case Primitive::LineStrip:
      return GL_LINE_STRIP;
    case Primitive::Triangles:
      return GL_TRIANGLES;
    case Primitive::TriangleStrip:
      return GL_TRIANGLE_STRIP;
  }
  return GL_TRIANGLES;
}

// Vertex attribute slots bound before linking, so shaders need no layout qualifiers.
inline constexpr GLuint kPositionSlot = 0;  // in vec3 a_Position
inline constexpr GLuint kUVSlot = 1;        // in vec2 a_UV
inline constexpr GLuint kColorSlot = 2;     // in vec4 a_Color

// Logs and clears pending GL errors in debug builds; returns true when there was none.
// Release builds skip the glGetError round trip (it stalls some mobile drivers).
bool CheckError(const char* where);

// Compiles and links a program; on failure returns 0 and puts the stage and the driver's log
// in error.
GLuint LinkProgram(const std::string& vertexSource, const std::string& fragmentSource,
                   std::string& error);

// Whether a context seems current (a GL string can be read); used to avoid calls without one.
bool HasContext();

}  // namespace engine::gl
