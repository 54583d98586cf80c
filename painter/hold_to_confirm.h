// HoldToConfirm: a Button whose action needs the finger held on it for HoldSeconds, for a
// control a child must not set off by brushing past it (Clear). While the button is held a
// ring round it fills clockwise from the top (HoldRing); when it is full onHeld fires once,
// and the ring stays full until the finger lifts. Lifted sooner, nothing happens but a small
// sideways wiggle of the button, which tells a grown-up that it wants holding. The button's
// own onClick still runs on every tap: leave it without the action.
//
// Timing: the press's own frame starts the hold; each later frame adds its unscaled time, and
// onHeld fires in the Update of the first frame that brings the hold to HoldSeconds (at a fixed
// 1/60 s, the 60th frame after the press). A finger that slides off the button counts as
// lifted, and a return to it starts nothing until a new press. While held, every frame is
// asked for, so the ring moves.
#pragma once

#include <vector>

#include "platform/anim/value_animation.h"
#include "platform/core/component.h"
#include "platform/core/vec.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_event.h"

namespace engine {
class Button;
}

// A ring inside its rectangle, drawn as quads: a faint track all round and, over it, the part
// `fill` (0 to 1) clockwise from the top. Never a ray-cast target of its own.
class HoldRing : public engine::Cloneable<HoldRing, engine::Graphic> {
public:
  float fill = 0;
  float thickness = 0.14f;  // of the ring's outer radius, half the rectangle's side
  engine::ColorF trackColor{0, 0, 0, 0.25f};
  static constexpr int kSegments = 48;

  HoldRing() { raycastTarget = false; }
  void CollectQuads(std::vector<engine::UiQuad>& out, float alpha) const override;
  void Reflect(engine::FieldVisitor& v) override;
};

class HoldToConfirm : public engine::Cloneable<HoldToConfirm> {
public:
  engine::Button* button = nullptr;
  HoldRing* ring = nullptr;  // shown only while the button is held
  float HoldSeconds = 1;
  engine::UiEvent<> onHeld;

  HoldToConfirm() = default;
  // A copy takes the settings and bindings, never a hold or a wiggle in progress.
  HoldToConfirm(const HoldToConfirm& o)
      : Cloneable(o),
        button(o.button),
        ring(o.ring),
        HoldSeconds(o.HoldSeconds),
        onHeld(o.onHeld) {}

  // How far the hold has come, 0 to 1 (1 from the moment onHeld fired until the finger lifts).
  float progress() const;
  bool held() const { return holding_; }

  void Reflect(engine::FieldVisitor& v) override;

protected:
  void Update() override;
  void OnDisable() override;

private:
  void Wiggle();
  void StopWiggle();
  void ShowRing();

  bool holding_ = false;
  bool fired_ = false;
  bool slidOff_ = false;  // the press went off the button: nothing until it is lifted
  double heldSeconds_ = 0;
  engine::ValueAnimation wiggle_;
  engine::Vec2 wiggleOffset_;  // what the wiggle has added to the button's position
};
