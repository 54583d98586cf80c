/*
 * Keeps triangle geometry in CPU arrays, derives normals, tangents and bounds from it, and mirrors
 * it into OpenGL buffers when drawn. Changes raise version_; Draw compares it with uploaded_ and
 * refills the buffers only when the two differ. The setters leave derived data alone, so the
 * recalculation methods have to be called after the vertices or triangles change.
 * RecalculateTangents reads the normals, so RecalculateNormals belongs before it. Drawing and
 * releasing buffers need a current GL context.
 */
#include "platform/gfx/mesh.h"
#include "platform/gfx/gl_internal.h"

#include <algorithm>
#include <cfloat>
#include <cstddef>

namespace engine {

// Rotation can make any corner the new extreme, so transforming just min and max would give a
// wrong box. All eight corners are transformed and enclosed again, which may give a looser box
// than the geometry needs.
Bounds Bounds::Transformed(const Mat4& m) const {
  Vec3 lo = min(), hi = max();
  // Starts inside out, so the first corner replaces both limits.
  Vec3 rlo{FLT_MAX, FLT_MAX, FLT_MAX}, rhi{-FLT_MAX, -FLT_MAX, -FLT_MAX};
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i choose the high or low side per axis: i = 5 (binary 101) gives hi.x,
    // lo.y, hi.z.
    Vec3 c{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
    Vec3 p = m.TransformPoint(c);
    rlo = {std::min(rlo.x, p.x), std::min(rlo.y, p.y), std::min(rlo.z, p.z)};
    rhi = {std::max(rhi.x, p.x), std::max(rhi.y, p.y), std::max(rhi.z, p.z)};
  }
  return FromMinMax(rlo, rhi);
}

Mesh::~Mesh() {
  ReleaseBuffers();
}

// Sharing the GL handles would make two destructors delete the same buffers. The copy starts with
// zero handles and uploaded_ behind version_, so its first Draw creates and fills its own.
Mesh::Mesh(const Mesh& o)
    : vertices(o.vertices),
      uv(o.uv),
      triangles(o.triangles),
      normals(o.normals),
      tangents(o.tangents),
      bounds_(o.bounds_) {}

Mesh& Mesh::operator=(const Mesh& o) {
  if (this == &o) return *this;
  vertices = o.vertices;
  uv = o.uv;
  triangles = o.triangles;
  normals = o.normals;
  tangents = o.tangents;
  bounds_ = o.bounds_;
  // The target keeps its own buffers and version count; raising the count makes the next Draw
  // refill them with the copied data.
  MarkChanged();
  return *this;
}

void Mesh::Clear() {
  vertices.clear();
  uv.clear();
  triangles.clear();
  normals.clear();
  tangents.clear();
  bounds_ = {};
  MarkChanged();
}

void Mesh::SetVertices(std::vector<Vec3> v) {
  vertices = std::move(v), MarkChanged();
}
void Mesh::SetUVs(std::vector<Vec2> v) {
  uv = std::move(v), MarkChanged();
}
void Mesh::SetTriangles(std::vector<int> t) {
  triangles = std::move(t), MarkChanged();
}
void Mesh::SetNormals(std::vector<Vec3> n) {
  normals = std::move(n), MarkChanged();
}
void Mesh::SetTangents(std::vector<Vec4> t) {
  tangents = std::move(t), MarkChanged();
}

// The argument is a position in the index array, not a triangle number: the second triangle starts
// at 3. Callers rely on this check before using the indices on vertices.
bool Mesh::ValidTriangle(size_t first) const {
  if (first + 2 >= triangles.size()) return false;
  // Compared as int, so that a negative index is caught by the test against 0 instead of turning
  // into a huge unsigned value.
  auto n = static_cast<int>(vertices.size());
  for (size_t k = 0; k < 3; ++k)
    if (triangles[first + k] < 0 || triangles[first + k] >= n) return false;
  return true;
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vec3{});
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    if (!ValidTriangle(t)) continue;
    int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
    // The cross product's length is twice the triangle's area, and leaving it unnormalised gives
    // the weighting: right-angled legs of 1 and 1 add a vector of length 1, legs of 2 and 2 one of
    // length 4.
    Vec3 n = Vec3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += n, normals[b] += n, normals[c] += n;
  }
  for (Vec3& n : normals) {
    float len = n.Length();
    // A vertex no valid triangle uses, or whose contributions cancel out, has length 0 and would
    // divide by zero.
    n = len > 0 ? n / len : Vec3{0, 0, 1};
  }
  MarkChanged();
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds_ = {};
    return;
  }
  Vec3 lo = vertices[0], hi = vertices[0];
  for (const Vec3& v : vertices) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateTangents() {
  std::vector<Vec3> tan(vertices.size()), bitan(vertices.size());
  // Unless there is exactly one uv per vertex, the sums stay zero and every vertex ends with the
  // default tangent.
  if (uv.size() == vertices.size()) {
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
      if (!ValidTriangle(t)) continue;
      int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
      Vec3 e1 = vertices[b] - vertices[a], e2 = vertices[c] - vertices[a];
      Vec2 d1 = uv[b] - uv[a], d2 = uv[c] - uv[a];
      // Twice the signed area of the triangle in uv space. Zero means its uvs lie on a line or
      // point, so no tangent direction can be solved and the division below would fail.
      float det = d1.x * d2.y - d2.x * d1.y;
      if (det == 0) continue;
      float r = 1 / det;
      // Solves for the directions in which u and v grow. With e1 = (2,0,0), e2 = (0,2,0), d1 =
      // (1,0) and d2 = (0,1), det is 1, s is (2,0,0) and u is (0,2,0).
      Vec3 s = (e1 * d2.y - e2 * d1.y) * r;
      Vec3 u = (e2 * d1.x - e1 * d2.x) * r;
      for (int i : {a, b, c}) tan[i] += s, bitan[i] += u;
    }
  }
  tangents.assign(vertices.size(), Vec4{1, 0, 0, 1});
  for (size_t i = 0; i < vertices.size(); ++i) {
    Vec3 n = i < normals.size() ? normals[i] : Vec3{0, 0, 1};
    Vec3 t = tan[i] - n * Vec3::Dot(n, tan[i]);  // Gram-Schmidt against the normal
    float len = t.Length();
    // Nothing was accumulated, or the sum was parallel to the normal; the default assigned above
    // stays.
    if (len == 0) continue;
    t = t / len;
    // Mirrored uvs make the accumulated bitangent point against n x t; w = -1 records that so the
    // bitangent can be rebuilt as cross(n, t) * w.
    float w = Vec3::Dot(Vec3::Cross(n, t), bitan[i]) < 0 ? -1.f : 1.f;
    tangents[i] = {t.x, t.y, t.z, w};
  }
  MarkChanged();
}

void Mesh::ReleaseBuffers() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  // Zero handles make Draw generate new ones, and uploaded_ = 0 differs from version_, which
  // starts at 1 and only grows, so the data is sent again.
  vao_ = vbo_ = ibo_ = 0;
  uploaded_ = 0;
}

void Mesh::Draw() {
  if (vertices.empty() || triangles.size() < 3) return;
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
  }
  glBindVertexArray(vao_);
  if (uploaded_ != version_) {
    // Interleaved position, uv and normal; missing uvs are zero.
    struct Packed {
      Vec3 p;
      Vec2 t;
      Vec3 n;
    };
    std::vector<Packed> packed(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i)
      packed[i] = {vertices[i], i < uv.size() ? uv[i] : Vec2{},
                   i < normals.size() ? normals[i] : Vec3{0, 0, 1}};
    // Invalid triangles are left out here because the GPU would otherwise fetch vertices beyond
    // the buffer. The count can therefore be lower than triangles.size().
    std::vector<uint32_t> indices;
    indices.reserve(triangles.size());
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
      if (ValidTriangle(t))
        for (size_t k = 0; k < 3; ++k) indices.push_back(static_cast<uint32_t>(triangles[t + k]));
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(Packed)),
                 packed.data(), GL_STATIC_DRAW);
    // The element buffer binding is stored in the vertex array object, so it must be made while
    // vao_ is bound. Later draws then need only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4),
                 indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(gl::kPositionSlot);
    glEnableVertexAttribArray(gl::kUVSlot);
    // With the array disabled, GL reads the constant attribute value set before the draw call.
    glDisableVertexAttribArray(gl::kColorSlot);
    glVertexAttribPointer(gl::kPositionSlot, 3, GL_FLOAT, GL_FALSE, sizeof(Packed),
                          reinterpret_cast<void*>(offsetof(Packed, p)));
    glVertexAttribPointer(gl::kUVSlot, 2, GL_FLOAT, GL_FALSE, sizeof(Packed),
                          reinterpret_cast<void*>(offsetof(Packed, t)));
    indexCount_ = static_cast<GLsizei>(indices.size());
    uploaded_ = version_;
  }
  // Meshes carry no colours: the colour input reads white.
  glVertexAttrib4f(gl::kColorSlot, 1, 1, 1, 1);
  // The null pointer is a byte offset of 0 into the bound index buffer.
  if (indexCount_ > 0) glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
  // Unbinding keeps later element buffer or attribute calls from altering this mesh's vertex
  // array.
  glBindVertexArray(0);
  gl::CheckError("Mesh::Draw");
}

}  // namespace engine
