// ScreenFollower: keeps the layouts made once at start-up in step with the screen when it
// changes size or shape while the game runs (a resized window, a rotated phone). The
// interface canvases follow by themselves; this moves what was computed from the screen once:
// the main camera's pixel scale, the banner inset of the gallery and of the painter's
// drawing area, the painting quad, and the fireworks' camera and sky.
#pragma once

#include "platform/core/component.h"

namespace engine {
class Camera;
}
class GameManager;
class Painter;

class ScreenFollower : public engine::Cloneable<ScreenFollower> {
public:
  engine::Camera* mainCamera = nullptr;  // one world unit per screen pixel
  GameManager* game = nullptr;
  Painter* painter = nullptr;

  void Reflect(engine::FieldVisitor& v) override;

protected:
  void Start() override;
  // Runs before the painter reads the pointer (this object comes first in the scene).
  void Update() override;

private:
  void Follow();
  unsigned revision_ = 0;  // the screen revision the layouts were made for
};
