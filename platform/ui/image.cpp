// Image: a sprite drawn over its rectangle, stretched, fitted to its proportions, or as a
// nine-slice whose edges keep their size.
#include <algorithm>
#include <array>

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
  if (out.size() == first) return;
  if (sprite->border != Vec4{} && !coverAspect) return SliceQuad(out);
  if (coverAspect || !preserveAspect) return;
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

void Image::SliceQuad(std::vector<UiQuad>& out) const {
  const RectInt region = sprite->region();
  const Rect local = rectTransform()->rect();
  if (region.width <= 0 || region.height <= 0 || local.width <= 0 || local.height <= 0) return;
  const Vec4 border = sprite->border;
  // Borders that do not fit the art (a missing file's stand-in) leave it stretched whole.
  if (border.x + border.z >= region.width || border.y + border.w >= region.height) return;
  // The borders shrink together when the rectangle is narrower than both of them.
  const float sx = std::min(1.f, local.width / std::max(1e-3f, border.x + border.z));
  const float sy = std::min(1.f, local.height / std::max(1e-3f, border.y + border.w));
  // Cut lines across the quad (fractions of its sides) and across the sprite's uv.
  const std::array<float, 4> fx = {0, border.x * sx / local.width, 1 - border.z * sx / local.width,
                                   1};
  const std::array<float, 4> fy = {0, border.y * sy / local.height,
                                   1 - border.w * sy / local.height, 1};
  const std::array<float, 4> ux = {0, border.x / region.width, 1 - border.z / region.width, 1};
  const std::array<float, 4> uy = {0, border.y / region.height, 1 - border.w / region.height, 1};
  const UiQuad whole = out.back();
  out.pop_back();
  const Vec3 origin = whole.corners[0];
  const Vec3 right = whole.corners[3] - whole.corners[0], up = whole.corners[1] - whole.corners[0];
  const Vec2 uv0 = whole.uv[0], uvSize = whole.uv[2] - whole.uv[0];
  auto at = [&](int i, int j) { return origin + right * fx[i] + up * fy[j]; };
  auto uvAt = [&](int i, int j) {
    return Vec2{uv0.x + uvSize.x * ux[i], uv0.y + uvSize.y * uy[j]};
  };
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (fx[i + 1] <= fx[i] || fy[j + 1] <= fy[j]) continue;
      UiQuad q = whole;
      q.corners = {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)};
      q.uv = {uvAt(i, j), uvAt(i, j + 1), uvAt(i + 1, j + 1), uvAt(i + 1, j)};
      out.push_back(q);
    }
}

void Image::Reflect(FieldVisitor& v) {
  Graphic::Reflect(v);
  v.Field("preserveAspect", preserveAspect);
  v.Field("coverAspect", coverAspect);
}

}  // namespace engine
