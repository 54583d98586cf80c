// Whole-target operations: the copy pass (blit), read-back of the active target or the screen,
// and the screen framebuffer's identity.
#pragma once

#include "platform/core/pixel_texture.h"
#include "platform/gfx/gpu_texture.h"
#include "platform/gfx/render_target.h"

namespace engine {

class Material;

namespace Graphics {

// Copies source over the whole of dest, scaled to dest's size with the source's own filter
// mode. With a material, its "_MainTex" is set to source and its pass draws the full-target
// quad (with the material's blend mode); without one the pixels are copied unblended. Leaves
// the active render target as it was. An empty source copies white; source == dest is refused.
void Blit(TextureRef source, RenderTarget& dest, Material* material = nullptr);

// Reads rect of the active target (or the screen) into dst at (dstX, dstY). Rows come
// bottom-up, like PixelTexture rows. Parts outside the source or dst are skipped; returns
// false when nothing was read. dst's version is not bumped: call dst.Apply() to upload it.
bool ReadPixels(RectInt rect, PixelTexture& dst, int dstX, int dstY);

// The whole screen (default framebuffer, Screen::width x Screen::height) as a new texture.
PixelTexture ReadScreen();

// The framebuffer that means "the screen" (0 on desktop; some platforms give another).
void SetScreenFramebuffer(GLuint fbo);
GLuint screenFramebuffer();

// Size of the active target, or of the screen.
int activeWidth();
int activeHeight();

}  // namespace Graphics
}  // namespace engine
