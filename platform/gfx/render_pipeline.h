// RenderPipeline: one frame of drawing. Every enabled camera renders: cameras with a render
// target first, then the screen cameras, each group by increasing depth (ties in tree order);
// then the overlays run (the UI renderer registers one) with the screen active and a screen
// pixel matrix loaded. Presenting (swapping buffers) is the backend's job.
#pragma once

#include <functional>

namespace engine {

class Scene;

namespace RenderPipeline {

// Registers RenderFrame on the scene's render phase; returns the hook id (Scene::RemoveHook).
int Install(Scene& scene);
// Renders the scene's cameras and the overlays. With no screen camera the screen is cleared to
// black, so a frame never shows stale pixels.
void RenderFrame(Scene& scene);

// Overlays draw after the cameras, in increasing order (ties in registration order).
int AddOverlay(std::function<void()> draw, int order = 0);
void RemoveOverlay(int id);

}  // namespace RenderPipeline
}  // namespace engine
