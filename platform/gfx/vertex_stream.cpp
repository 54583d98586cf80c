/*
 * Streams vertices from the CPU through one vertex array with a vertex and an index buffer, shared
 * by all callers. Draw uploads and draws at once; DrawRanges uploads once for many ranges, and
 * again only if g_uploads shows that another draw replaced the contents meanwhile. The program
 * must already be in use: set by the caller for Draw, by prepare for DrawRanges.
 */
#include "platform/gfx/vertex_stream.h"
#include "platform/gfx/gl_internal.h"

#include <cstddef>
#include <cstdint>

namespace engine::VertexStream {

namespace {

struct Stream {
  GLuint vao = 0, vbo = 0, ibo = 0;
  size_t vboBytes = 0, iboBytes = 0;
};

uint64_t g_drawCalls = 0;

Stream& stream() {
  static Stream s;
  return s;
}

// Grows a buffer by doubling so that steady frames re-use the same storage.
void Fill(GLenum target, GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
  glBindBuffer(target, buffer);
  if (bytes > capacity) {
    // With room for 100 bytes, a need of 120 allocates 200 and a need of 500 allocates 500. The
    // old contents are lost, which does no harm as the upload below starts at offset 0.
    capacity = std::max(bytes, capacity * 2);
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

// The stream's vertex array, made on first use.
void Bind(Stream& s) {
  if (!s.vao) {
    glGenVertexArrays(1, &s.vao);
    glGenBuffers(1, &s.vbo);
    glGenBuffers(1, &s.ibo);
    glBindVertexArray(s.vao);
    // glVertexAttribPointer records the buffer bound at that moment, so this bind must come before
    // the layout calls.
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    glEnableVertexAttribArray(gl::kPositionSlot);
    glEnableVertexAttribArray(gl::kUVSlot);
    glEnableVertexAttribArray(gl::kColorSlot);
    glVertexAttribPointer(gl::kPositionSlot, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glVertexAttribPointer(gl::kUVSlot, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glVertexAttribPointer(gl::kColorSlot, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
  }
  glBindVertexArray(s.vao);
}

uint64_t g_uploads = 0;  // counts vertex uploads, so a list of ranges sees when it was replaced
}  // namespace

void Draw(Primitive primitive, std::span<const Vertex> vertices,
          std::span<const uint32_t> indices) {
  const GLenum mode = gl::ToGL(primitive);
  if (vertices.empty()) return;
  Stream& s = stream();
  Bind(s);
  Fill(GL_ARRAY_BUFFER, s.vbo, s.vboBytes, vertices.data(), vertices.size_bytes());
  ++g_uploads;
  ++g_drawCalls;
  if (indices.empty()) {
    glDrawArrays(mode, 0, static_cast<GLsizei>(vertices.size()));
  } else {
    // The index buffer binding belongs to the bound vertex array, so this must come after Bind.
    Fill(GL_ELEMENT_ARRAY_BUFFER, s.ibo, s.iboBytes, indices.data(), indices.size_bytes());
    glDrawElements(mode, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
  }
  glBindVertexArray(0);
  gl::CheckError("VertexStream::Draw");
}

void DrawRanges(Primitive primitive, std::span<const Vertex> vertices,
                std::span<const uint32_t> indices, std::span<const IndexRange> ranges,
                const std::function<bool(size_t)>& prepare) {
  const GLenum mode = gl::ToGL(primitive);
  if (vertices.empty() || indices.empty()) return;
  Stream& s = stream();
  uint64_t uploaded = 0;  // none yet: g_uploads after this list's upload
  for (size_t i = 0; i < ranges.size(); ++i) {
    const IndexRange r = ranges[i];
    // Checking first before subtracting keeps the unsigned difference from wrapping. With 6
    // indices, first 4 and count 3 is skipped, since 3 > 2.
    if (r.count == 0 || r.first >= indices.size() || r.count > indices.size() - r.first) continue;
    if (!prepare(i)) continue;
    // Bound after prepare, since a Draw inside it ends with no vertex array bound.
    Bind(s);
    // Preparing a range may draw something else through the stream, which replaces the list.
    if (uploaded == 0 || uploaded != g_uploads) {
      Fill(GL_ARRAY_BUFFER, s.vbo, s.vboBytes, vertices.data(), vertices.size_bytes());
      Fill(GL_ELEMENT_ARRAY_BUFFER, s.ibo, s.iboBytes, indices.data(), indices.size_bytes());
      uploaded = ++g_uploads;
    }
    ++g_drawCalls;
    // The last argument is a byte offset into the index buffer: first 6 gives 24.
    glDrawElements(mode, static_cast<GLsizei>(r.count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(r.first) * sizeof(uint32_t)));
  }
  glBindVertexArray(0);
  gl::CheckError("VertexStream::DrawRanges");
}

uint64_t drawCalls() {
  return g_drawCalls;
}

void Release() {
  Stream& s = stream();
  if (s.vao) glDeleteVertexArrays(1, &s.vao);
  if (s.vbo) glDeleteBuffers(1, &s.vbo);
  if (s.ibo) glDeleteBuffers(1, &s.ibo);
  // Zeroed names and capacities make the next draw build everything anew; a stale capacity would
  // skip glBufferData on a new buffer.
  s = Stream{};
}

}  // namespace engine::VertexStream
