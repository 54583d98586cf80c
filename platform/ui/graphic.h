// Graphics of the user interface: the elements the renderer draws and the ray cast hits.
//   Graphic  - base: colour (with alpha), a tint that controls and animators set on top of it,
//              an optional material, and whether the pointer can hit it (raycastTarget).
//   Image    - a sprite (a region of a texture), or a plain colour when it has none.
//   RawImage - any texture, a render target for example, with a rectangle of texture
//              coordinates to show.
// Each graphic describes itself as quads in world space (UiQuad); the renderer batches them.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/gfx/gpu_texture.h"
#include "platform/ui/rect_transform.h"

namespace engine {

class Material;
struct SpriteImage;

// One textured, coloured quad: corners lower-left, upper-left, upper-right, lower-right.
struct UiQuad {
  std::array<Vec3, 4> corners;
  std::array<Vec2, 4> uv;
  ColorF color;
  TextureRef texture;  // empty: white
  Material* material = nullptr;
  bool alphaTexture = false;  // the texture holds coverage only (glyphs)
};

class Graphic : public Component {
public:
  ColorF color = ColorF::White();
  bool raycastTarget = true;
  std::shared_ptr<Material> material;  // nullptr: the user interface's own shader
  // Multiplies color; owned by control transitions and animators so that they never overwrite
  // a colour the game set.
  ColorF stateTint = ColorF::White();

  RectTransform* rectTransform() const { return object().GetComponent<RectTransform>(); }
  // Whether the screen point hits this graphic (inside its rectangle).
  virtual bool Raycast(Vec2 screen) const;
  // The quads to draw, with alpha the canvas groups' product.
  virtual void CollectQuads(std::vector<UiQuad>& out, float alpha) const = 0;

  void Reflect(FieldVisitor& v) override;

protected:
  ColorF FinalColor(float alpha) const;
  // The rectangle as one quad with the given texture coordinates.
  void AddRectQuad(std::vector<UiQuad>& out, float alpha, TextureRef texture, Rect uv) const;
};

class Image : public Cloneable<Image, Graphic> {
public:
  // The sprite shown; nullptr shows a plain rectangle of the colour.
  std::shared_ptr<SpriteImage> sprite;
  bool preserveAspect = false;  // fit the sprite inside the rectangle, keeping its proportions
  // Fill the whole rectangle keeping the sprite's proportions: what overflows is cropped
  // evenly from both sides (backgrounds on screens of any shape). Wins over preserveAspect.
  bool coverAspect = false;

  // Resizes the rectangle to the sprite's size in pixels (nothing without a sprite).
  void SetNativeSize();

  void CollectQuads(std::vector<UiQuad>& out, float alpha) const override;
  void Reflect(FieldVisitor& v) override;

private:
  Rect CoverCrop(Rect uv) const;  // the part of the sprite's uv rectangle a cover shows
  // The sprite's nine-slice in place of the one stretched quad at out.back().
  void SliceQuad(std::vector<UiQuad>& out) const;
};

class RawImage : public Cloneable<RawImage, Graphic> {
public:
  TextureRef texture;       // empty: white
  Rect uvRect{0, 0, 1, 1};  // the part of the texture shown, in texture coordinates

  void SetNativeSize();
  void CollectQuads(std::vector<UiQuad>& out, float alpha) const override;
  void Reflect(FieldVisitor& v) override;
};

}  // namespace engine
