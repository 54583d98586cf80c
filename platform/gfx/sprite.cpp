/*
 * Turns a texture region into a textured quad in the world. SpriteImage derives both texture
 * coordinates and size from region(), so they follow the same rect. SpriteRenderer places the quad
 * around the pivot with the same arithmetic in bounds() and Render(), so the box matches what is
 * drawn; a change to one needs the other.
 */
#include "platform/gfx/sprite.h"

#include "platform/core/scene_object.h"
#include "platform/gfx/vertex_stream.h"

namespace engine {

RectInt SpriteImage::region() const {
  if (rect.width > 0 && rect.height > 0) return rect;
  return {0, 0, texture ? texture->width() : 0, texture ? texture->height() : 0};
}

Vec2 SpriteImage::uvMin() const {
  RectInt r = region();
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return {0, 0};
  // In a texture 256 pixels wide, a rect with x 64 and width 64 gives u from 0.25 here to 0.5 in
  // uvMax.
  return {static_cast<float>(r.x) / texture->width(), static_cast<float>(r.y) / texture->height()};
}

Vec2 SpriteImage::uvMax() const {
  RectInt r = region();
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return {1, 1};
  return {static_cast<float>(r.x + r.width) / texture->width(),
          static_cast<float>(r.y + r.height) / texture->height()};
}

Vec2 SpriteImage::worldSize() const {
  RectInt r = region();
  float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  return {r.width / ppu, r.height / ppu};
}

std::shared_ptr<SpriteImage> SpriteImage::FromTexture(std::shared_ptr<PixelTexture> texture,
                                                      float pixelsPerUnit) {
  auto s = std::make_shared<SpriteImage>();
  // The name has to be read before the move below empties texture.
  s->name = texture ? texture->name() : std::string();
  s->texture = std::move(texture);
  s->pixelsPerUnit = pixelsPerUnit;
  return s;
}

Bounds SpriteRenderer::bounds() const {
  if (!sprite) return {object().position(), {}};
  Vec2 size = sprite->worldSize();
  // A 200 x 100 region at 100 pixels per unit is 2 x 1 units, so a centred pivot puts lo at (-1,
  // -0.5).
  Vec3 lo{-sprite->pivot.x * size.x, -sprite->pivot.y * size.y, 0};
  return Bounds::FromMinMax(lo, lo + Vec3{size.x, size.y, 0}).Transformed(object().localToWorld());
}

void SpriteRenderer::Render(const RenderContext& context) {
  if (!sprite || !sprite->texture) return;
  Vec2 size = sprite->worldSize();
  float x0 = -sprite->pivot.x * size.x, y0 = -sprite->pivot.y * size.y;
  float x1 = x0 + size.x, y1 = y0 + size.y;
  Vec2 a = sprite->uvMin(), b = sprite->uvMax();
  const Vertex quad[4] = {{{x0, y0, 0}, {a.x, a.y}, color},
                          {{x1, y0, 0}, {b.x, a.y}, color},
                          {{x1, y1, 0}, {b.x, b.y}, color},
                          {{x0, y1, 0}, {a.x, b.y}, color}};
  const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
  Material& m = drawMaterial();
  // The sprite's texture is the material's main texture for this draw only.
  TextureRef previous = m.GetTexture("_MainTex");
  m.SetTexture("_MainTex", sprite->texture.get());
  Mat4 world = object().localToWorld();
  if (m.Use(context.viewProjection * world, world))
    VertexStream::Draw(Primitive::Triangles, quad, indices);
  // The material may be shared or the default, so without this its other users would sample this
  // sprite's texture. It runs even when Use fails.
  m.SetTexture("_MainTex", previous);
}

void SpriteRenderer::Reflect(FieldVisitor& v) {
  Renderer::Reflect(v);
  v.Field("color", color);
}

}  // namespace engine
