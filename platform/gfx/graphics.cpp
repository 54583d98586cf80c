/*
 * Draws, copies and reads back whole targets or rectangles of them, with a null RenderTarget
 * standing for the screen. Blit goes through a material and a quad, while CopyPixels and CopyRect
 * use framebuffer blits that bypass shaders. ReadPixels works on whatever target is active, so
 * ReadScreen switches to the screen around it. The copies put the active target back when done,
 * but the raster switches are plain GL state that carries over to later drawing.
 */
#include "platform/gfx/graphics.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/gfx/gl_internal.h"
#include "platform/gfx/material.h"
#include "platform/gfx/vertex_stream.h"

namespace engine::Graphics {

namespace {

// Framebuffer 0 is GL's default one; CopyRect binds this id wherever a target pointer is null.
GpuHandle g_screenFbo = 0;

// Two triangles over clip space, uv 0..1 with v = 0 at the bottom.
constexpr Vertex kFullQuad[6] = {
    {{-1, -1, 0}, {0, 0}}, {{1, -1, 0}, {1, 0}}, {{1, 1, 0}, {1, 1}},
    {{-1, -1, 0}, {0, 0}}, {{1, 1, 0}, {1, 1}},  {{-1, 1, 0}, {0, 1}},
};

// Built on the first call and then shared by each Blit without a material. With blending off,
// source alpha is written to the destination instead of mixing the colours.
Material& CopyMaterial() {
  static Material copy = [] {
    Material m;
    m.SetName("Copy");
    m.SetBlendMode(BlendMode::None);
    return m;
  }();
  return copy;
}

}  // namespace

void Blit(TextureRef source, RenderTarget& dest, Material* material) {
  if (source.target() == &dest) {
    Log("Blit: source and destination are the same target " + dest.name());
    return;
  }
  RenderTarget* previous = RenderTarget::active();
  Material* previousPass = Material::activePass();
  RenderTarget::SetActive(&dest);
  // When the destination could not be created the draw is skipped, yet the previous target and
  // pass are still restored below.
  if (dest.created()) {
    Material& m = material ? *material : CopyMaterial();
    m.SetTexture("_MainTex", source);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    if (m.Use(Mat4::Identity())) VertexStream::Draw(Primitive::Triangles, kFullQuad);
    // The shared material outlives this call and a TextureRef holds bare pointers, so the source
    // is unset; a caller's own material keeps it.
    if (!material) m.SetTexture("_MainTex", nullptr);
  }
  RenderTarget::SetActive(previous);
  // Immediate drawing that was set up before the blit continues with its own program.
  if (previousPass) previousPass->SetPass(0);
  gl::CheckError("Graphics::Blit");
}

bool CopyPixels(RenderTarget& source, RenderTarget& dest) {
  if (&source == &dest) return true;
  dest.Resize(source.width(), source.height());
  const GpuHandle from = source.framebufferId(), to = dest.framebufferId();
  // Binding 0 would select the default framebuffer, so a missing id must stop here, before any
  // binding has changed.
  if (!from || !to) return false;
  GLint drawn = 0, read = 0;
  // Draw and read bindings can differ, so each is saved and restored on its own.
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  // The scissor clips blits too.
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  glDisable(GL_SCISSOR_TEST);
  glBlitFramebuffer(0, 0, source.width(), source.height(), 0, 0, dest.width(), dest.height(),
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  if (scissor) glEnable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawn));
  return gl::CheckError("Graphics::CopyPixels");
}

bool ReadPixels(RectInt rect, PixelTexture& dst, int dstX, int dstY) {
  if (RenderTarget* t = RenderTarget::active(); t && !t->created()) return false;
  int srcW = activeWidth(), srcH = activeHeight();
  // Clip against the source, shifting the destination with it, then against the destination.
  int x0 = std::max({rect.x, 0, rect.x + (0 - dstX)});
  int y0 = std::max({rect.y, 0, rect.y + (0 - dstY)});
  int x1 = std::min({rect.x + rect.width, srcW, rect.x + (dst.width() - dstX)});
  int y1 = std::min({rect.y + rect.height, srcH, rect.y + (dst.height() - dstY)});
  if (x1 <= x0 || y1 <= y0) return false;
  int w = x1 - x0, h = y1 - y0;
  // Straight into dst: its rows are the pack rows (row length dst.width()), so no staging
  // buffer, no second copy and, for whole rows, one contiguous read the driver can memcpy.
  const int outX = dstX + (x0 - rect.x), outY = dstY + (y0 - rect.y);
  // Widened before multiplying, so the pixel offset of a large texture does not overflow int.
  Color8* out = dst.pixels().data() + static_cast<ptrdiff_t>(outY) * dst.width() + outX;
  glPixelStorei(GL_PACK_ALIGNMENT, 4);  // rows of 4-byte pixels are always 4-aligned
  glPixelStorei(GL_PACK_ROW_LENGTH, w == dst.width() ? 0 : dst.width());
  glReadPixels(x0, y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out);
  // Pack state belongs to the context, so a row length left set would skew later reads.
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  if (!gl::CheckError("Graphics::ReadPixels")) return false;
  return true;
}

PixelTexture ReadScreen() {
  RenderTarget* previous = RenderTarget::active();
  RenderTarget::SetActive(nullptr);
  PixelTexture shot(Screen::width, Screen::height, "Screenshot");
  ReadPixels({0, 0, Screen::width, Screen::height}, shot, 0, 0);
  // ReadPixels leaves the version alone, so the new pixels are marked as changed here.
  shot.Apply();
  RenderTarget::SetActive(previous);
  return shot;
}

void SetScreenFramebuffer(GLuint fbo) {
  g_screenFbo = fbo;
}
bool CopyRect(RenderTarget* from, RenderTarget* to, RectInt rect) {
  if (rect.width <= 0 || rect.height <= 0) return false;
  const GLuint read = from ? from->framebufferId() : g_screenFbo;
  const GLuint draw = to ? to->framebufferId() : g_screenFbo;
  // An id of 0 is a failure only for a real target; for the screen it is valid.
  if ((from && !read) || (to && !draw)) return false;
  RenderTarget* active = RenderTarget::active();
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, draw);
  const int x1 = rect.x + rect.width, y1 = rect.y + rect.height;
  glBlitFramebuffer(rect.x, rect.y, x1, y1, rect.x, rect.y, x1, y1, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  // GL_FRAMEBUFFER sets both the read and draw bindings, undoing the split made above.
  glBindFramebuffer(GL_FRAMEBUFFER, active ? active->framebufferId() : g_screenFbo);
  gl::CheckError("Graphics::CopyRect");
  return true;
}

GLuint screenFramebuffer() {
  return g_screenFbo;
}

bool HasContext() {
  return gl::HasContext();
}

// Also removes a clip set earlier, so SetClip has to come after this call.
void BeginFlatDrawing() {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
}

// A zero width or height clips away all drawing; negative sizes are a GL error.
void SetClip(const RectInt* rect) {
  if (!rect) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  glScissor(rect->x, rect->y, rect->width, rect->height);
}

void Finish() {
  glFinish();
}

int activeWidth() {
  RenderTarget* t = RenderTarget::active();
  return t ? t->width() : Screen::width;
}

int activeHeight() {
  RenderTarget* t = RenderTarget::active();
  return t ? t->height() : Screen::height;
}

}  // namespace engine::Graphics
