// Renderers: components that draw something of their object when a camera renders. The base
// keeps the material (shared, or an instance of this renderer only); MeshRenderer draws the
// mesh of the object's MeshFilter with the object's world matrix.
#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/core/mat4.h"
#include "platform/gfx/material.h"
#include "platform/gfx/mesh.h"

namespace engine {

class Camera;

// What a camera hands each renderer it draws.
struct RenderContext {
  const Camera* camera = nullptr;
  Mat4 view;            // world to view (looking down -z in GL terms)
  Mat4 viewProjection;  // world to clip
  Vec3 right{1, 0, 0};  // camera axes in world space, for camera-facing quads
  Vec3 up{0, 1, 0};
};

class Renderer : public Component {
public:
  Renderer() = default;
  // A copy shares the shared material; a renderer with its own instance gives the copy its own.
  Renderer(const Renderer& o);

  // The material all users of it share (nullptr: the engine's unlit material).
  std::shared_ptr<Material> sharedMaterial;
  // Draw order among renderers of one camera: lower first; then farther first, then tree order.
  int sortingOrder = 0;

  // This renderer's own material: made on first call as a copy of the shared one and then used
  // instead of it, so changes affect this renderer only.
  Material& material();
  // The material drawing uses: the instance, the shared one, or the default.
  Material& drawMaterial() const;
  void SetMaterial(std::shared_ptr<Material> m);

  // World-space box of what is drawn.
  virtual Bounds bounds() const = 0;
  // Draws into the active target; called by cameras whose mask includes the object's layer.
  virtual void Render(const RenderContext& context) = 0;

  void Reflect(FieldVisitor& v) override { v.Field("sortingOrder", sortingOrder); }

private:
  std::shared_ptr<Material> instance_;
};

// The mesh holder of an object.
class MeshFilter : public Cloneable<MeshFilter> {
public:
  MeshFilter() : mesh(std::make_shared<Mesh>()) {}
  std::shared_ptr<Mesh> mesh;
};

class MeshRenderer : public Cloneable<MeshRenderer, Renderer> {
public:
  Bounds bounds() const override;
  void Render(const RenderContext& context) override;
};

}  // namespace engine
