/*
 * Turns pointer presses and interactability into a tint and a scale. The handlers just record
 * whether the pointer is down; ApplyLook derives the whole look from that state, and running it
 * again each frame picks up changes to the flags or groups.
 */
#include "platform/ui/selectable.h"

#include "platform/core/scene_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"

namespace engine {

bool Selectable::IsInteractable() const {
  return interactable && CanvasGroup::AllowsInteraction(object());
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  ApplyLook();
}

void Selectable::OnPointerUp(PointerEventData&) {
  // Not gated by IsInteractable, so a control switched off while held is still released.
  pressed_ = false;
  ApplyLook();
}

void Selectable::OnEnable() {
  ApplyLook();
}

void Selectable::OnDisable() {
  pressed_ = false;
  ApplyLook();
}

void Selectable::LateUpdate() {
  ApplyLook();
}

void Selectable::ApplyLook() {
  const bool interactive = IsInteractable();
  const bool showPressed = pressed_ && interactive && isActiveAndEnabled();
  if (targetGraphic)
    targetGraphic->stateTint = !interactive  ? disabledColor
                               : showPressed ? pressedColor
                                             : normalColor;
  // Continues while scaled_ is set, so the scale is restored even if pressedScale became 1 during
  // the press.
  if (pressedScale == 1 && !scaled_) return;
  SceneObject& o = object();
  if (showPressed && !scaled_) {
    // scaled_ keeps repeated calls from compounding: a scale of 2 at 0.9 stays 1.8, and release
    // restores the saved 2.
    restScale_ = o.localScale();
    o.SetLocalScale(restScale_ * pressedScale);
    scaled_ = true;
  } else if (!showPressed && scaled_) {
    o.SetLocalScale(restScale_);
    scaled_ = false;
  }
}

void Selectable::Reflect(FieldVisitor& v) {
  v.Field("interactable", interactable);
  v.Ref("targetGraphic", targetGraphic);
  v.Field("normalColor", normalColor);
  v.Field("pressedColor", pressedColor);
  v.Field("disabledColor", disabledColor);
  v.Field("pressedScale", pressedScale);
}

}  // namespace engine
