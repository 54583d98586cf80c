/*
 * Draws one frame in a fixed order: the scene's cameras, then the overlays on the screen. Install
 * ties RenderFrame to the scene's render phase. The overlays sit in one list shared by all scenes,
 * kept sorted as they are added, so a frame only has to walk it.
 */
#include "platform/gfx/render_pipeline.h"

#include <algorithm>
#include <vector>

#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/gl_internal.h"
#include "platform/gfx/immediate.h"
#include "platform/gfx/material.h"

namespace engine::RenderPipeline {

namespace {

struct Overlay {
  int id;
  int order;
  std::function<void()> draw;
};

std::vector<Overlay>& overlays() {
  static std::vector<Overlay> list;
  return list;
}

int g_nextOverlay = 1;

}  // namespace

int Install(Scene& scene) {
  Scene* s = &scene;
  // The hook holds a plain pointer, so the scene must still exist whenever the hook runs.
  return scene.AddHook(FramePhase::Render, [s] { RenderFrame(*s); });
}

void RenderFrame(Scene& scene) {
  std::vector<Camera*> cameras = Camera::allCameras(&scene);
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) {
    bool aOff = a->targetTexture != nullptr, bOff = b->targetTexture != nullptr;
    // Off-screen cameras go first so that screen cameras can sample textures drawn in the same
    // frame.
    if (aOff != bOff) return aOff;
    return a->depth < b->depth;
  });
  bool screenCamera = std::any_of(cameras.begin(), cameras.end(),
                                  [](Camera* c) { return c->targetTexture == nullptr; });
  for (Camera* c : cameras) c->Render();
  // The last camera may have left its own target bound; the clear and the overlays must reach the
  // screen.
  RenderTarget::SetActive(nullptr);
  if (!screenCamera) {
    // The scissor test also limits glClear, so it is switched off to cover the whole screen.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  Material::ClearActivePass();
  Immediate::PushMatrix();
  Immediate::LoadPixelMatrix();
  // Copy: an overlay may add or remove overlays while it runs.
  std::vector<Overlay> list = overlays();
  for (const Overlay& o : list)
    if (o.draw) o.draw();
  Immediate::PopMatrix();
  Material::ClearActivePass();
  TextureCache::EndFrame();
  // The screen stays active for the backend's swap.
  RenderTarget::SetActive(nullptr);
}

int AddOverlay(std::function<void()> draw, int order) {
  int id = g_nextOverlay++;
  auto& list = overlays();
  // Inserts after entries of equal order, which keeps registration order: adding order 0 to 0, 0,
  // 5 places it at index 2.
  auto at = std::upper_bound(list.begin(), list.end(), order,
                             [](int o, const Overlay& item) { return o < item.order; });
  list.insert(at, {id, order, std::move(draw)});
  return id;
}

void RemoveOverlay(int id) {
  // An unknown id changes nothing. An overlay removed during a frame can still run once more from
  // that frame's copy.
  std::erase_if(overlays(), [id](const Overlay& o) { return o.id == id; });
}

}  // namespace engine::RenderPipeline
