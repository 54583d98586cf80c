// The user-interface renderer: draws every enabled canvas over the world cameras, as an overlay
// of the render pipeline. Canvases draw by increasing sortingOrder; inside one, tree order
// (parents under children, later siblings over earlier ones). Inactive objects and disabled
// graphics are skipped, canvas-group alphas multiply into the colours, and masks (scroll
// viewports, RectMask) clip by scissor rectangles.
//
// Batching: the quads of a frame go into one vertex list; consecutive quads that share a
// texture, a material, a clip rectangle and their opacity form one draw call.
// Regions that stand still from frame to frame (an opaque bar and what is drawn over it) are
// copied from the pixels of an earlier frame (ui_region_cache.h).
// Quads that would change no pixel are left out: those wholly outside the screen or their
// clip, and those wholly under a later opaque rectangle. Opaque quads (untextured, the
// interface's own shader, alpha 1) draw without blending, and most with a plain-colour shader
// that reads no texture: the same bytes either way, since the colour replaces what was there.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/gpu_texture.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/vertex_stream.h"

namespace engine {

class Material;
struct UiQuad;

namespace UiRenderer {

struct Batch {
  TextureRef texture;
  Material* material = nullptr;  // nullptr: the user interface's own unlit material
  bool opaque = false;           // IsOpaque quads, drawn without blending
  bool plainColor = false;       // ... with the plain-colour shader (no texture read)
  bool clipped = false;
  RectInt clip;  // screen pixels, when clipped
  uint32_t firstIndex = 0, indexCount = 0;
};

struct DrawList {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<Batch> batches;
  // What the quads left out would have drawn with: kept on the GPU as if drawn, so that art a
  // panel hides for a while is not let go and fetched again when it shows.
  std::vector<TextureRef> hiddenTextures;
  std::vector<Material*> hiddenMaterials;
};

// Whether the quad replaces every pixel it covers: untextured, the interface's own shader,
// alpha 1.
bool IsOpaque(const UiQuad& q);
// Registers the overlay with the render pipeline (once; canvases call it when enabled).
void EnsureInstalled();
// What a frame would draw, without touching the GPU (and without the region cache).
DrawList Build();
// Draws the canvases now onto the active target (the overlay calls it).
void Draw();
// Draw calls of the last Draw(), and how many regions it copied from the region cache.
int lastDrawCalls();
int lastRegionsCopied();
// Lets the region cache's pixels go (they are drawn again when needed).
void ForgetCopiedRegions();

}  // namespace UiRenderer
}  // namespace engine
