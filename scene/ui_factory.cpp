/*
 * Builds interface objects in two steps: Stretch, At and EdgeStrip only work out a Place, and Rect
 * turns a Place into a scene object with a RectTransform. The image, toggle and text builders add
 * their components to such an object, and the button builder starts from an image.
 */
#include "scene/ui_factory.h"

namespace ui {

Place Stretch(float left, float bottom, float right, float top) {
  Place p;
  p.anchorMin = {0, 0};
  p.anchorMax = {1, 1};
  // The size is relative to the anchored area and the pivot is central, so uneven margins also
  // shift the centre. In a parent 400 wide, left 20 and right 60 give position -20 and size -80:
  // 320 wide, running from 20 to 340.
  p.position = {(left - right) * 0.5f, (bottom - top) * 0.5f};
  p.size = {-(left + right), -(bottom + top)};
  return p;
}

Place At(Vec2 anchor, Vec2 position, Vec2 size) {
  Place p;
  p.anchorMin = p.anchorMax = p.pivot = anchor;
  p.position = position;
  p.size = size;
  return p;
}

Place EdgeStrip(float edgeY, float height) {
  Place p;
  p.anchorMin = {0, edgeY};
  p.anchorMax = {1, edgeY};
  // With the pivot on the same edge as the anchors, the height grows inwards from either edge.
  p.pivot = {0.5f, edgeY};
  p.size = {0, height};
  return p;
}

SceneObject* Rect(engine::Scene& scene, const std::string& name, SceneObject* parent,
                  const Place& place) {
  SceneObject* o = scene.CreateObject(name, parent);
  o->AddComponent<engine::RectTransform>().Place(place.anchorMin, place.anchorMax, place.pivot,
                                                 place.position, place.size);
  return o;
}

engine::Image& Image(engine::Scene& scene, const std::string& name, SceneObject* parent,
                     const Place& place, std::shared_ptr<engine::SpriteImage> sprite,
                     engine::ColorF color) {
  SceneObject* o = Rect(scene, name, parent, place);
  auto& image = o->AddComponent<engine::Image>();
  image.sprite = std::move(sprite);
  image.color = color;
  // Without a sprite there are no proportions to keep, so the colour fills the whole place. A
  // caller that passes null and sets a sprite later must set this flag itself.
  image.preserveAspect = image.sprite != nullptr;
  return image;
}

engine::Button& Button(engine::Scene& scene, const std::string& name, SceneObject* parent,
                       const Place& place, std::shared_ptr<engine::SpriteImage> sprite) {
  engine::Image& image = Image(scene, name, parent, place, std::move(sprite));
  auto& button = image.object().AddComponent<engine::Button>();
  button.targetGraphic = &image;
  button.pressedScale = 0.92f;
  return button;
}

engine::Toggle& Toggle(engine::Scene& scene, const std::string& name, SceneObject* parent,
                       const Place& place, std::shared_ptr<engine::SpriteImage> onSprite,
                       std::shared_ptr<engine::SpriteImage> offSprite) {
  SceneObject* o = Rect(scene, name, parent, place);
  // Both looks fill the same rectangle, so switching between them moves nothing.
  engine::Image& off = Image(scene, "Off", o, Stretch(), std::move(offSprite));
  engine::Image& on = Image(scene, "On", o, Stretch(), std::move(onSprite));
  auto& toggle = o->AddComponent<engine::Toggle>();
  toggle.graphic = &on;
  toggle.offGraphic = &off;
  toggle.targetGraphic = &on;
  toggle.pressedScale = 0.92f;
  return toggle;
}

engine::Text& Text(engine::Scene& scene, const std::string& name, SceneObject* parent,
                   const Place& place, const std::string& text, float size, engine::ColorF color) {
  SceneObject* o = Rect(scene, name, parent, place);
  auto& t = o->AddComponent<engine::Text>();
  t.text = text;
  t.fontSize = size;
  t.color = color;
  t.alignment = engine::TextAnchor::MiddleCenter;
  return t;
}

}  // namespace ui
