/*
 * Picks the material a renderer draws with, and draws the mesh of the object's MeshFilter with it.
 * The instance wins over sharedMaterial, which wins over the default; material() fills instance_,
 * SetMaterial empties it, and Render asks drawMaterial() at each draw.
 */
#include "platform/gfx/renderer.h"

#include "platform/core/scene_object.h"
#include "platform/gfx/gl_internal.h"

namespace engine {

Renderer::Renderer(const Renderer& o)
    : Component(o), sharedMaterial(o.sharedMaterial), sortingOrder(o.sortingOrder) {
  if (o.instance_) instance_ = std::make_shared<Material>(*o.instance_);
}

Material& Renderer::material() {
  if (!instance_)
    instance_ = std::make_shared<Material>(sharedMaterial ? *sharedMaterial : *Material::Default());
  return *instance_;
}

Material& Renderer::drawMaterial() const {
  if (instance_) return *instance_;
  if (sharedMaterial) return *sharedMaterial;
  return *Material::Default();
}

// Without the reset drawMaterial would keep choosing the old instance over m. References handed
// out by material() end here.
void Renderer::SetMaterial(std::shared_ptr<Material> m) {
  instance_.reset();
  sharedMaterial = std::move(m);
}

Bounds MeshRenderer::bounds() const {
  auto* filter = object().GetComponent<MeshFilter>();
  if (!filter || !filter->mesh) return {object().position(), {}};
  return filter->mesh->bounds().Transformed(object().localToWorld());
}

void MeshRenderer::Render(const RenderContext& context) {
  auto* filter = object().GetComponent<MeshFilter>();
  if (!filter || !filter->mesh) return;
  Mat4 world = object().localToWorld();
  glDisable(GL_CULL_FACE);
  if (drawMaterial().Use(context.viewProjection * world, world)) filter->mesh->Draw();
}

}  // namespace engine
