// The engine's names for GPU things that cross the GPU layer's headers: an object handle and the
// primitive kinds. Only platform/gfx .cpp files translate them to the GL API, so code above the
// GPU layer never compiles against GL.
#pragma once

#include <cstdint>

namespace engine {

// A GPU object (texture, framebuffer, program, buffer) by its driver name; 0 means none.
using GpuHandle = uint32_t;

// How a list of vertices is assembled into primitives.
enum class Primitive { Lines, LineStrip, Triangles, TriangleStrip };

}  // namespace engine
