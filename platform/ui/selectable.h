// Selectable: the base of controls (Button, Toggle). It knows whether the control reacts
// (its own flag and every CanvasGroup above it) and shows a pressed look while the pointer
// holds it down: a tint of the target graphic and a scale of the object.
#pragma once

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/ui/event_handlers.h"

namespace engine {

class Graphic;

class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
public:
  bool interactable = true;
  Graphic* targetGraphic = nullptr;  // tinted by the pressed and disabled looks
  ColorF normalColor = ColorF::White();
  ColorF pressedColor{0.78f, 0.78f, 0.78f, 1};
  ColorF disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float pressedScale = 1;  // scale of the object while pressed (1: no change)

  // Own flag and every enclosing CanvasGroup.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;

  void Reflect(FieldVisitor& v) override;

protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;  // follows interactable changes made during the frame
  void ApplyLook();

private:
  bool pressed_ = false;
  bool scaled_ = false;
  Vec3 restScale_{1, 1, 1};
};

}  // namespace engine
