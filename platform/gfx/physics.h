// Ray casts against mesh colliders: the nearest hit of a ray of any length on the active
// MeshColliders whose object layer is in a mask, with the hit's texture coordinates.
// Triangles are hit from either side.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/core/component.h"
#include "platform/core/vec.h"
#include "platform/gfx/mesh.h"

namespace engine {

class Scene;

struct Ray {
  Vec3 origin;
  Vec3 direction{0, 0, 1};  // unit length
  Ray() = default;
  Ray(Vec3 o, Vec3 d);  // normalises d
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class MeshCollider : public Cloneable<MeshCollider> {
public:
  // The collision shape; when not given, the object's MeshFilter mesh is taken at creation.
  std::shared_ptr<Mesh> sharedMesh;
  // The shape in use: sharedMesh, or the MeshFilter's mesh while none was given.
  const Mesh* mesh() const;
  Bounds bounds() const;

protected:
  void Awake() override;
};

struct RaycastHit {
  Vec3 point;
  Vec3 normal;  // of the hit triangle, facing the ray's origin
  float distance = 0;
  MeshCollider* collider = nullptr;
  Vec2 textureCoord;           // the triangle's uvs blended by the barycentric coordinate
  Vec3 barycentricCoordinate;  // weights of the triangle's three vertices
  int triangleIndex = -1;
};

namespace Physics {

inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

// Nearest hit within maxDistance on the scene's active colliders whose layer is in layerMask.
// A zero direction hits nothing. The scene defaults to Scene::current().
std::optional<RaycastHit> Raycast(const Ray& ray, uint32_t layerMask = kAllLayers,
                                  float maxDistance = INFINITY, Scene* scene = nullptr);

// The ray against one triangle (either side): distance along the ray and barycentric u, v.
bool IntersectTriangle(const Ray& ray, Vec3 a, Vec3 b, Vec3 c, float& distance, float& u, float& v);

}  // namespace Physics
}  // namespace engine
