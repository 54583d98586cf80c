/*
 * Fits each root canvas to the screen, then lays out the elements beneath it. Refresh sets the
 * canvas object's own transform and rectangle first, and SyncTree then walks the flat node list
 * from tree(), so children are placed against a current root. LateUpdate runs this pair for its
 * own canvas, RefreshUserInterface for all enabled roots on demand. Both enabling and disabling
 * edit one shared list, whose order settles ties in RootCanvases.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/core/screen.h"
#include "platform/ui/layout.h"
#include "platform/ui/oriented_place.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen_rect_providers.h"
#include "platform/ui/ui_renderer.h"

namespace engine {
namespace {
std::vector<Canvas*>& Enabled() {
  // Never destroyed: a component held by a static elsewhere may leave the list after this
  // file's statics are gone.
  static auto* list = new std::vector<Canvas*>;
  return *list;
}

// Places, sizes and arranges every active element, parents before their children.
void SyncTree(const UiTree& tree) {
  const std::span<const UiNode> nodes = tree.nodes();
  for (size_t i = 0; i < nodes.size();) {
    const UiNode& n = nodes[i];
    // An inactive element hides its whole subtree, so the walk jumps to n.end instead of the next
    // node.
    if (!n.object->activeInHierarchy()) {
      i = n.end;
      continue;
    }
    // A change of the screen's shape places the element anew before it is laid out.
    if (n.place && n.place->enabled()) n.place->Follow();
    // The element's own rectangle must be current before its layout groups arrange children inside
    // it.
    if (n.rect) n.rect->Sync();
    for (LayoutGroup* g : tree.layouts(n))
      if (g->isActiveAndEnabled()) g->Arrange();
    ++i;
  }
}
}  // namespace

bool Canvas::ScreenIsLandscape() {
  return Screen::width > Screen::height;
}

// With a 1080 x 1920 reference, a 1080 x 2400 screen gives min(2400/1920, 1080/1080) = 1. Turned
// to 2400 x 1080 with turnsWithScreen, it gives min(2400/1920, 1080/1080) = 1 again.
float Canvas::scaleFactor() const {
  // A missing size falls back to 1, which also keeps size() from dividing by zero.
  if (referenceHeight <= 0 || Screen::height <= 0 || Screen::width <= 0) return 1;
  const float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height);
  // Turned, the reference height spans the screen's width; a reference width of 0 still
  // leaves the other side free.
  if (turnsWithScreen && ScreenIsLandscape()) {
    const float byWidth = W / referenceHeight;
    return referenceWidth > 0 ? std::min(byWidth, H / referenceWidth) : byWidth;
  }
  const float byHeight = H / referenceHeight;
  if (referenceWidth <= 0) return byHeight;
  return std::min(byHeight, W / referenceWidth);
}

Vec2 Canvas::size() const {
  const float s = scaleFactor();
  return {static_cast<float>(Screen::width) / s, static_cast<float>(Screen::height) / s};
}

bool Canvas::isRootCanvas() const {
  SceneObject* p = object().parent();
  // The search starts at the parent, so this canvas does not find itself.
  return !p || !p->GetComponentInParent<Canvas>();
}

void Canvas::Refresh() {
  if (!isRootCanvas()) return;
  const float s = scaleFactor();
  const Vec3 pos{Screen::width * 0.5f, Screen::height * 0.5f, 0};
  const Vec3 scale{s, s, 1};
  SceneObject& o = object();
  // Each value is written only when it differs, so an unchanged screen causes no transform writes.
  if (o.localPosition() != pos) o.SetLocalPosition(pos);
  if (o.localScale() != scale) o.SetLocalScale(scale);
  if (o.localEulerAngles() != Vec3{}) o.SetLocalEulerAngles({});
  if (auto* rt = o.GetComponent<RectTransform>()) {
    if (rt->pivot() != Vec2{0.5f, 0.5f}) rt->SetPivot({0.5f, 0.5f});
    rt->Sync();
  }
}

std::vector<Canvas*> Canvas::RootCanvases() {
  std::vector<Canvas*> out;
  // Walking backwards puts later enabled canvases first, and the stable sort keeps that among
  // equals: A(0), B(5), C(0) enabled in turn come out as B, C, A.
  for (auto it = Enabled().rbegin(); it != Enabled().rend(); ++it)
    if ((*it)->isRootCanvas()) out.push_back(*it);
  std::stable_sort(out.begin(), out.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder > b->sortingOrder; });
  return out;
}

void Canvas::OnEnable() {
  UiRenderer::EnsureInstalled();
  RegisterUiScreenRectProviders();
  Enabled().push_back(this);
  Refresh();
}

void Canvas::OnDisable() {
  auto& list = Enabled();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Canvas::LateUpdate() {
  // A nested canvas is laid out by its root's walk.
  if (!isRootCanvas()) return;
  Refresh();
  SyncTree(tree());
}

const UiTree& Canvas::tree() {
  tree_.Update(object());
  return tree_;
}

void Canvas::Reflect(FieldVisitor& v) {
  v.Field("referenceWidth", referenceWidth);
  v.Field("referenceHeight", referenceHeight);
  v.Field("sortingOrder", sortingOrder);
  v.Field("turnsWithScreen", turnsWithScreen);
}

void RefreshUserInterface() {
  for (Canvas* c : Canvas::RootCanvases()) {
    c->Refresh();
    SyncTree(c->tree());
  }
}

}  // namespace engine
