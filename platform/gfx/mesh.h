// Mesh: triangles with positions, texture coordinates, normals and tangents, and the GPU
// buffers that draw it (uploaded again on the next draw after any change).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/mat4.h"
#include "platform/core/vec.h"
#include "platform/gfx/gpu_types.h"
#include "platform/gfx/vec4.h"

namespace engine {

// Axis-aligned box.
struct Bounds {
  Vec3 center;
  Vec3 size;

  Vec3 min() const { return center - size * 0.5f; }
  Vec3 max() const { return center + size * 0.5f; }
  Vec3 extents() const { return size * 0.5f; }
  static Bounds FromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, hi - lo}; }
  // The box around this box's eight corners after a transform.
  Bounds Transformed(const Mat4& m) const;
};

class Mesh {
public:
  Mesh() = default;
  ~Mesh();
  // Copies the data, not the GPU buffers.
  Mesh(const Mesh& o);
  Mesh& operator=(const Mesh& o);

  // Empties every array.
  void Clear();

  // The arrays. After writing them directly call MarkChanged(); the setters do it themselves.
  std::vector<Vec3> vertices;
  std::vector<Vec2> uv;
  std::vector<int> triangles;  // three vertex indices per triangle
  std::vector<Vec3> normals;
  std::vector<Vec4> tangents;
  void SetVertices(std::vector<Vec3> v);
  void SetUVs(std::vector<Vec2> v);
  void SetTriangles(std::vector<int> t);
  void SetNormals(std::vector<Vec3> n);
  void SetTangents(std::vector<Vec4> t);
  void MarkChanged() { ++version_; }
  uint64_t version() const { return version_; }

  // Area-weighted vertex normals from the triangles (+z for a degenerate vertex).
  void RecalculateNormals();
  // Box of the vertices (zero box at the origin when empty).
  void RecalculateBounds();
  const Bounds& bounds() const { return bounds_; }
  // Per-vertex tangents from the uv layout (w = handedness).
  void RecalculateTangents();

  // Triangles whose indices are all inside the vertex array; bad ones are skipped everywhere.
  bool ValidTriangle(size_t first) const;

  // Binds the vertex array (uploading it if changed) and draws the triangles with the program
  // in use. Nothing for an empty mesh.
  void Draw();

private:
  void ReleaseBuffers();
  Bounds bounds_;
  uint64_t version_ = 1;
  uint64_t uploaded_ = 0;
  GpuHandle vao_ = 0, vbo_ = 0, ibo_ = 0;
  int indexCount_ = 0;
};

}  // namespace engine
