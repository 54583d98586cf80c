// The frame's draw list: every canvas's quads in drawing order (ui_renderer.h), then those no
// pixel of which would show dropped, then batched. A quad draws nothing when it lies outside
// the screen or its clip, or when a later opaque rectangle covers it: an untextured quad of
// the interface's own shader with alpha 1 overwrites whatever was under it, so what it covers
// need not be drawn at all (a toolbar's bar hides what lies under it).
#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/core/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/ui_draw_items.h"

namespace engine::UiRenderer {
namespace {

RectInt Intersect(const RectInt& a, const RectInt& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.width, b.x + b.width);
  const int y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The pixels a quad may touch: its corners' bounding box within the screen and its clip.
Area Reach(const Item& item, const Area& screen) {
  const auto& c = item.quad.corners;
  Area a{c[0].x, c[0].y, c[0].x, c[0].y};
  for (int i = 1; i < 4; ++i) {
    a.x0 = std::min(a.x0, c[i].x), a.x1 = std::max(a.x1, c[i].x);
    a.y0 = std::min(a.y0, c[i].y), a.y1 = std::max(a.y1, c[i].y);
  }
  a = a.Intersect(screen);
  if (item.clip.on) {
    const RectInt& r = item.clip.rect;
    a = a.Intersect({float(r.x), float(r.y), float(r.x + r.width), float(r.y + r.height)});
  }
  return a;
}

// Drops, in place, the quads that would change no pixel: outside the screen or their clip, of
// no area, or entirely under a later opaque rectangle. Their textures and materials go to the
// list's hidden ones.
void DropHidden(std::vector<Item>& items, DrawList& list) {
  const Area screen{0, 0, float(std::max(Screen::width, 1)), float(std::max(Screen::height, 1))};
  // The opaque rectangles met so far walking back from the last quad; a few are enough for
  // the bars and panels of a screen, and keep the walk linear.
  constexpr size_t kMaxCovers = 8;
  std::vector<Area> covers;
  std::vector<bool> keep(items.size(), false);
  for (size_t i = items.size(); i-- > 0;) {
    Item& item = items[i];
    item.reach = Reach(item, screen);
    const Area& reach = item.reach;
    if (reach.empty()) continue;
    if (std::any_of(covers.begin(), covers.end(), [&](const Area& c) { return c.Contains(reach); }))
      continue;
    keep[i] = true;
    if (IsOpaque(item.quad) && AxisAligned(item.quad) && covers.size() < kMaxCovers)
      covers.push_back(reach);
  }
  size_t out = 0;
  for (size_t i = 0; i < items.size(); ++i)
    if (keep[i])
      items[out++] = items[i];
    else
      AddHidden(items[i].quad, list);
  items.resize(out);
}

// Walks one root canvas's tree, parents under their children and later siblings over earlier
// ones, skipping inactive subtrees and those a canvas group fades out or a mask clips away.
void Collect(Canvas& canvas, std::vector<Item>& items, std::vector<UiQuad>& scratch) {
  const UiTree& tree = canvas.tree();
  const std::span<const UiNode> nodes = tree.nodes();
  // The alpha and clip of the subtrees the walk is inside, innermost last.
  struct Level {
    uint32_t end;
    float alpha;
    Clip clip;
  };
  std::vector<Level> levels{{static_cast<uint32_t>(nodes.size()), 1, {}}};
  for (uint32_t i = 0; i < nodes.size();) {
    while (levels.back().end <= i) levels.pop_back();
    const UiNode& n = nodes[i];
    SceneObject& o = *n.object;
    if (!o.activeInHierarchy()) {
      i = n.end;
      continue;
    }
    float alpha = levels.back().alpha;
    Clip clip = levels.back().clip;
    for (CanvasGroup* g : tree.groups(n))
      if (g->enabled()) alpha *= g->alpha();
    if (alpha <= 0) {  // nothing inside can show
      i = n.end;
      continue;
    }
    if (n.maskCandidate && n.rect && IsMasking(o)) {
      const Rect r = n.rect->worldRect();
      const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
      const RectInt own{x0, y0, static_cast<int>(std::ceil(r.x + r.width)) - x0,
                        static_cast<int>(std::ceil(r.y + r.height)) - y0};
      clip.rect = clip.on ? Intersect(clip.rect, own) : own;
      clip.on = true;
      if (clip.rect.width <= 0 || clip.rect.height <= 0) {
        i = n.end;
        continue;
      }
    }
    for (Graphic* g : tree.graphics(n)) {
      if (!g->isActiveAndEnabled()) continue;
      scratch.clear();
      g->CollectQuads(scratch, alpha);
      for (const UiQuad& q : scratch)
        if (q.color.a > 0) items.push_back({q, clip, {}});
    }
    if (n.end > i + 1) levels.push_back({n.end, alpha, clip});
    ++i;
  }
}

// How an item draws: its colour as it goes into the vertices, and its batch's switches.
struct Look {
  ColorF color;
  bool opaque = false, plainColor = false;
};

// An opaque quad whose every channel sits clearly between two of the screen's byte values
// (x * 255 away from a halfway point) draws the same byte with any shader: its colour goes in
// as that byte, and its batch may take the plain-colour shader. A batch holding one near a
// halfway point keeps the unlit shader, whose rounding there is the rasteriser's own.
constexpr float kClearOfHalfway = 0.02f;

Look LookOf(const UiQuad& q) {
  Look look{q.color};
  look.opaque = IsOpaque(q);
  if (!look.opaque) return look;
  ColorF bytes = q.color;
  for (float* v : {&bytes.r, &bytes.g, &bytes.b}) {
    const float scaled = std::clamp(*v, 0.f, 1.f) * 255;
    if (std::abs(scaled - std::floor(scaled) - 0.5f) < kClearOfHalfway) return look;
    *v = std::round(scaled) / 255;
  }
  look.color = bytes;
  look.plainColor = true;
  return look;
}

bool SameBatch(const Batch& b, const Item& item, const Look& look) {
  const UiQuad& q = item.quad;
  const Clip& clip = item.clip;
  if (b.texture != q.texture || b.material != q.material || b.clipped != clip.on ||
      b.opaque != look.opaque)
    return false;
  return !clip.on || (b.clip.x == clip.rect.x && b.clip.y == clip.rect.y &&
                      b.clip.width == clip.rect.width && b.clip.height == clip.rect.height);
}

void AddQuad(DrawList& list, const Item& item) {
  const UiQuad& q = item.quad;
  const Look look = LookOf(q);
  if (list.batches.empty() || !SameBatch(list.batches.back(), item, look)) {
    Batch b;
    b.texture = q.texture;
    b.material = q.material;
    b.opaque = look.opaque;
    b.plainColor = look.opaque;
    b.clipped = item.clip.on;
    b.clip = item.clip.rect;
    b.firstIndex = static_cast<uint32_t>(list.indices.size());
    list.batches.push_back(b);
  }
  list.batches.back().plainColor &= look.plainColor;
  const auto base = static_cast<uint32_t>(list.vertices.size());
  for (int i = 0; i < 4; ++i) list.vertices.push_back({q.corners[i], q.uv[i], look.color});
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list.indices.push_back(base + i);
  list.batches.back().indexCount += 6;
}
}  // namespace

bool IsOpaque(const UiQuad& q) {
  return q.texture.empty() && !q.material && q.color.a >= 1;
}

// Whether the quad's corners make a rectangle with sides along the screen's axes.
bool AxisAligned(const UiQuad& q) {
  const auto& c = q.corners;
  return (c[0].x == c[1].x && c[2].x == c[3].x && c[0].y == c[3].y && c[1].y == c[2].y) ||
         (c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x);
}

void AddHidden(const UiQuad& q, DrawList& list) {
  auto& textures = list.hiddenTextures;
  if (q.texture && std::find(textures.begin(), textures.end(), q.texture) == textures.end())
    textures.push_back(q.texture);
  auto& materials = list.hiddenMaterials;
  if (q.material && std::find(materials.begin(), materials.end(), q.material) == materials.end())
    materials.push_back(q.material);
}

std::vector<Item> CollectItems(DrawList& hidden) {
  RefreshUserInterface();
  std::vector<Item> items;
  std::vector<UiQuad> scratch;
  std::vector<Canvas*> canvases = Canvas::RootCanvases();
  // RootCanvases is frontmost first; draw the back first.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) Collect(**it, items, scratch);
  DropHidden(items, hidden);
  return items;
}

void AddBatches(const std::vector<Item>& items, DrawList& list) {
  list.vertices.reserve(list.vertices.size() + items.size() * 4);
  list.indices.reserve(list.indices.size() + items.size() * 6);
  for (const Item& item : items) AddQuad(list, item);
}

DrawList Build() {
  DrawList list;
  AddBatches(CollectItems(list), list);
  return list;
}

}  // namespace engine::UiRenderer
