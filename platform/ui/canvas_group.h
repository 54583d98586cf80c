// CanvasGroup: settings for a whole subtree of the user interface.
//   alpha           - multiplies the opacity of everything inside (nested groups multiply);
//   blocksRaycasts  - while true the group catches the pointer over its own rectangle, even
//                     where no element is, and its elements can be hit; while false nothing
//                     inside it can be hit;
//   interactable    - while false no control inside reacts (any such ancestor disables them).
#pragma once

#include "platform/core/component.h"

namespace engine {

class SceneObject;

class CanvasGroup : public Cloneable<CanvasGroup> {
public:
  float alpha() const { return alpha_; }
  void SetAlpha(float a);  // clamped to 0..1
  bool blocksRaycasts = true;
  bool interactable = true;

  // Product of the alphas of every enabled group on o and above it.
  static float EffectiveAlpha(const SceneObject& o);
  // False when an enabled group on o or above it is not interactable.
  static bool AllowsInteraction(const SceneObject& o);
  // False when an enabled group on o or above it does not block raycasts.
  static bool AllowsRaycast(const SceneObject& o);

  void Reflect(FieldVisitor& v) override;

private:
  float alpha_ = 1;
};

}  // namespace engine
