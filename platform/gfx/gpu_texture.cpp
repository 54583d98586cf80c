#include "platform/gfx/gpu_texture.h"

#include "platform/gfx/gl_internal.h"
#include "platform/gfx/render_target.h"

namespace engine {

namespace {

struct CacheEntry {
  std::unique_ptr<GpuTexture> texture;
  uint64_t version = 0;
  uint64_t lastUsedFrame = 0;
  int width = 0, height = 0;
  FilterMode filter = FilterMode::Bilinear;
  WrapMode wrap = WrapMode::Clamp;
};

// The copies, by texture. While the cache exists, a texture being destroyed drops its copy (and
// its GL texture); the hook goes with the cache, so textures that outlive it at exit are fine.
struct Copies {
  std::unordered_map<const PixelTexture*, CacheEntry> map;
  Copies() {
    PixelTexture::SetReleaseHook([](const PixelTexture& t) { Cache().erase(&t); });
  }
  ~Copies() { PixelTexture::SetReleaseHook(nullptr); }
  static std::unordered_map<const PixelTexture*, CacheEntry>& Cache();
};

std::unordered_map<const PixelTexture*, CacheEntry>& Copies::Cache() {
  static Copies copies;
  return copies.map;
}

std::unordered_map<const PixelTexture*, CacheEntry>& Cache() {
  return Copies::Cache();
}

GLuint& WhiteId() {
  static GLuint id = 0;
  return id;
}

uint64_t g_frame = 0;
bool g_trimAfterFrame = false;

}  // namespace

void ApplySampling(FilterMode filter, WrapMode wrap) {
  GLint f = filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  GLint w = wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
}

GpuTexture::~GpuTexture() {
  Release();
}

void GpuTexture::Upload(const PixelTexture& pixels) {
  if (!id_) glGenTextures(1, &id_);
  glBindTexture(GL_TEXTURE_2D, id_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const void* data = pixels.bytes().data();
  if (width_ != pixels.width() || height_ != pixels.height()) {
    width_ = pixels.width();
    height_ = pixels.height();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, data);
  }
  ApplySampling(pixels.filterMode(), pixels.wrapMode());
  gl::CheckError("GpuTexture::Upload");
}

void GpuTexture::Release() {
  if (id_) glDeleteTextures(1, &id_);
  id_ = 0;
  width_ = height_ = 0;
}

GLuint TextureCache::Get(const PixelTexture& pixels) {
  if (pixels.empty()) return White();
  CacheEntry& e = Cache()[&pixels];
  e.lastUsedFrame = g_frame;
  // Versions are unique across textures, so a texture moved or copied into this one (or a new
  // one at the address of a destroyed one) never passes for the pixels uploaded before.
  bool stale = !e.texture || e.version != pixels.version() || e.width != pixels.width() ||
               e.height != pixels.height();
  if (stale) {
    if (!e.texture) e.texture = std::make_unique<GpuTexture>();
    e.texture->Upload(pixels);
    pixels.DropPixels();  // a drawn-only texture lives on the GPU from now on
    e.version = pixels.version();
    e.width = pixels.width();
    e.height = pixels.height();
    e.filter = pixels.filterMode();
    e.wrap = pixels.wrapMode();
  } else if (e.filter != pixels.filterMode() || e.wrap != pixels.wrapMode()) {
    // Sampling settings can change without Apply(); they cost no upload.
    glBindTexture(GL_TEXTURE_2D, e.texture->id());
    ApplySampling(pixels.filterMode(), pixels.wrapMode());
    e.filter = pixels.filterMode();
    e.wrap = pixels.wrapMode();
  }
  return e.texture->id();
}

void TextureCache::Forget(const PixelTexture& pixels) {
  Cache().erase(&pixels);
}

void TextureCache::Clear() {
  Cache().clear();
  if (WhiteId()) glDeleteTextures(1, &WhiteId());
  WhiteId() = 0;
}

void TextureCache::TrimAfterThisFrame() {
  g_trimAfterFrame = true;
}

void TextureCache::EndFrame() {
  // Kept: copies drawn since keepFrom. That is the last kIdleFrames - 1 frames before this one
  // and this one, or (when asked) this frame alone.
  const uint64_t keepFrom =
      g_trimAfterFrame ? g_frame : (g_frame + 2 > kIdleFrames ? g_frame + 2 - kIdleFrames : 0);
  g_trimAfterFrame = false;
  ++g_frame;
  std::erase_if(Cache(), [keepFrom](const auto& entry) {
    return entry.first->drawnOnly() && entry.second.lastUsedFrame < keepFrom;
  });
}

bool TextureCache::Holds(const PixelTexture& pixels) {
  return Cache().contains(&pixels);
}

size_t TextureCache::size() {
  return Cache().size();
}

GLuint TextureCache::White() {
  GLuint& id = WhiteId();
  if (!id) {
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    ApplySampling(FilterMode::Point, WrapMode::Clamp);
  }
  return id;
}

int TextureRef::width() const {
  if (pixels_) return pixels_->width();
  if (target_) return target_->width();
  return 0;
}

int TextureRef::height() const {
  if (pixels_) return pixels_->height();
  if (target_) return target_->height();
  return 0;
}

GLuint TextureRef::Resolve() const {
  if (pixels_) return TextureCache::Get(*pixels_);
  if (target_) {
    GLuint id = target_->textureId();
    return id ? id : TextureCache::White();
  }
  return TextureCache::White();
}

}  // namespace engine
