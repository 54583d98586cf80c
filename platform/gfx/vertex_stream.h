// The vertex layout of everything drawn from the CPU each frame (immediate mode, spans, lines,
// particles, sprites, blits) and one streaming buffer that draws it.
#pragma once

#include <cstdint>
#include <span>

#include "platform/core/color.h"
#include "platform/core/vec.h"
#include "platform/gfx/gpu_types.h"

namespace engine {

struct Vertex {
  Vec3 position;
  Vec2 uv;
  ColorF color{1, 1, 1, 1};
};

namespace VertexStream {

// Draws vertices with the program that is in use, assembled as the primitive says. With
// indices, they index into vertices. Nothing is drawn for an empty list. Each call is one draw
// call.
void Draw(Primitive primitive, std::span<const Vertex> vertices,
          std::span<const uint32_t> indices = {});

// Draw calls issued so far (tests and benchmarks check batching with it).
uint64_t drawCalls();

// Frees the buffers (context going away).
void Release();

}  // namespace VertexStream
}  // namespace engine
