// The back key's registry: enabled BackActions, and the choice of the one to press.
#include "platform/ui/back_action.h"

#include <algorithm>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

namespace engine {
namespace {
std::vector<BackAction*>& Enabled() {
  // Never destroyed: a component held by a static elsewhere may leave the list after this
  // file's statics are gone.
  static auto* list = new std::vector<BackAction*>;
  return *list;
}

// Whether a tap at the button's centre would reach it.
bool Reachable(const EventSystem& events, Button& button) {
  const auto* rt = button.object().GetComponent<RectTransform>();
  if (!rt) return false;
  PointerEventData data;
  data.position = rt->worldRect().center();
  std::vector<RaycastResult> hits;
  events.RaycastAll(data, hits);
  if (hits.empty()) return false;
  return FindHandlerInParents<PointerClickHandler>(hits.front().object) == &button.object();
}

// Draw order: the canvas's sorting order, then the place in the scene (later draws over).
struct Front {
  int sortingOrder = 0;
  size_t place = 0;
  bool operator<(const Front& o) const {
    return sortingOrder != o.sortingOrder ? sortingOrder < o.sortingOrder : place < o.place;
  }
};

Front FrontOf(SceneObject& o, const std::vector<SceneObject*>& all) {
  Front f;
  for (SceneObject* p = &o; p; p = p->parent())
    if (auto* c = p->GetComponent<Canvas>(); c && c->isRootCanvas())
      f.sortingOrder = c->sortingOrder;
  f.place = static_cast<size_t>(std::find(all.begin(), all.end(), &o) - all.begin());
  return f;
}
}  // namespace

Button* BackAction::target() const {
  return button ? button : object().GetComponent<Button>();
}

bool BackAction::Dispatch(EventSystem& events) {
  Button* best = nullptr;
  Front bestFront;
  std::vector<SceneObject*> all;
  for (BackAction* a : std::vector<BackAction*>(Enabled())) {
    Button* b = a->target();
    if (!b || !b->isActiveAndEnabled() || !b->IsInteractable() || !Reachable(events, *b)) continue;
    if (all.empty()) all = a->scene().AllObjects();
    const Front f = FrontOf(b->object(), all);
    if (!best || bestFront < f) best = b, bestFront = f;
  }
  if (!best) return false;
  events.SetSelectedGameObject(&best->object());
  PointerEventData data;
  best->OnPointerClick(data);
  return true;
}

void BackAction::OnEnable() {
  Enabled().push_back(this);
}

void BackAction::OnDisable() {
  auto& list = Enabled();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void BackAction::Reflect(FieldVisitor& v) {
  v.Ref("button", button);
}

}  // namespace engine
