/*
 * Fills a mesh with the quad of a camera's screen corners, and gives an object a collider on its
 * own mesh so rays can hit that quad.
 */
#include "platform/gfx/screen_quad.h"

#include "platform/core/scene_object.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/physics.h"
#include "platform/gfx/renderer.h"

namespace engine {

void SetScreenQuad(Mesh& mesh, const Camera* camera) {
  mesh.Clear();
  mesh.SetVertices(ScreenCornersInWorld(camera));
  mesh.SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  // Both triangles wind the same way, so the normals computed next agree.
  mesh.SetTriangles({0, 1, 2, 0, 2, 3});
  mesh.RecalculateNormals();
  mesh.RecalculateBounds();
  mesh.SetTangents({{1, 0, 0, -1}, {1, 0, 0, -1}, {1, 0, 0, -1}, {1, 0, 0, -1}});
}

void EnsureMeshCollider(SceneObject& object) {
  if (object.GetComponent<MeshCollider>()) return;
  auto& collider = object.AddComponent<MeshCollider>();
  if (auto* filter = object.GetComponent<MeshFilter>()) collider.sharedMesh = filter->mesh;
}

}  // namespace engine
