// SpriteImage: a region of a texture shown as an image, with a pivot and a world scale
// (pixels per unit). SpriteRenderer draws one in the world as a quad on the object's xy plane.
#pragma once

#include <memory>

#include "platform/core/color.h"
#include "platform/core/pixel_texture.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/vec4.h"

namespace engine {

struct SpriteImage {
  std::shared_ptr<PixelTexture> texture;
  RectInt rect;            // pixels of the texture; empty means the whole texture
  Vec2 pivot{0.5f, 0.5f};  // 0..1 over the rect; the object's origin sits there
  float pixelsPerUnit = 100;
  std::string name;
  // Edges of the art that keep their size when a UI image stretches it (left, bottom, right,
  // top, in pixels of the region): a nine-slice, so a large dialog card can be a small image.
  // All zero: the whole region stretches.
  Vec4 border;

  // The rect, or the whole texture when the rect is empty.
  RectInt region() const;
  // Texture coordinates of the region's corners (v = 0 at the bottom row).
  Vec2 uvMin() const;
  Vec2 uvMax() const;
  // Size in world units.
  Vec2 worldSize() const;

  static std::shared_ptr<SpriteImage> FromTexture(std::shared_ptr<PixelTexture> texture,
                                                  float pixelsPerUnit = 100);
};

class SpriteRenderer : public Cloneable<SpriteRenderer, Renderer> {
public:
  std::shared_ptr<SpriteImage> sprite;
  ColorF color = ColorF::White();

  Bounds bounds() const override;
  void Render(const RenderContext& context) override;
  void Reflect(FieldVisitor& v) override;
};

}  // namespace engine
