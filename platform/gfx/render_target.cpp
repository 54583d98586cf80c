#include "platform/gfx/render_target.h"

#include <algorithm>

#include "platform/core/log.h"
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
  if (g_active == this) g_active = nullptr;
  Release();
}

void RenderTarget::Resize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  Release();
  width_ = width;
  height_ = height;
  failed_ = false;
  if (g_active == this) SetActive(this);  // viewport follows the new size
}

void RenderTarget::SetFilterMode(FilterMode mode) {
  filter_ = mode;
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
  if (failed_) return false;
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (width_ <= 0 || height_ <= 0 || width_ > maxSize || height_ > maxSize) {
    Log("RenderTarget " + name_ + ": cannot create " + std::to_string(width_) + "x" +
        std::to_string(height_));
    failed_ = true;
    return false;
  }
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
    if (static_cast<GLuint>(bound) == fbo_)
      glBindFramebuffer(GL_FRAMEBUFFER, Graphics::screenFramebuffer());
    glDeleteFramebuffers(1, &fbo_);
  }
  if (texture_) glDeleteTextures(1, &texture_);
  fbo_ = texture_ = 0;
  failed_ = false;
}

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
  SetActive(g_active);
  gl::CheckError("RenderTarget::Clear");
}

bool RenderTarget::ReadPixels(RectInt rect, PixelTexture& dst, int dstX, int dstY) {
  if (!Create()) return false;
  RenderTarget* previous = g_active;
  SetActive(this);
  bool read = Graphics::ReadPixels(rect, dst, dstX, dstY);
  SetActive(previous);
  return read;
}

void RenderTarget::SetActive(RenderTarget* target) {
  g_active = target;
  if (target && !target->Create()) {
    // Nothing may land on the screen by mistake: an empty viewport draws nothing.
    glBindFramebuffer(GL_FRAMEBUFFER, Graphics::screenFramebuffer());
    glViewport(0, 0, 0, 0);
    return;
  }
  if (target) {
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
