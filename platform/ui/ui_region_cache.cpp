#include "platform/ui/ui_region_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "platform/core/pixel_texture.h"
#include "platform/core/screen.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/material.h"

namespace engine::UiRenderer {
namespace {
// A region is worth a copy when it covers at least this share of the screen.
constexpr int kMinScreenShare = 32;
// Frames without a region in the target before the target is let go.
constexpr int kIdleFramesKept = 60;
// An edge this close to a row or column of pixel centres may or may not cover them,
// depending on the rasteriser's rounding: such a rectangle is not copied.
constexpr float kEdgeMargin = 0.01f;

bool ClearOfPixelCentres(float edge) {
  const float offset = edge - 0.5f;
  return std::abs(offset - std::round(offset)) >= kEdgeMargin;
}

// The pixels whose centres lie inside the area, as whole-pixel bounds.
Area PixelsOf(const Area& a) {
  return {std::ceil(a.x0 - 0.5f), std::ceil(a.y0 - 0.5f), std::ceil(a.x1 - 0.5f),
          std::ceil(a.y1 - 0.5f)};
}

void Put(std::vector<uint32_t>& key, float v) {
  // The float's bits (memcpy: the browser build's standard library has no std::bit_cast).
  uint32_t bits = 0;
  static_assert(sizeof bits == sizeof v);
  std::memcpy(&bits, &v, sizeof bits);
  key.push_back(bits);
}
void Put(std::vector<uint32_t>& key, uint64_t v) {
  key.push_back(static_cast<uint32_t>(v));
  key.push_back(static_cast<uint32_t>(v >> 32));
}
void Put(std::vector<uint32_t>& key, const void* p) {
  Put(key, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p)));
}

// A texture's identity and the state of its pixels; false for a render target, whose pixels
// change without a trace.
bool PutTexture(std::vector<uint32_t>& key, const TextureRef& t) {
  if (t.target()) return false;
  const PixelTexture* p = t.pixels();
  Put(key, static_cast<const void*>(p));
  if (p) {
    Put(key, p->version());
    key.push_back(static_cast<uint32_t>(p->filterMode()) << 8 |
                  static_cast<uint32_t>(p->wrapMode()));
  }
  return true;
}

// The size of the surface the interface draws on now.
void SurfaceSize(int& width, int& height) {
  width = Graphics::activeWidth();
  height = Graphics::activeHeight();
}
}  // namespace

bool RegionCache::Describe(const std::vector<Item>& items, Region& region) const {
  std::vector<uint32_t>& key = region.key;
  int width = 0, height = 0;
  SurfaceSize(width, height);
  key = {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
  for (float v : {region.area.x0, region.area.y0, region.area.x1, region.area.y1}) Put(key, v);
  auto describe = [&](const Item& item) {
    const UiQuad& q = item.quad;
    for (const Vec3& c : q.corners)
      for (float v : {c.x, c.y, c.z}) Put(key, v);
    for (const Vec2& uv : q.uv)
      for (float v : {uv.x, uv.y}) Put(key, v);
    for (float v : {q.color.r, q.color.g, q.color.b, q.color.a}) Put(key, v);
    key.push_back(q.alphaTexture);
    if (!PutTexture(key, q.texture)) return false;
    Put(key, static_cast<const void*>(q.material));
    if (q.material) {
      if (q.material->HasProperty("_Time")) return false;
      Put(key, q.material->version());
      for (const TextureRef& t : q.material->textures())
        if (!PutTexture(key, t)) return false;
    }
    const RectInt& r = item.clip.rect;
    for (int v : {int(item.clip.on), r.x, r.y, r.width, r.height})
      key.push_back(static_cast<uint32_t>(v));
    return true;
  };
  if (!describe(items[region.first])) return false;
  for (size_t i : region.inside)
    if (!describe(items[i])) return false;
  return true;
}

std::vector<RegionCache::Region> RegionCache::FindRegions(const std::vector<Item>& items) const {
  std::vector<Region> regions;
  const float minArea = float(Screen::width) * float(Screen::height) / kMinScreenShare;
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& cover = items[i];
    const Area& a = cover.reach;
    if (!IsOpaque(cover.quad) || !AxisAligned(cover.quad) ||
        (a.x1 - a.x0) * (a.y1 - a.y0) < minArea)
      continue;
    if (!ClearOfPixelCentres(a.x0) || !ClearOfPixelCentres(a.x1) || !ClearOfPixelCentres(a.y0) ||
        !ClearOfPixelCentres(a.y1))
      continue;
    if (std::any_of(regions.begin(), regions.end(),
                    [&](const Region& r) { return r.area.Overlaps(a); }))
      continue;
    Region region{a, i, {}, {}};
    bool whole = true;
    for (size_t j = i + 1; j < items.size() && whole; ++j) {
      if (!items[j].reach.Overlaps(a)) continue;
      whole = a.Contains(items[j].reach);
      region.inside.push_back(j);
    }
    if (whole && Describe(items, region)) regions.push_back(std::move(region));
  }
  return regions;
}

void RegionCache::Serve(std::vector<Item>& items, DrawList& hidden) {
  served_.clear();
  toKeep_.clear();
  std::vector<Region> regions = FindRegions(items);
  int width = 0, height = 0;
  SurfaceSize(width, height);
  if (target_ && (target_->width() != width || target_->height() != height)) Clear();
  // Regions in the target already are copied; those that stood still for a frame are drawn
  // once more and kept; the others draw as usual and are remembered.
  std::vector<Kept> kept;
  std::vector<bool> replaced(items.size(), false);
  for (const Region& r : regions) {
    auto was =
        std::find_if(kept_.begin(), kept_.end(), [&](const Kept& k) { return k.key == r.key; });
    const bool inTarget = was != kept_.end() && was->inTarget;
    if (was != kept_.end() && !inTarget) toKeep_.push_back(kept.size());
    kept.push_back({r.key, r.area, inTarget});
    if (!inTarget) continue;
    const Area p = PixelsOf(r.area);
    served_.push_back({int(p.x0), int(p.y0), int(p.x1 - p.x0), int(p.y1 - p.y0)});
    replaced[r.first] = true;
    for (size_t i : r.inside) replaced[i] = true;
  }
  kept_ = std::move(kept);
  idleFrames_ = served_.empty() && toKeep_.empty() ? idleFrames_ + 1 : 0;
  if (idleFrames_ > kIdleFramesKept) Clear();
  if (served_.empty()) return;
  size_t out = 0;
  for (size_t i = 0; i < items.size(); ++i)
    if (replaced[i])
      AddHidden(items[i].quad, hidden);
    else
      items[out++] = items[i];
  items.resize(out);
}

void RegionCache::AfterDraw(const std::function<void(const DrawList&)>& draw) {
  // What the list drew under a served region is covered by its copy, as the region's opaque
  // rectangle covered it; nothing drawn after the rectangle reaches into it but its own quads.
  if (!served_.empty()) {
    DrawList copies;
    Batch b;
    b.texture = TextureRef(target_.get());
    b.opaque = true;
    copies.batches.push_back(b);
    const float w = float(target_->width()), h = float(target_->height());
    for (const RectInt& r : served_) {
      const float x0 = float(r.x), y0 = float(r.y), x1 = float(r.x + r.width),
                  y1 = float(r.y + r.height);
      const auto base = static_cast<uint32_t>(copies.vertices.size());
      copies.vertices.push_back({{x0, y0, 0}, {x0 / w, y0 / h}, ColorF::White()});
      copies.vertices.push_back({{x0, y1, 0}, {x0 / w, y1 / h}, ColorF::White()});
      copies.vertices.push_back({{x1, y1, 0}, {x1 / w, y1 / h}, ColorF::White()});
      copies.vertices.push_back({{x1, y0, 0}, {x1 / w, y0 / h}, ColorF::White()});
      for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) copies.indices.push_back(base + i);
      copies.batches.back().indexCount += 6;
    }
    draw(copies);
  }
  if (toKeep_.empty()) return;
  if (!target_) {
    int width = 0, height = 0;
    SurfaceSize(width, height);
    target_ = std::make_unique<RenderTarget>(width, height, "interface regions");
    target_->SetFilterMode(FilterMode::Point);
  }
  for (size_t k : toKeep_) {
    Kept& kept = kept_[k];
    const Area p = PixelsOf(kept.area);
    const RectInt r{int(p.x0), int(p.y0), int(p.x1 - p.x0), int(p.y1 - p.y0)};
    kept.inTarget = Graphics::CopyRect(RenderTarget::active(), target_.get(), r);
  }
}

void RegionCache::Clear() {
  target_.reset();
  kept_.clear();
  served_.clear();
  toKeep_.clear();
  idleFrames_ = 0;
}

}  // namespace engine::UiRenderer
