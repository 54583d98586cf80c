/*
 * Keeps a boolean and the visibility of two optional graphics in step, with clicks going through
 * the notifying setter.
 */
#include "platform/ui/toggle.h"

#include "platform/core/scene_object.h"
#include "platform/ui/graphic.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  // State and graphics change before the event, so listeners see the new value.
  isOn_ = on;
  ShowState();
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowState();
}

void Toggle::ShowState() {
  if (graphic) graphic->SetEnabled(isOn_);
  if (offGraphic) offGraphic->SetEnabled(!isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowState();
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::Reflect(FieldVisitor& v) {
  Selectable::Reflect(v);
  v.Ref("graphic", graphic);
  v.Ref("offGraphic", offGraphic);
  // The visitor edits a copy; a change then reaches the graphics visited above, without notifying.
  bool on = isOn_;
  v.Field("isOn", on);
  if (on != isOn_) SetIsOnWithoutNotify(on);
  onValueChanged.Reflect(v, "onValueChanged");
}

}  // namespace engine
