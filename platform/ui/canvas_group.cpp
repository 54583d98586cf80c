/*
 * Holds opacity and input settings that apply to a whole subtree. The static queries walk from an
 * object up through its parents and combine the enabled groups found on the way.
 */
#include "platform/ui/canvas_group.h"

#include <algorithm>

#include "platform/core/scene_object.h"

namespace engine {

void CanvasGroup::SetAlpha(float a) {
  alpha_ = std::clamp(a, 0.f, 1.f);
}

// Groups on o itself count too: 0.5 on o and 0.5 on its parent give 0.25, and no group at all
// gives 1.
float CanvasGroup::EffectiveAlpha(const SceneObject& o) {
  float a = 1;
  for (const SceneObject* p = &o; p; p = p->parent())
    for (CanvasGroup* g : p->GetComponents<CanvasGroup>())
      if (g->enabled()) a *= g->alpha_;
  return a;
}

bool CanvasGroup::AllowsInteraction(const SceneObject& o) {
  for (const SceneObject* p = &o; p; p = p->parent())
    for (CanvasGroup* g : p->GetComponents<CanvasGroup>())
      if (g->enabled() && !g->interactable) return false;
  return true;
}

bool CanvasGroup::AllowsRaycast(const SceneObject& o) {
  for (const SceneObject* p = &o; p; p = p->parent())
    for (CanvasGroup* g : p->GetComponents<CanvasGroup>())
      if (g->enabled() && !g->blocksRaycasts) return false;
  return true;
}

void CanvasGroup::Reflect(FieldVisitor& v) {
  float a = alpha_;
  v.Field("alpha", a);
  // Goes through SetAlpha so that a value changed by the visitor is clamped as well: 1.5 becomes
  // 1.
  SetAlpha(a);
  v.Field("blocksRaycasts", blocksRaycasts);
  v.Field("interactable", interactable);
}

}  // namespace engine
