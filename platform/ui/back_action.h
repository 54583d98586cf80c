// BackAction: marks the control that closes or leaves its screen or panel (a back arrow, a
// close cross), so that the system's back key does what a tap on that control would. Every
// screen and panel with such a control puts one on it; a new panel joins the same way, and
// nothing keeps a list of screens. A screen without one (the home screen) ignores the key, so
// a child cannot quit by accident.
//
// Which control the key presses: of the marked buttons that are active, enabled, interactable
// and reachable (a tap at their centre would land on them, not on a panel over them or the
// fade overlay that blocks input during a change of screen), the frontmost one. While a finger
// is down the key waits: a gesture in progress is not cut short.
#pragma once

#include "platform/core/component.h"

namespace engine {

class Button;
class EventSystem;

class BackAction : public Cloneable<BackAction> {
public:
  // The button pressed; nullptr: the Button on this object.
  Button* button = nullptr;

  // Presses the control the back key means now, as a tap would (it becomes the event
  // system's selection, then clicks). Returns whether one was pressed.
  static bool Dispatch(EventSystem& events);

  void Reflect(FieldVisitor& v) override;

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  Button* target() const;
};

}  // namespace engine
