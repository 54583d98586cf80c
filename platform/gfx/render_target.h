// RenderTarget: a GPU colour texture with its framebuffer, the thing material passes, lines and
// cameras draw into, that reads back into a PixelTexture and takes rows of pixels written
// straight into its texture. GL objects are made on first use (or by Create) and remade after
// Resize, so a target can be sized before a context exists.
//
// The active render target is where immediate-mode drawing, Clear and ReadPixels go; none
// (nullptr) means the screen. Making a target active also sets the viewport to its size; a
// target that cannot be created stays active but receives nothing (and reads nothing).
#pragma once

#include <span>
#include <string>

#include "platform/core/color.h"
#include "platform/core/pixel_texture.h"
#include "platform/gfx/gpu_types.h"

namespace engine {

struct RectInt {
  int x = 0, y = 0, width = 0, height = 0;
};

class RenderTarget {
public:
  RenderTarget() = default;
  RenderTarget(int width, int height, std::string name = {});
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // New size; the GL objects are released and made again at the next use. Negative sides
  // count as 0, larger than the GPU allows are refused at creation (see Create).
  void Resize(int width, int height);
  // How the texture is sampled when this target is a source (blits, materials).
  FilterMode filterMode() const { return filter_; }
  void SetFilterMode(FilterMode mode);
  WrapMode wrapMode() const { return wrap_; }
  void SetWrapMode(WrapMode mode);

  // Makes the GL objects now; false (and logged) for an empty size, a size beyond the GPU's
  // limit or an incomplete framebuffer. New storage is transparent black.
  bool Create();
  void Release();
  bool created() const { return fbo_ != 0; }
  // Created on demand; 0 when the target cannot be created.
  GpuHandle textureId();
  GpuHandle framebufferId();

  // Clears the whole target to a colour (the active target stays as it was).
  void Clear(ColorF color);
  // Reads a rectangle of this target into dst at (dstX, dstY); see Graphics::ReadPixels.
  bool ReadPixels(RectInt rect, PixelTexture& dst, int dstX, int dstY);
  // Writes pixels into rect of the colour texture, replacing what is there (no blending, no
  // drawing; the active target stays as it was). The pixels are rect.width x rect.height, row
  // by row from the bottom, as ReadPixels gives them. Parts of rect outside the target are
  // skipped; returns false when nothing was written: the target cannot be created, rect misses
  // it, or pixels holds fewer than rect.width * rect.height colours (logged).
  bool WritePixels(RectInt rect, std::span<const Color8> pixels);

  static void SetActive(RenderTarget* target);
  static RenderTarget* active();

private:
  int width_ = 0, height_ = 0;
  std::string name_;
  FilterMode filter_ = FilterMode::Bilinear;
  WrapMode wrap_ = WrapMode::Clamp;
  GpuHandle texture_ = 0, fbo_ = 0;
  bool failed_ = false;  // creation failed at this size; not retried until Resize
};

}  // namespace engine
