// Whole-target operations: the copy pass (blit), the exact GPU copy, read-back of the active target
// or the screen, the screen framebuffer's identity, and the little raster state flat 2D drawing
// sets.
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

// Copies every pixel of source into dest on the GPU, exactly (no filtering, no blending), with
// no read-back: dest takes source's size first. False (dest unchanged or empty) when either
// target cannot be created. Leaves the active render target as it was.
bool CopyPixels(RenderTarget& source, RenderTarget& dest);
// Copies rect of one target to the same place in another (nullptr: the screen), byte for byte,
// unblended, with the clip off (and left off). Leaves the active render target as it was. False
// when either target cannot be made or the rectangle is empty.
bool CopyRect(RenderTarget* from, RenderTarget* to, RectInt rect);

// Reads rect of the active target (or the screen) into dst at (dstX, dstY). Rows come
// bottom-up, like PixelTexture rows. Parts outside the source or dst are skipped; returns
// false when nothing was read. dst's version is not bumped: call dst.Apply() to upload it.
bool ReadPixels(RectInt rect, PixelTexture& dst, int dstX, int dstY);

// The whole screen (default framebuffer, Screen::width x Screen::height) as a new texture.
PixelTexture ReadScreen();

// The framebuffer that means "the screen" (0 on desktop; some platforms give another).
void SetScreenFramebuffer(GpuHandle fbo);
GpuHandle screenFramebuffer();

// Whether a GPU context seems current; nothing should draw without one.
bool HasContext();

// Flat 2D drawing: no depth test, no face culling, no clip.
void BeginFlatDrawing();
// Limits drawing to rect of the active target (pixels, bottom-left origin); nullptr draws
// everywhere again.
void SetClip(const RectInt* rect);

// Waits until the GPU has finished every command given so far (benchmarks time whole frames).
void Finish();

// Size of the active target, or of the screen.
int activeWidth();
int activeHeight();

}  // namespace Graphics
}  // namespace engine
