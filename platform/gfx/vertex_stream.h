// The vertex layout of everything drawn from the CPU each frame (immediate mode, spans, lines,
// particles, sprites, blits) and one streaming buffer that draws it.
#pragma once

#include <cstdint>
#include <functional>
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

// A run of indices drawn as one call.
struct IndexRange {
  uint32_t first = 0, count = 0;
};

// Uploads vertices and indices once, then draws each range of the indices, after `prepare(i)`
// has made range i's program current (false skips range i). A list of batches costs one
// upload instead of one per batch, so the driver holds one copy of the list, not one a batch.
// Ranges outside the indices are skipped. Each drawn range is one draw call.
void DrawRanges(Primitive primitive, std::span<const Vertex> vertices,
                std::span<const uint32_t> indices, std::span<const IndexRange> ranges,
                const std::function<bool(size_t)>& prepare);

// Draw calls issued so far (tests and benchmarks check batching with it).
uint64_t drawCalls();

// Frees the buffers (context going away).
void Release();

}  // namespace VertexStream
}  // namespace engine
