// GPU copies of PixelTextures. A GpuTexture owns one GL texture; the TextureCache keeps one per
// PixelTexture and re-uploads it when the PixelTexture's version or size changed, so callers
// just hand PixelTextures to materials and blits. A drawn-only texture (one with a pixel
// source) gives up its CPU pixels once uploaded; they come back from the source if the copy has
// to be made again (after Forget or Clear).
//
// Orientation: row 0 of a PixelTexture (the bottom row) is the first row given to GL, which is
// texture coordinate v = 0; so v grows upward like canvas y.
//
// The cache recognises a PixelTexture by its address; a destroyed texture's copy goes with it
// (the release hook), and Forget drops one early.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/core/pixel_texture.h"
#include "platform/gfx/gpu_types.h"

namespace engine {

class RenderTarget;

// Sampler settings for a filter and wrap mode on the bound 2D texture.
void ApplySampling(FilterMode filter, WrapMode wrap);

class GpuTexture {
public:
  GpuTexture() = default;
  ~GpuTexture();
  GpuTexture(const GpuTexture&) = delete;
  GpuTexture& operator=(const GpuTexture&) = delete;

  // Uploads the pixels, filter and wrap mode (re-creating the storage when the size changed).
  void Upload(const PixelTexture& pixels);
  void Release();

  GpuHandle id() const { return id_; }
  int width() const { return width_; }
  int height() const { return height_; }

private:
  GpuHandle id_ = 0;
  int width_ = 0, height_ = 0;
};

class TextureCache {
public:
  // The GL texture of a PixelTexture, uploaded first if it changed since its last upload.
  // An empty PixelTexture gives the 1x1 white texture.
  static GpuHandle Get(const PixelTexture& pixels);
  static void Forget(const PixelTexture& pixels);
  // Drops every GL texture (context going away, or between tests).
  static void Clear();
  // Drawn-only textures not drawn for this many frames give up their GPU copy as well, so art
  // of a screen not shown costs nothing; drawing one again brings it back from its source.
  static constexpr uint64_t kIdleFrames = 180;
  // Counts a frame and drops the idle copies; the render pipeline calls it after each frame.
  static void EndFrame();
  // At the end of this frame, drawn-only copies this frame did not draw go too. For a change of
  // screen: the art of the screen left goes at once instead of after kIdleFrames.
  static void TrimAfterThisFrame();
  static size_t size();
  // Whether a GPU copy of the texture is held now.
  static bool Holds(const PixelTexture& pixels);
  // A 1x1 opaque white texture: what a material samples for an unset texture parameter.
  static GpuHandle White();
};

// A texture as materials and blits take it: a PixelTexture, a RenderTarget, or none.
class TextureRef {
public:
  TextureRef() = default;
  TextureRef(std::nullptr_t) {}
  TextureRef(const PixelTexture* pixels) : pixels_(pixels) {}
  TextureRef(const PixelTexture& pixels) : pixels_(&pixels) {}
  TextureRef(RenderTarget* target) : target_(target) {}
  TextureRef(RenderTarget& target) : target_(&target) {}

  bool empty() const { return !pixels_ && !target_; }
  explicit operator bool() const { return !empty(); }
  const PixelTexture* pixels() const { return pixels_; }
  RenderTarget* target() const { return target_; }
  int width() const;
  int height() const;
  // The GL texture to bind (uploading or creating it as needed); White() when empty.
  GpuHandle Resolve() const;
  bool operator==(const TextureRef&) const = default;

private:
  const PixelTexture* pixels_ = nullptr;
  RenderTarget* target_ = nullptr;
};

}  // namespace engine
