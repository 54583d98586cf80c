// Camera: an orthographic view of the scene into a RenderTarget or the screen. It looks along
// its object's +z axis, with +y up; orthographicSize is half the view height in world units and
// the width follows the aspect of the target (or the screen). Screen points are pixels of the
// target (or screen) with the origin at the bottom-left and z the distance in front of the
// camera, in world units.
//
// Limits: orthographic only; the view always covers the whole target (no viewport rectangle);
// no depth buffer: renderers are drawn back to front (see Renderer::sortingOrder).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/mat4.h"
#include "platform/gfx/physics.h"
#include "platform/gfx/render_target.h"

namespace engine {

class Scene;

enum class CameraClearFlags { SolidColor, Nothing };

class Camera : public Cloneable<Camera> {
public:
  float orthographicSize = 5;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;  // cameras of one kind draw in increasing depth
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  ColorF backgroundColor{0, 0, 0, 1};
  uint32_t cullingMask = 0xFFFFFFFFu;     // layers drawn
  RenderTarget* targetTexture = nullptr;  // none: the screen

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // Camera space: x right, y up, z forward (world units, not scaled by the object).
  Mat4 cameraToWorldMatrix() const;
  // World to GL view space (forward is -z), for projection matrices.
  Mat4 worldToCameraMatrix() const;
  Mat4 projectionMatrix() const;
  Vec3 forward() const;

  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // From the near plane at the screen point, along forward.
  Ray ScreenPointToRay(Vec2 screen) const;
  Ray ScreenPointToRay(Vec3 screen) const { return ScreenPointToRay(screen.xy()); }

  // Clears (by clearFlags) and draws the renderers on the culling mask into the target.
  void Render();

  // Enabled cameras of the scene (Scene::current() by default), in tree order.
  static std::vector<Camera*> allCameras(Scene* scene = nullptr);
  // The first enabled camera that draws to the screen, by depth.
  static Camera* main(Scene* scene = nullptr);

  void Reflect(FieldVisitor& v) override;
};

// The screen's corners (bottom-left, top-left, top-right, bottom-right) on the world plane
// z = 0.01, just in front of the plane z = 0, through `camera` looking along +z; without a
// camera, the screen's pixels themselves on that plane. Full-screen quads are built on them.
std::vector<Vec3> ScreenCornersInWorld(const Camera* camera);

}  // namespace engine
