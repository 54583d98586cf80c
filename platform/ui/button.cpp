/*
 * Raises onClick for a delivered click, after checking that the button is active and interactable.
 */
#include "platform/ui/button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::Reflect(FieldVisitor& v) {
  Selectable::Reflect(v);
  onClick.Reflect(v, "onClick");
}

}  // namespace engine
