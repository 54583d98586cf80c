// FireworksManager: the controller of the fireworks screen. Its object is a full-screen quad
// that catches the pointer; each press starts a line in a random bright colour, the finger's
// movement is walked pixel by pixel into the line's points, and the release launches it.
// Lines and explosions are children of this object: clearing the screen (leaving it, or the
// application pausing) destroys every child.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/single_instance.h"
#include "platform/core/vec.h"
#include "platform/gfx/physics.h"

namespace engine {
class Camera;
class PointerTarget;
class Renderer;
class SceneObject;
struct SpriteImage;
}  // namespace engine

class Line;

// FireworksManager::instance is the live controller (SingleInstance).
class FireworksManager : public engine::SingleInstance<FireworksManager> {
public:
  engine::Camera* Maincam = nullptr;
  engine::SceneObject* LineTemplate = nullptr;
  engine::SceneObject* Mecha = nullptr;
  std::vector<engine::SceneObject*> Fire;
  std::vector<std::shared_ptr<engine::SpriteImage>> FireImage;
  engine::Color8 DrawColor;
  float Size = 0.2f;
  Line* CurrentLine = nullptr;
  engine::RaycastHit hit;
  bool ClickOutside = false;
  int32_t paintLayerMask = 1;
  engine::Vec2 NewPos;
  engine::Vec2 OldPos;
  engine::Renderer* myRenderer = nullptr;
  float Speed = 0;
  float Scale = 0;
  int32_t Offset = 0;
  float WorldWidth = 0;  // world units across the screen; 0 keeps the camera as it was built

  // Called by the transition to this screen once it is shown: hides the banner and builds
  // the quad for the current screen size.
  void Setup();
  // Keeps the night sky on the whole screen when the screen changes shape (a turned phone, a
  // resized window): the same world width across the screen, and the quad rebuilt under it.
  void FollowScreen();
  // Offers every (Offset + 1)-th pixel of the walk to the current line.
  void DrawLine(int startX, int startY, int endX, int endY);
  void DrawLine(engine::Vec2 start, engine::Vec2 end);
  // A screen pixel on the quad's plane, taking the quad's centre as the world origin.
  engine::Vec3 PixelToWorld(int x, int y) const;

  // The steps of a finger's stroke, for the finger and for whatever draws as a finger does
  // (the fireworks hint): a new line under the canvas, its colour and width, the walk from one
  // screen pixel to another into its points, and the launch of its rocket.
  Line* NewLine();
  static engine::Color8 RandomBrightColor();
  static void StyleLine(Line& line, engine::ColorF color, float width);
  void Walk(Line& line, int startX, int startY, int endX, int endY);
  void Launch(Line& line, engine::ColorF color);

  void Reflect(engine::FieldVisitor& v) override;

protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;

private:
  void MousePaint();
  bool IsPointerOverUIObject() const;
  bool RayTest();
  // The pointer's position, asked of the interface and of the canvas's layers.
  engine::PointerTarget Pointer() const;
  void CreateQuad();
  void ClearScreen();
};
