// The user-interface renderer: draws every enabled canvas over the world cameras, as an overlay
// of the render pipeline. Canvases draw by increasing sortingOrder; inside one, tree order
// (parents under children, later siblings over earlier ones). Inactive objects and disabled
// graphics are skipped, canvas-group alphas multiply into the colours, and masks (scroll
// viewports, RectMask) clip by scissor rectangles.
//
// Batching: the quads of a frame go into one vertex list; consecutive quads that share a
// texture, a material and a clip rectangle form one draw call.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/gpu_texture.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/vertex_stream.h"

namespace engine {

class Material;

namespace UiRenderer {

struct Batch {
  TextureRef texture;
  Material* material = nullptr;  // nullptr: the user interface's own unlit material
  bool clipped = false;
  RectInt clip;  // screen pixels, when clipped
  uint32_t firstIndex = 0, indexCount = 0;
};

struct DrawList {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<Batch> batches;
};

// Registers the overlay with the render pipeline (once; canvases call it when enabled).
void EnsureInstalled();
// What a frame would draw, without touching the GPU.
DrawList Build();
// Draws the canvases now onto the active target (the overlay calls it).
void Draw();
// Draw calls of the last Draw().
int lastDrawCalls();

}  // namespace UiRenderer
}  // namespace engine
