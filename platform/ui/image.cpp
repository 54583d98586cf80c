#include <algorithm>

#include "platform/gfx/sprite.h"
#include "platform/ui/graphic.h"

namespace engine {

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !sprite || !sprite->texture) return;
  const RectInt r = sprite->region();
  rt->SetSizeDelta({static_cast<float>(r.width), static_cast<float>(r.height)});
}

void Image::CollectQuads(std::vector<UiQuad>& out, float alpha) const {
  if (!sprite || !sprite->texture) {
    AddRectQuad(out, alpha, {}, {0, 0, 1, 1});
    return;
  }
  const Vec2 a = sprite->uvMin(), b = sprite->uvMax();
  Rect uv{a.x, a.y, b.x - a.x, b.y - a.y};
  if (coverAspect) uv = CoverCrop(uv);
  const size_t first = out.size();
  AddRectQuad(out, alpha, TextureRef(sprite->texture.get()), uv);
  if (coverAspect || !preserveAspect || out.size() == first) return;
  // Shrink the quad around its centre to the sprite's proportions.
  const RectInt region = sprite->region();
  if (region.width <= 0 || region.height <= 0) return;
  UiQuad& q = out.back();
  const Vec3 c = (q.corners[0] + q.corners[2]) * 0.5f;
  const Vec3 right = (q.corners[3] - q.corners[0]), up = (q.corners[1] - q.corners[0]);
  const float w = right.Length(), h = up.Length();
  if (w <= 0 || h <= 0) return;
  const float aspect = static_cast<float>(region.width) / region.height;
  const float sx = std::min(1.f, h * aspect / w), sy = std::min(1.f, w / aspect / h);
  const Vec3 hr = right * (0.5f * sx), hu = up * (0.5f * sy);
  q.corners = {c - hr - hu, c - hr + hu, c + hr + hu, c + hr - hu};
}

Rect Image::CoverCrop(Rect uv) const {
  const RectTransform* rt = rectTransform();
  const RectInt region = sprite->region();
  if (!rt || region.width <= 0 || region.height <= 0) return uv;
  const Vec2 size = rt->size();
  if (size.x <= 0 || size.y <= 0) return uv;
  // Ratio of the rectangle's proportions to the sprite's: above 1 the rectangle is wider, so
  // the sprite's full width shows and its height is cropped; below 1 the other way round.
  const float ratio = (size.x / size.y) / (static_cast<float>(region.width) / region.height);
  const float keepX = std::min(1.f, ratio), keepY = std::min(1.f, 1 / ratio);
  return {uv.x + uv.width * (1 - keepX) * 0.5f, uv.y + uv.height * (1 - keepY) * 0.5f,
          uv.width * keepX, uv.height * keepY};
}

void Image::Reflect(FieldVisitor& v) {
  Graphic::Reflect(v);
  v.Field("preserveAspect", preserveAspect);
  v.Field("coverAspect", coverAspect);
}

}  // namespace engine
