/*
 * Flattens a hierarchy by depth-first recursion into one node array, with layouts, groups and
 * graphics in side arrays that each node addresses by start and count. Update compares the root
 * and the structure version with those of the last build, and on a mismatch empties the arrays and
 * has Add refill them. The stored pointers own nothing.
 */
#include "platform/ui/ui_tree.h"

#include "platform/core/scene_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/oriented_place.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"

namespace engine {
namespace {
bool HasScrollRect(const SceneObject* o) {
  return o && o->GetComponent<ScrollRect>();
}
}  // namespace

void UiTree::Update(SceneObject& root) {
  const uint64_t version = SceneObject::structureVersion();
  if (&root == root_ && version == version_) return;
  root_ = &root;
  version_ = version;
  ++builds_;
  nodes_.clear();
  layouts_.clear();
  groups_.clear();
  graphics_.clear();
  Add(root);
}

void UiTree::Add(SceneObject& o) {
  const size_t index = nodes_.size();
  UiNode n;
  n.object = &o;
  // The starts are taken before the component loop and the counts before the recursion, so each
  // range holds this object's own components and none of its children's.
  n.firstLayout = static_cast<uint32_t>(layouts_.size());
  n.firstGroup = static_cast<uint32_t>(groups_.size());
  n.firstGraphic = static_cast<uint32_t>(graphics_.size());
  // Each type looked for on its own, as GetComponent would find it.
  for (const auto& c : o.components()) {
    Component* raw = c.get();
    if (auto* rt = dynamic_cast<RectTransform*>(raw); rt && !n.rect) n.rect = rt;
    if (auto* place = dynamic_cast<OrientedPlace*>(raw); place && !n.place) n.place = place;
    if (auto* layout = dynamic_cast<LayoutGroup*>(raw)) layouts_.push_back(layout);
    if (auto* group = dynamic_cast<CanvasGroup*>(raw)) groups_.push_back(group);
    if (auto* graphic = dynamic_cast<Graphic*>(raw)) graphics_.push_back(graphic);
    if (dynamic_cast<RectMask*>(raw) || dynamic_cast<ScrollRect*>(raw)) n.maskCandidate = true;
  }
  n.maskCandidate = n.maskCandidate || HasScrollRect(o.parent());
  n.layoutCount = static_cast<uint32_t>(layouts_.size()) - n.firstLayout;
  n.groupCount = static_cast<uint32_t>(groups_.size()) - n.firstGroup;
  n.graphicCount = static_cast<uint32_t>(graphics_.size()) - n.firstGraphic;
  nodes_.push_back(n);
  for (size_t i = 0; i < o.childCount(); ++i) Add(*o.child(i));
  // Reached by index, since the recursion may have reallocated nodes_. A leaf at index 4 gets end
  // 5; with two leaf children it gets 7.
  nodes_[index].end = static_cast<uint32_t>(nodes_.size());
}

}  // namespace engine
