#include "platform/ui/screen_rect_providers.h"

#include <vector>

#include "platform/tools/screen_rects.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

namespace engine {

void RegisterUiScreenRectProviders() {
  static const bool done = [] {
    ScreenRects::Register([](const SceneObject& o) -> std::optional<ScreenRect> {
      auto* rt = o.GetComponent<RectTransform>();
      if (!rt || !o.GetComponentInParent<Canvas>()) return std::nullopt;
      RefreshUserInterface();
      const Rect r = rt->worldRect();
      return ScreenRect{r.x, r.y, r.width, r.height};
    });
    ObjectFacts::Register([](SceneObject& o, FieldVisitor& v) {
      auto* rt = o.GetComponent<RectTransform>();
      if (!rt) return;
      Vec2 anchored = rt->anchoredPosition(), size = rt->size(), delta = rt->sizeDelta();
      v.Field("anchoredPosition", anchored);
      v.Field("sizeDelta", delta);
      v.Field("size", size);
      // On screen, in pixels (its lower-left corner and its size): with the screen's density
      // in the dump, what a finger meets in millimetres.
      if (o.GetComponentInParent<Canvas>()) {
        const Rect r = rt->worldRect();
        Vec2 corner = r.min(), pixels = r.size();
        v.Field("screenCorner", corner);
        v.Field("screenSize", pixels);
      }
    });
    // The element a press there would go to, as the event system's own press finds it.
    PressTargets::Register([](Vec2 screen) -> SceneObject* {
      const EventSystem* events = EventSystem::current();
      if (!events) return nullptr;
      PointerEventData data;
      data.position = screen;
      std::vector<RaycastResult> hits;
      events->RaycastAll(data, hits);
      return hits.empty() ? nullptr : hits.front().object;
    });
    return true;
  }();
  (void)done;
}

}  // namespace engine
