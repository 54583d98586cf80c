// Small helpers that build user-interface objects: a rectangle with anchors, an image, a
// button with its pressed look, a toggle with on and off looks, a text.
#pragma once

#include <memory>
#include <string>

#include "platform/core/scene.h"
#include "platform/gfx/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace ui {

using engine::SceneObject;
using engine::Vec2;

struct Place {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position{};  // anchored position
  Vec2 size{};      // size delta
};

// Fills the parent's rectangle, inset by the given margins.
Place Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
// A fixed-size element hanging from one point of the parent (anchor = pivot).
Place At(Vec2 anchor, Vec2 position, Vec2 size);
// A full-width strip of a height hanging from the parent's top (edgeY 1) or standing on its
// bottom (edgeY 0).
Place EdgeStrip(float edgeY, float height);

SceneObject* Rect(engine::Scene& scene, const std::string& name, SceneObject* parent,
                  const Place& place);
engine::Image& Image(engine::Scene& scene, const std::string& name, SceneObject* parent,
                     const Place& place, std::shared_ptr<engine::SpriteImage> sprite,
                     engine::ColorF color = engine::ColorF::White());
engine::Button& Button(engine::Scene& scene, const std::string& name, SceneObject* parent,
                       const Place& place, std::shared_ptr<engine::SpriteImage> sprite);
engine::Toggle& Toggle(engine::Scene& scene, const std::string& name, SceneObject* parent,
                       const Place& place, std::shared_ptr<engine::SpriteImage> onSprite,
                       std::shared_ptr<engine::SpriteImage> offSprite);
engine::Text& Text(engine::Scene& scene, const std::string& name, SceneObject* parent,
                   const Place& place, const std::string& text, float size,
                   engine::ColorF color = engine::ColorF::Black());

}  // namespace ui
