/*
 * Maps between world, camera and pixel coordinates and draws the scene's renderers with the
 * result. The object's transform, stripped of scale, gives the camera frame; the conversions and
 * the view matrix derive from it, while orthographicSize and the target's aspect give the extent.
 * Render selects the target, clears it, gathers visible renderers, sorts them and draws them in
 * that order. Nothing is cached, so changes to the object, the target or the screen count at the
 * next call.
 */
#include "platform/gfx/camera.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/gfx/gl_internal.h"
#include "platform/gfx/renderer.h"

namespace engine {

int Camera::pixelWidth() const {
  return targetTexture ? targetTexture->width() : Screen::width;
}
int Camera::pixelHeight() const {
  return targetTexture ? targetTexture->height() : Screen::height;
}

float Camera::aspect() const {
  int h = pixelHeight();
  // 540 by 960 pixels give 0.5625; a height of zero falls back to 1 instead of dividing.
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.f;
}

Mat4 Camera::cameraToWorldMatrix() const {
  // Position and rotation of the object; its scale does not change the view.
  Mat4 m = object().localToWorld();
  for (int col = 0; col < 3; ++col) {
    // Each of the first three columns is the image of one local axis, and its length is the scale
    // along that axis.
    Vec3 axis{m.at(0, col), m.at(1, col), m.at(2, col)};
    float len = axis.Length();
    if (len > 0) axis = axis / len;
    m.at(0, col) = axis.x, m.at(1, col) = axis.y, m.at(2, col) = axis.z;
  }
  return m;
}

Mat4 Camera::worldToCameraMatrix() const {
  // The flip comes after the inverse: a point 5 units ahead has z = 5 in camera space and -5 in GL
  // view space.
  return Mat4::Scale({1, 1, -1}) * cameraToWorldMatrix().Inverse();
}

Mat4 Camera::projectionMatrix() const {
  // These are half extents: size 5 at aspect 0.5625 shows 5.625 by 10 world units.
  float h = orthographicSize, w = orthographicSize * aspect();
  return Mat4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
}

Vec3 Camera::forward() const {
  Vec3 f = cameraToWorldMatrix().TransformVector({0, 0, 1});
  float len = f.Length();
  return len > 0 ? f / len : Vec3{0, 0, 1};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
  float pw = static_cast<float>(std::max(pixelWidth(), 1));
  float ph = static_cast<float>(std::max(pixelHeight(), 1));
  float h = orthographicSize, w = orthographicSize * aspect();
  // Pixels map to -1..1 and then to half extents. On a 540 by 960 target with size 5, (540, 480,
  // 2) becomes (2.8125, 0, 2) in camera space.
  Vec3 local{(s.x / pw * 2 - 1) * w, (s.y / ph * 2 - 1) * h, s.z};
  return cameraToWorldMatrix().TransformPoint(local);
}

std::vector<Vec3> ScreenCornersInWorld(const Camera* camera) {
  const float W = static_cast<float>(Screen::width);
  const float H = static_cast<float>(Screen::height);
  // For a camera at z = -10 the depth is 10.01, which lands on z = 0.01 when it looks along +z.
  const float depth = camera ? 0.01f - camera->object().position().z : 0.01f;
  std::vector<Vec3> corners;
  for (Vec2 s : {Vec2{0, 0}, Vec2{0, H}, Vec2{W, H}, Vec2{W, 0}})
    corners.push_back(camera ? camera->ScreenToWorldPoint({s.x, s.y, depth})
                             : Vec3{s.x, s.y, depth});
  return corners;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  // Uses the unflipped camera frame, so the returned z is positive in front, as ScreenToWorldPoint
  // expects it.
  Vec3 local = cameraToWorldMatrix().Inverse().TransformPoint(world);
  float h = orthographicSize, w = orthographicSize * aspect();
  float pw = static_cast<float>(pixelWidth()), ph = static_cast<float>(pixelHeight());
  return {(local.x / w + 1) * 0.5f * pw, (local.y / h + 1) * 0.5f * ph, local.z};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  return Ray(ScreenToWorldPoint({screen.x, screen.y, nearClipPlane}), forward());
}

void Camera::Render() {
  RenderTarget::SetActive(targetTexture);
  if (targetTexture && !targetTexture->created()) return;  // cannot be created
  if (clearFlags == CameraClearFlags::SolidColor) {
    // glClear obeys the scissor test, so a scissor box left on would limit the clear to that box.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(backgroundColor.r, backgroundColor.g, backgroundColor.b, backgroundColor.a);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  RenderContext ctx;
  ctx.camera = this;
  ctx.view = worldToCameraMatrix();
  ctx.viewProjection = projectionMatrix() * ctx.view;
  Mat4 toWorld = cameraToWorldMatrix();
  ctx.right = toWorld.TransformVector({1, 0, 0});
  ctx.up = toWorld.TransformVector({0, 1, 0});

  struct Item {
    Renderer* renderer;
    float distance;
  };
  std::vector<Item> items;
  for (SceneObject* o : object().scene().AllObjects()) {
    // Masking with 31 keeps the shift within the 32 bits of the mask.
    if (!o->activeInHierarchy() || !(cullingMask & (1u << (o->layer() & 31)))) continue;
    for (Renderer* r : o->GetComponents<Renderer>()) {
      if (!r->isActiveAndEnabled()) continue;
      // View space looks down -z: a larger -z is farther away.
      items.push_back({r, -ctx.view.TransformPoint(r->bounds().center).z});
    }
  }
  // Lower sortingOrder draws first and so ends up beneath; within one order the farthest bounds
  // centre goes first. The stable sort keeps full ties in the order they were gathered, so they do
  // not flicker between frames.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.renderer->sortingOrder != b.renderer->sortingOrder)
      return a.renderer->sortingOrder < b.renderer->sortingOrder;
    return a.distance > b.distance;
  });
  // Without a depth test the draw order alone decides what covers what, and without culling faces
  // show from both sides.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  for (const Item& item : items) item.renderer->Render(ctx);
  gl::CheckError("Camera::Render");
}

std::vector<Camera*> Camera::allCameras(Scene* scene) {
  if (!scene) scene = Scene::current();
  std::vector<Camera*> out;
  if (!scene) return out;
  for (SceneObject* o : scene->AllObjects())
    for (Camera* c : o->GetComponents<Camera>())
      if (c->isActiveAndEnabled()) out.push_back(c);
  return out;
}

Camera* Camera::main(Scene* scene) {
  Camera* best = nullptr;
  // The strict comparison lets the earlier camera win when depths are equal. The result is null if
  // no enabled camera draws to the screen.
  for (Camera* c : allCameras(scene))
    if (!c->targetTexture && (!best || c->depth < best->depth)) best = c;
  return best;
}

void Camera::Reflect(FieldVisitor& v) {
  v.Field("orthographicSize", orthographicSize);
  v.Field("nearClipPlane", nearClipPlane);
  v.Field("farClipPlane", farClipPlane);
  v.Field("depth", depth);
  v.Field("clearFlags", clearFlags);
  v.Field("backgroundColor", backgroundColor);
}

}  // namespace engine
