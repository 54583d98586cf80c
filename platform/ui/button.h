// Button: a control that raises onClick when pressed and released on it while interactable.
#pragma once

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace engine {

class Button : public Cloneable<Button, Selectable>, public PointerClickHandler {
public:
  UiEvent<> onClick;

  void OnPointerClick(PointerEventData& data) override;
  void Reflect(FieldVisitor& v) override;
};

}  // namespace engine
