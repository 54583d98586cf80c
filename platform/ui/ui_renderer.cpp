// Draws the frame's draw list (ui_draw_list.cpp), the regions that stood still copied from the
// region cache (ui_region_cache.h), in one upload of its vertices, a draw call per batch, with
// the material the batch asks for.
#include "platform/ui/ui_renderer.h"

#include <algorithm>

#include "platform/core/mat4.h"
#include "platform/core/screen.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_pipeline.h"
#include "platform/ui/font.h"
#include "platform/ui/ui_draw_items.h"
#include "platform/ui/ui_region_cache.h"

namespace engine::UiRenderer {
namespace {
int g_drawCalls = 0;
int g_regionsCopied = 0;
constexpr int kAtlasTrimFrames = 300;

// The plain-colour shader: what the unlit one gives for a white texture and colour, without
// reading the texture.
const char* const kSolidVertex = R"(#version 300 es
in vec3 a_Position;
in vec4 a_Color;
uniform mat4 _MVP;
out vec4 v_Color;
void main() {
  v_Color = a_Color;
  gl_Position = _MVP * vec4(a_Position, 1.0);
}
)";
const char* const kSolidFragment = R"(#version 300 es
precision highp float;
in vec4 v_Color;
out vec4 fragColor;
void main() {
  fragColor = v_Color;
}
)";

// The copy shader: a region cache's pixels, as they are.
const char* const kCopyVertex = R"(#version 300 es
in vec3 a_Position;
in vec2 a_UV;
uniform mat4 _MVP;
out vec2 v_UV;
void main() {
  v_UV = a_UV;
  gl_Position = _MVP * vec4(a_Position, 1.0);
}
)";
const char* const kCopyFragment = R"(#version 300 es
precision highp float;
in vec2 v_UV;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() {
  fragColor = texture(_MainTex, v_UV);
}
)";

// The interface's own materials. Never destroyed: their programs must not be deleted after the
// GL context is gone at exit.
Material& MakeMaterial(Material* m, const char* name, BlendMode blend) {
  m->SetName(name);
  m->SetColor("_Color", ColorF::White());
  m->SetBlendMode(blend);
  return *m;
}
Material& UiMaterial() {
  static Material& m = MakeMaterial(new Material(), "UI", BlendMode::Alpha);
  return m;
}
Material& OpaqueMaterial(bool plainColor) {
  static Material& unlit = MakeMaterial(new Material(), "UI opaque", BlendMode::None);
  static Material& plain =
      MakeMaterial(new Material(kSolidVertex, kSolidFragment), "UI plain", BlendMode::None);
  return plainColor ? plain : unlit;
}

Material& CopyMaterial() {
  static Material& m =
      MakeMaterial(new Material(kCopyVertex, kCopyFragment), "UI copy", BlendMode::None);
  return m;
}

Material& MaterialOf(const Batch& b) {
  if (b.material) return *b.material;
  if (b.opaque && b.texture.target()) return CopyMaterial();
  return b.opaque ? OpaqueMaterial(b.plainColor) : UiMaterial();
}

// Never destroyed, like the materials: its target must not outlive the GL context.
RegionCache& Regions() {
  static auto* cache = new RegionCache;
  return *cache;
}

// Draws the list onto the active target, in one upload of its vertices for all its batches.
void Submit(const DrawList& list) {
  if (list.batches.empty()) return;
  const Mat4 mvp = Mat4::Ortho(0, static_cast<float>(std::max(Screen::width, 1)), 0,
                               static_cast<float>(std::max(Screen::height, 1)), -10000, 10000);
  Graphics::BeginFlatDrawing();
  std::vector<VertexStream::IndexRange> ranges;
  ranges.reserve(list.batches.size());
  for (const Batch& b : list.batches) ranges.push_back({b.firstIndex, b.indexCount});
  VertexStream::DrawRanges(Primitive::Triangles, list.vertices, list.indices, ranges,
                           [&](size_t i) {
                             const Batch& b = list.batches[i];
                             Material& m = MaterialOf(b);
                             if (!b.plainColor) m.SetTexture("_MainTex", b.texture);
                             if (!m.Use(mvp)) return false;
                             Graphics::SetClip(b.clipped ? &b.clip : nullptr);
                             ++g_drawCalls;
                             return true;
                           });
  Graphics::SetClip(nullptr);
  Material::ClearActivePass();
}
}  // namespace

void EnsureInstalled() {
  static const int id = RenderPipeline::AddOverlay([] { Draw(); }, 100);
  (void)id;
}

void Draw() {
  g_drawCalls = 0;
  g_regionsCopied = 0;
  if (!Graphics::HasContext()) return;
  // Glyph atlases of text no longer drawn go every 300 frames, before this frame's quads
  // point into them.
  static int frames = 0;
  if (++frames % kAtlasTrimFrames == 0)
    if (const auto font = Font::Default()) font->DropUnusedAtlases();
  DrawList list;
  std::vector<Item> items = CollectItems(list);
  Regions().Serve(items, list);
  g_regionsCopied = Regions().served();
  AddBatches(items, list);
  for (const TextureRef& t : list.hiddenTextures) t.Resolve();
  for (const Material* m : list.hiddenMaterials)
    for (const TextureRef& t : m->textures()) t.Resolve();
  Submit(list);
  Regions().AfterDraw(Submit);
}

int lastDrawCalls() {
  return g_drawCalls;
}

int lastRegionsCopied() {
  return g_regionsCopied;
}

void ForgetCopiedRegions() {
  Regions().Clear();
}

}  // namespace engine::UiRenderer
