/*
 * Manages an off-screen colour texture and its framebuffer, which are built on first use instead
 * of at construction. Resize records the size and drops old storage; Create builds it when an id,
 * a clear, a pixel transfer or activation needs it. g_active names the current target for the
 * whole program, and SetActive sets framebuffer and viewport together, so code that disturbs them
 * restores them through it. These calls need a current GL context.
 */
#include "platform/gfx/render_target.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/log.h"
#include "platform/gfx/gl_internal.h"
#include "platform/gfx/gpu_texture.h"
#include "platform/gfx/graphics.h"

namespace engine {

namespace {
RenderTarget* g_active = nullptr;
}

RenderTarget::RenderTarget(int width, int height, std::string name) : name_(std::move(name)) {
  Resize(width, height);
}

RenderTarget::~RenderTarget() {
  // Clears the global pointer so that active() and later restores do not use a destroyed target.
  if (g_active == this) g_active = nullptr;
  Release();
}

void RenderTarget::Resize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // An unchanged size keeps the contents, and also keeps a recorded failure.
  if (width == width_ && height == height_) return;
  // The old pixels and GL names are lost here, so ids fetched before a size change must be fetched
  // again.
  Release();
  width_ = width;
  height_ = height;
  failed_ = false;
  if (g_active == this) SetActive(this);  // viewport follows the new size
}

void RenderTarget::SetFilterMode(FilterMode mode) {
  filter_ = mode;
  // Without a texture the mode is only stored, and Create applies it later. With one, the texture
  // is left bound on the current unit.
  if (texture_) {
    glBindTexture(GL_TEXTURE_2D, texture_);
    ApplySampling(filter_, wrap_);
  }
}

void RenderTarget::SetWrapMode(WrapMode mode) {
  wrap_ = mode;
  if (texture_) {
    glBindTexture(GL_TEXTURE_2D, texture_);
    ApplySampling(filter_, wrap_);
  }
}

bool RenderTarget::Create() {
  if (fbo_) return true;
  // A failed size is not tried again until the size changes or Release runs, which avoids
  // repeating the work and the log line on each use.
  if (failed_) return false;
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (width_ <= 0 || height_ <= 0 || width_ > maxSize || height_ > maxSize) {
    Log("RenderTarget " + name_ + ": cannot create " + std::to_string(width_) + "x" +
        std::to_string(height_));
    failed_ = true;
    return false;
  }
  // Creation can be triggered in the middle of other drawing, so the caller's framebuffer is
  // remembered and bound again afterwards.
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  ApplySampling(filter_, wrap_);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status == GL_FRAMEBUFFER_COMPLETE) {
    // New storage starts transparent black, as on every platform.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Log("RenderTarget " + name_ + ": framebuffer incomplete");
    Release();
    // Must follow Release, which resets this flag.
    failed_ = true;
    return false;
  }
  gl::CheckError("RenderTarget::Create");
  return true;
}

void RenderTarget::Release() {
  if (fbo_) {
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    // Deleting the bound framebuffer makes GL fall back to framebuffer 0, which need not be the
    // one the platform shows, so the screen's framebuffer is bound first.
    if (static_cast<GLuint>(bound) == fbo_)
      glBindFramebuffer(GL_FRAMEBUFFER, Graphics::screenFramebuffer());
    glDeleteFramebuffers(1, &fbo_);
  }
  if (texture_) glDeleteTextures(1, &texture_);
  fbo_ = texture_ = 0;
  failed_ = false;
}

// Asking for an id may create the storage, which changes the texture binding. The result is 0 when
// creation fails.
GLuint RenderTarget::textureId() {
  return Create() ? texture_ : 0;
}
GLuint RenderTarget::framebufferId() {
  return Create() ? fbo_ : 0;
}

void RenderTarget::Clear(ColorF color) {
  if (!Create()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(color.r, color.g, color.b, color.a);
  glClear(GL_COLOR_BUFFER_BIT);
  // Binds the active target's framebuffer again, or the screen's, since clearing bound this one.
  SetActive(g_active);
  gl::CheckError("RenderTarget::Clear");
}

bool RenderTarget::ReadPixels(RectInt rect, PixelTexture& dst, int dstX, int dstY) {
  if (!Create()) return false;
  // Graphics::ReadPixels takes no target, so this one is made active for the call and the earlier
  // one is put back afterwards.
  RenderTarget* previous = g_active;
  SetActive(this);
  bool read = Graphics::ReadPixels(rect, dst, dstX, dstY);
  SetActive(previous);
  return read;
}

bool RenderTarget::WritePixels(RectInt rect, std::span<const Color8> pixels) {
  if (rect.width <= 0 || rect.height <= 0) return false;
  // Both factors are widened before multiplying, so a large rectangle cannot overflow int.
  if (pixels.size() < static_cast<size_t>(rect.width) * static_cast<size_t>(rect.height)) {
    Log("RenderTarget " + name_ + ": " + std::to_string(pixels.size()) + " pixels cannot fill " +
        std::to_string(rect.width) + "x" + std::to_string(rect.height));
    return false;
  }
  // Clip against the target in 64 bits: rect may lie anywhere in int's range.
  const int64_t x0 = std::max<int64_t>(rect.x, 0), y0 = std::max<int64_t>(rect.y, 0);
  const int64_t x1 = std::min<int64_t>(int64_t{rect.x} + rect.width, width_);
  const int64_t y1 = std::min<int64_t>(int64_t{rect.y} + rect.height, height_);
  // The rectangle lies wholly outside the target, so there is nothing to write.
  if (x1 <= x0 || y1 <= y0) return false;
  // The texture unit's binding is put back (creation binds too): materials expect their own
  // bindings to stay.
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  if (!Create()) {
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    return false;
  }
  // Skips the source rows and columns that were clipped away. For x = -2, y = -1 and width 5, x0
  // and y0 are 0, so the first pixel used is 1 * 5 + 2 = 7.
  const Color8* first = pixels.data() + (y0 - rect.y) * rect.width + (x0 - rect.x);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);  // rows of 4-byte pixels are always 4-aligned
  // Source rows keep their full width even when fewer columns are uploaded; without this GL would
  // step by the clipped width and skew the image.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rect.width);
  glTexSubImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(x0), static_cast<GLint>(y0),
                  static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0), GL_RGBA,
                  GL_UNSIGNED_BYTE, first);
  // Row length is global GL state, and later uploads of tightly packed pixels rely on 0.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  return gl::CheckError("RenderTarget::WritePixels");
}

void RenderTarget::SetActive(RenderTarget* target) {
  // Recorded even if creation fails below, so active() returns the requested target and a later
  // Resize of it tries the activation again.
  g_active = target;
  if (target && !target->Create()) {
    // Nothing may land on the screen by mistake: an empty viewport draws nothing.
    glBindFramebuffer(GL_FRAMEBUFFER, Graphics::screenFramebuffer());
    glViewport(0, 0, 0, 0);
    return;
  }
  if (target) {
    // Bound after Create, which puts the previous framebuffer back when it builds new storage.
    glBindFramebuffer(GL_FRAMEBUFFER, target->fbo_);
    glViewport(0, 0, target->width_, target->height_);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, Graphics::screenFramebuffer());
    glViewport(0, 0, Graphics::activeWidth(), Graphics::activeHeight());
  }
}

RenderTarget* RenderTarget::active() {
  return g_active;
}

}  // namespace engine
