/*
 * Turns a rectangle into one tinted quad in world space and tests pointer hits against that same
 * rectangle. Derived graphics pass their texture and coordinates to AddRectQuad, which multiplies
 * in stateTint and the group alpha through FinalColor.
 */
#include "platform/ui/graphic.h"

#include "platform/core/scene_object.h"
#include "platform/ui/canvas_group.h"

namespace engine {

bool Graphic::Raycast(Vec2 screen) const {
  const RectTransform* rt = rectTransform();
  return rt && RectangleContainsScreenPoint(*rt, screen);
}

ColorF Graphic::FinalColor(float alpha) const {
  return {color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b,
          color.a * stateTint.a * alpha};
}

void Graphic::AddRectQuad(std::vector<UiQuad>& out, float alpha, TextureRef texture,
                          Rect uv) const {
  const RectTransform* rt = rectTransform();
  // Nothing is appended without a RectTransform, so Image::CollectQuads compares sizes before it
  // touches out.back().
  if (!rt) return;
  UiQuad q;
  q.corners = rt->GetWorldCorners();
  q.uv = {Vec2{uv.x, uv.y}, Vec2{uv.x, uv.y + uv.height}, Vec2{uv.x + uv.width, uv.y + uv.height},
          Vec2{uv.x + uv.width, uv.y}};
  q.color = FinalColor(alpha);
  q.texture = texture;
  q.material = material.get();
  out.push_back(q);
}

void Graphic::Reflect(FieldVisitor& v) {
  v.Field("color", color);
  v.Field("raycastTarget", raycastTarget);
}

void RawImage::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || texture.empty()) return;
  // Only the shown part counts: a 512 x 256 texture with uvRect width 0.5 and height 1 gives 256 x
  // 256.
  rt->SetSizeDelta({texture.width() * uvRect.width, texture.height() * uvRect.height});
}

void RawImage::CollectQuads(std::vector<UiQuad>& out, float alpha) const {
  AddRectQuad(out, alpha, texture, uvRect);
}

void RawImage::Reflect(FieldVisitor& v) {
  Graphic::Reflect(v);
}

}  // namespace engine
