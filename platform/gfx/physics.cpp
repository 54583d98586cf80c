/*
 * Finds the nearest mesh triangle a ray meets by testing every valid triangle of the eligible
 * colliders. Raycast filters objects by activity and layer, takes each collider's shape from
 * mesh(), moves the corners to world space and passes them to IntersectTriangle. Working in world
 * space keeps distances comparable between objects with different scales. The cost grows with the
 * total triangle count.
 */
#include "platform/gfx/physics.h"

#include "platform/core/scene.h"
#include "platform/gfx/renderer.h"

namespace engine {

Ray::Ray(Vec3 o, Vec3 d) : origin(o) {
  float len = d.Length();
  // A zero vector stays zero instead of dividing by zero, and Raycast then reports no hit.
  direction = len > 0 ? d / len : Vec3{};
}

void MeshCollider::Awake() {
  if (!sharedMesh)
    if (auto* filter = object().GetComponent<MeshFilter>()) sharedMesh = filter->mesh;
}

// Asks the MeshFilter on each call while sharedMesh is empty, so a mesh assigned after Awake is
// still found. The returned pointer does not own the mesh.
const Mesh* MeshCollider::mesh() const {
  if (sharedMesh) return sharedMesh.get();
  auto* filter = object().GetComponent<MeshFilter>();
  return filter ? filter->mesh.get() : nullptr;
}

Bounds MeshCollider::bounds() const {
  const Mesh* m = mesh();
  if (!m) return {object().position(), {}};
  // Uses the mesh's stored box, so it is only as current as the last RecalculateBounds.
  return m->bounds().Transformed(object().localToWorld());
}

namespace Physics {

bool IntersectTriangle(const Ray& ray, Vec3 a, Vec3 b, Vec3 c, float& distance, float& u,
                       float& v) {
  // Moller-Trumbore, without culling either face.
  Vec3 e1 = b - a, e2 = c - a;
  Vec3 p = Vec3::Cross(ray.direction, e2);
  float det = Vec3::Dot(e1, p);
  // A determinant near zero means the ray runs parallel to the triangle's plane or the triangle
  // has no area. The absolute value lets both facings through.
  if (std::fabs(det) < 1e-12f) return false;
  float inv = 1 / det;
  Vec3 s = ray.origin - a;
  u = Vec3::Dot(s, p) * inv;
  if (u < 0 || u > 1) return false;
  Vec3 q = Vec3::Cross(s, e1);
  v = Vec3::Dot(ray.direction, q) * inv;
  // The first corner's weight is 1 - u - v, so u = 0.7 with v = 0.5 would make it -0.2, outside
  // the triangle.
  if (v < 0 || u + v > 1) return false;
  distance = Vec3::Dot(e2, q) * inv;
  // A negative distance lies behind the ray's origin.
  return distance >= 0;
}

std::optional<RaycastHit> Raycast(const Ray& ray, uint32_t layerMask, float maxDistance,
                                  Scene* scene) {
  if (!scene) scene = Scene::current();
  if (!scene || ray.direction == Vec3{}) return std::nullopt;
  std::optional<RaycastHit> best;
  for (SceneObject* o : scene->AllObjects()) {
    // Layer 3 tests mask bit 8; the & 31 keeps the shift within 32 bits.
    if (!o->activeInHierarchy() || !(layerMask & (1u << (o->layer() & 31)))) continue;
    for (MeshCollider* collider : o->GetComponents<MeshCollider>()) {
      const Mesh* shape = collider->mesh();
      if (!collider->isActiveAndEnabled() || !shape) continue;
      const Mesh& mesh = *shape;
      Mat4 world = o->localToWorld();
      for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        if (!mesh.ValidTriangle(t)) continue;
        int ia = mesh.triangles[t], ib = mesh.triangles[t + 1], ic = mesh.triangles[t + 2];
        Vec3 a = world.TransformPoint(mesh.vertices[ia]);
        Vec3 b = world.TransformPoint(mesh.vertices[ib]);
        Vec3 c = world.TransformPoint(mesh.vertices[ic]);
        float d, u, v;
        if (!IntersectTriangle(ray, a, b, c, d, u, v) || d > maxDistance) continue;
        // On equal distances the hit found first stays.
        if (best && d >= best->distance) continue;
        RaycastHit hit;
        hit.point = ray.GetPoint(d);
        hit.distance = d;
        hit.collider = collider;
        hit.barycentricCoordinate = {1 - u - v, u, v};
        hit.triangleIndex = static_cast<int>(t / 3);
        Vec3 n = Vec3::Cross(b - a, c - a);
        if (Vec3::Dot(n, ray.direction) > 0) n = -n;
        float len = n.Length();
        hit.normal = len > 0 ? n / len : Vec3{};
        auto uvAt = [&](int i) {
          return i < static_cast<int>(mesh.uv.size()) ? mesh.uv[i] : Vec2{};
        };
        // The weights follow the order in IntersectTriangle: u belongs to the second corner and v
        // to the third. A corner without a uv counts as (0, 0).
        hit.textureCoord = uvAt(ia) * (1 - u - v) + uvAt(ib) * u + uvAt(ic) * v;
        best = hit;
      }
    }
  }
  return best;
}

}  // namespace Physics
}  // namespace engine
