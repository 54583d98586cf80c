// FireworksHint: shows a child who has not touched the fireworks screen for a while what to do
// there. After IdleSeconds without a touch a ghost hand (FireworksHintFinger) presses on the
// sky, draws a dotted line across it and lifts; the line is made and launched by the manager's
// own stroke steps, so its rocket flies and bursts as a finger's line does, only smaller. A
// touch stops the hand and the line it is drawing at once and starts the wait again, as the
// end of every showing does. While it waits it asks the main loop for a wake-up at the end of
// the wait, never for frames, so a quiet screen still draws nothing.
#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/core/vec.h"

namespace engine {
class Material;
}

class FireworksManager;
class Line;

class FireworksHint : public engine::Cloneable<FireworksHint> {
public:
  FireworksManager* Manager = nullptr;
  // Inactive: the hand, a sprite whose origin is its fingertip.
  engine::SceneObject* FingerTemplate = nullptr;
  // The dotted line's material (a dot and a gap, repeated once per line width).
  std::shared_ptr<engine::Material> Trail;
  float IdleSeconds = 3;
  float LineWidth = 0.2f;      // world units; a finger's line is FireworksManager::Size
  float RocketScale = 0.6f;    // of a finger's rocket
  float PressSeconds = 0.35f;  // the hand fades in where it will press
  float DrawSeconds = 1.2f;    // from the press to the lift
  float LiftSeconds = 0.35f;   // the hand fades out after the lift

  // Whether the hand is on the sky now.
  bool showing() const { return static_cast<bool>(finger_); }

  void Reflect(engine::FieldVisitor& v) override;

protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;
  void Update() override;

private:
  engine::FrameTask Show();
  // Ends a showing at once: the hand goes, and the line with it unless it has launched.
  void Stop();
  // The hand's fingertip at a fraction of its way across the screen, in screen pixels.
  engine::Vec2 PathAt(float t) const;
  void PlaceFinger(engine::Vec2 screen, float alpha);

  double quietSince_ = 0;  // Time::realtimeSinceStartup of the last touch or showing's end
  engine::ObjectHandle finger_;
  engine::ObjectHandle line_;  // the line being drawn, until it launches
};
