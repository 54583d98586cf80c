#include "platform/ui/rect_mask.h"

#include "platform/core/scene_object.h"
#include "platform/ui/scroll_rect.h"

namespace engine {

bool IsMasking(const SceneObject& o) {
  if (auto* m = o.GetComponent<RectMask>(); m && m->enabled()) return true;
  // A scroll view without a viewport of its own uses its own rectangle.
  if (auto* s = o.GetComponent<ScrollRect>(); s && s->enabled() && !s->viewport) return true;
  if (const SceneObject* p = o.parent())
    for (ScrollRect* s : p->GetComponents<ScrollRect>())
      if (s->enabled() && s->viewport && &s->viewport->object() == &o) return true;
  if (auto* s = o.GetComponent<ScrollRect>();
      s && s->enabled() && s->viewport && &s->viewport->object() == &o)
    return true;
  return false;
}

}  // namespace engine
