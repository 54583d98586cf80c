/*
 * Implements the scene tree: each node owns its children and components through unique_ptr and
 * links upward with plain pointers. World transforms are composed from the ancestors on each
 * request, while the effective active flag is cached and pushed down the subtree. Changes of shape
 * bump a counter shared by all objects; activity changes, reparenting and new components are
 * reported to the Scene.
 */
#include "platform/core/scene_object.h"

#include <algorithm>

#include "platform/core/scene.h"

namespace engine {

SceneObject::SceneObject(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)) {
  StructureChanged();
}

SceneObject::~SceneObject() {
  StructureChanged();
}

std::string SceneObject::path() const {
  std::string p = name_;
  for (const SceneObject* o = parent(); o; o = o->parent()) p = o->name_ + "/" + p;
  return p;
}

SceneObject* SceneObject::parent() const {
  // The hidden root has no parent of its own; its children are top-level objects.
  return parent_ && parent_->parent_ ? parent_ : nullptr;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  scene_->ActiveChanged(*this);
}

void SceneObject::RefreshActiveInHierarchy() {
  activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  for (auto& c : children_) c->RefreshActiveInHierarchy();
}

// Descendants are bumped too, because their world matrices include this transform.
void SceneObject::TouchTransform() {
  ++transformVersion_;
  for (auto& c : children_) c->TouchTransform();
}

void SceneObject::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  TouchTransform();
}

void SceneObject::SetLocalEulerAngles(Vec3 degrees) {
  localEuler_ = degrees;
  TouchTransform();
}

void SceneObject::SetLocalScale(Vec3 s) {
  localScale_ = s;
  TouchTransform();
}

Mat4 SceneObject::localToWorld() const {
  Mat4 local = Mat4::TRS(localPosition_, localEuler_, localScale_);
  if (const SceneObject* p = parent()) return p->localToWorld() * local;
  return local;
}

Vec3 SceneObject::position() const {
  return localToWorld().TransformPoint({});
}

// Stores the point in the parent's space: if the parent's world matrix only translates by (10, 0,
// 0), world (12, 0, 0) becomes local (2, 0, 0).
void SceneObject::SetPosition(Vec3 world) {
  const SceneObject* p = parent();
  SetLocalPosition(p ? p->worldToLocal().TransformPoint(world) : world);
}

void SceneObject::SetParent(SceneObject* newParent, bool keepWorldPosition) {
  SceneObject* target = newParent ? newParent : scene_->root_.get();
  // Moving under itself or a descendant would form a cycle, so it is ignored; naming the current
  // parent only makes this the last sibling.
  if (target == parent_ || target == this || target->IsDescendantOf(this)) {
    if (target == parent_) SetAsLastSibling();
    return;
  }
  // Must be read before parent_ changes, since position() walks the ancestors.
  const Vec3 world = position();
  auto& siblings = parent_->children_;
  auto it =
      std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == this; });
  // Ownership leaves the slot before erase, which would otherwise destroy this object mid-call.
  std::unique_ptr<SceneObject> self = std::move(*it);
  siblings.erase(it);
  parent_ = target;
  target->children_.push_back(std::move(self));
  StructureChanged();
  if (keepWorldPosition)
    SetPosition(world);
  else
    TouchTransform();
  scene_->ActiveChanged(*this);
}

std::vector<SceneObject*> SceneObject::children() const {
  std::vector<SceneObject*> out;
  out.reserve(children_.size());
  for (auto& c : children_) out.push_back(c.get());
  return out;
}

int SceneObject::siblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i].get() == this) return static_cast<int>(i);
  return 0;
}

void SceneObject::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  const int from = siblingIndex();
  // The index counts positions after removal: in A, B, C, moving A to 2 leaves B, C, then inserts
  // at 2, giving B, C, A.
  const int to = std::clamp(index, 0, static_cast<int>(s.size()) - 1);
  if (from == to) return;
  auto self = std::move(s[from]);
  s.erase(s.begin() + from);
  s.insert(s.begin() + to, std::move(self));
  StructureChanged();
}

void SceneObject::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
}

bool SceneObject::IsDescendantOf(const SceneObject* ancestor) const {
  for (const SceneObject* o = parent_; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
  const SceneObject* at = this;
  // An empty path returns this object. For "Panel/Button" the first pass finds Panel and leaves
  // "Button"; a name not found makes at null and ends the loop.
  while (!path.empty() && at) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (auto& c : at->children_)
      if (c->name_ == part) {
        next = c.get();
        break;
      }
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(at);
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  Component& ref = *c;
  components_.push_back(std::move(c));
  StructureChanged();
  // Comes last because the Scene may run the component's Awake at once, which needs its owner set.
  scene_->ComponentAttached(ref);
}

}  // namespace engine
