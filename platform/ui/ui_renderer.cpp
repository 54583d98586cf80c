/*
 * Flattens the canvas trees into one vertex and index list cut into batches, then submits it in a
 * single pass. Build() walks each root canvas depth first, passing alpha and clip down by value,
 * and AddQuad() extends the last batch or opens a new one. Draw() consumes that list in the same
 * call, because its batches hold raw material pointers and refer to glyph atlases.
 */
#include "platform/ui/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/mat4.h"
#include "platform/core/scene_object.h"
#include "platform/core/screen.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_pipeline.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/font.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_mask.h"

namespace engine::UiRenderer {
namespace {
// Reset at the start of Draw(), even when there is no context, then raised for each batch whose
// material could be used.
int g_drawCalls = 0;
constexpr int kAtlasTrimFrames = 300;

struct Clip {
  bool on = false;
  RectInt rect;
};

RectInt Intersect(const RectInt& a, const RectInt& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.width, b.x + b.width);
  const int y1 = std::min(a.y + a.height, b.y + b.height);
  // Disjoint rectangles come out with a width or height of 0, never negative, which Walk() takes
  // as nothing visible.
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool SameBatch(const Batch& b, const UiQuad& q, const Clip& clip) {
  if (b.texture != q.texture || b.material != q.material || b.clipped != clip.on) return false;
  // Clip rectangles matter only when clipping is on.
  return !clip.on || (b.clip.x == clip.rect.x && b.clip.y == clip.rect.y &&
                      b.clip.width == clip.rect.width && b.clip.height == clip.rect.height);
}

void AddQuad(DrawList& list, const UiQuad& q, const Clip& clip) {
  // Only the last batch may grow, since joining an earlier one would change the paint order:
  // textures A, A, B, A make three batches.
  if (list.batches.empty() || !SameBatch(list.batches.back(), q, clip)) {
    Batch b;
    b.texture = q.texture;
    b.material = q.material;
    b.clipped = clip.on;
    b.clip = clip.rect;
    b.firstIndex = static_cast<uint32_t>(list.indices.size());
    list.batches.push_back(b);
  }
  const auto base = static_cast<uint32_t>(list.vertices.size());
  for (int i = 0; i < 4; ++i) list.vertices.push_back({q.corners[i], q.uv[i], q.color});
  // Two triangles share the diagonal from corner 0 to corner 2; with base 8 the indices are 8, 9,
  // 10 and 8, 10, 11.
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list.indices.push_back(base + i);
  list.batches.back().indexCount += 6;
}

// Since alpha and clip are copies, what an object changes reaches its own graphics and its
// children but not its siblings.
void Walk(SceneObject& o, float alpha, Clip clip, DrawList& list, std::vector<UiQuad>& scratch) {
  if (!o.activeInHierarchy()) return;
  for (CanvasGroup* g : o.GetComponents<CanvasGroup>())
    if (g->enabled()) alpha *= g->alpha();
  if (alpha <= 0) return;  // nothing inside can show
  if (IsMasking(o))
    if (auto* rt = o.GetComponent<RectTransform>()) {
      const Rect r = rt->worldRect();
      // Rounds outward so partly covered edge pixels stay visible: x 10.4 and width 20.2 give 10
      // to 31, a width of 21.
      const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
      const RectInt own{x0, y0, static_cast<int>(std::ceil(r.x + r.width)) - x0,
                        static_cast<int>(std::ceil(r.y + r.height)) - y0};
      // Nested masks can only narrow the area.
      clip.rect = clip.on ? Intersect(clip.rect, own) : own;
      clip.on = true;
      if (clip.rect.width <= 0 || clip.rect.height <= 0) return;
    }
  for (Graphic* g : o.GetComponents<Graphic>()) {
    if (!g->isActiveAndEnabled()) continue;
    // The buffer is shared by the whole walk, so it must be emptied before each graphic; its quads
    // are copied out before any child reuses it.
    scratch.clear();
    g->CollectQuads(scratch, alpha);
    for (const UiQuad& q : scratch)
      if (q.color.a > 0) AddQuad(list, q, clip);
  }
  for (size_t i = 0; i < o.childCount(); ++i) Walk(*o.child(i), alpha, clip, list, scratch);
}

// Never destroyed: its program must not be deleted after the GL context is gone at exit.
Material& UiMaterial() {
  static Material* m = [] {
    auto* mat = new Material();
    mat->SetName("UI");
    mat->SetColor("_Color", ColorF::White());
    mat->SetBlendMode(BlendMode::Alpha);
    return mat;
  }();
  return *m;
}
}  // namespace

void EnsureInstalled() {
  static const int id = RenderPipeline::AddOverlay([] { Draw(); }, 100);
  (void)id;
}

DrawList Build() {
  // Must come before the walk, which reads the rectangles and canvases as they stand.
  RefreshUserInterface();
  DrawList list;
  std::vector<UiQuad> scratch;
  std::vector<Canvas*> canvases = Canvas::RootCanvases();
  // RootCanvases is frontmost first; draw the back first.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
    Walk((*it)->object(), 1, {}, list, scratch);
  return list;
}

void Draw() {
  g_drawCalls = 0;
  if (!Graphics::HasContext()) return;
  // Glyph atlases of text no longer drawn go every 300 frames, before this frame's quads
  // point into them.
  static int frames = 0;
  if (++frames % kAtlasTrimFrames == 0)
    if (const auto font = Font::Default()) font->DropUnusedAtlases();
  const DrawList list = Build();
  if (list.batches.empty()) return;
  // At least 1 in each direction, so a zero-sized screen does not give a degenerate projection.
  const Mat4 mvp = Mat4::Ortho(0, static_cast<float>(std::max(Screen::width, 1)), 0,
                               static_cast<float>(std::max(Screen::height, 1)), -10000, 10000);
  Graphics::BeginFlatDrawing();
  std::vector<VertexStream::IndexRange> ranges;
  ranges.reserve(list.batches.size());
  for (const Batch& b : list.batches) ranges.push_back({b.firstIndex, b.indexCount});
  // One upload of the frame's vertices for all its batches.
  VertexStream::DrawRanges(Primitive::Triangles, list.vertices, list.indices, ranges,
                           [&](size_t i) {
                             const Batch& b = list.batches[i];
                             Material& m = b.material ? *b.material : UiMaterial();
                             // Set for every batch, because batches with different textures can
                             // share one material.
                             m.SetTexture("_MainTex", b.texture);
                             if (!m.Use(mvp)) return false;
                             Graphics::SetClip(b.clipped ? &b.clip : nullptr);
                             ++g_drawCalls;
                             return true;
                           });
  // Lifts the last batch's clip so it does not cut later drawing.
  Graphics::SetClip(nullptr);
  Material::ClearActivePass();
}

int lastDrawCalls() {
  return g_drawCalls;
}

}  // namespace engine::UiRenderer
