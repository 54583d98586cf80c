// SceneObject: a node of the scene. It has a name, an own active flag, a transform relative to
// its parent, ordered children that it owns, and components that it owns. Objects are created
// and destroyed through the Scene (scene.h), which also runs the lifecycle.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/mat4.h"
#include "platform/core/vec.h"

namespace engine {

class Scene;

class SceneObject {
public:
  SceneObject(Scene* scene, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  Scene& scene() const { return *scene_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // Path from the top of the scene, for dumps and messages: "Canvas/Home/DrawButton".
  std::string path() const;

  // Active state: the own flag, and whether this and every ancestor are active.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Layer 0..31, used by cameras and ray casts.
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  // Transform, relative to the parent.
  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p);
  Vec3 localEulerAngles() const { return localEuler_; }
  void SetLocalEulerAngles(Vec3 degrees);
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);
  Mat4 localToWorld() const;
  Mat4 worldToLocal() const { return localToWorld().Inverse(); }
  Vec3 position() const;  // world position
  void SetPosition(Vec3 world);
  // Bumped whenever this transform changes (caches compare it).
  uint64_t transformVersion() const { return transformVersion_; }

  // Hierarchy. The parent owns its children; top-level objects have no parent.
  SceneObject* parent() const;
  // Moves this object under parent (nullptr: top level), as its last child. With
  // keepWorldPosition the world position is preserved, otherwise the local one.
  void SetParent(SceneObject* parent, bool keepWorldPosition = false);
  size_t childCount() const { return children_.size(); }
  SceneObject* child(size_t i) const { return children_[i].get(); }
  std::vector<SceneObject*> children() const;
  int siblingIndex() const;
  void SetSiblingIndex(int index);  // clamped to the valid range
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsDescendantOf(const SceneObject* ancestor) const;
  // Child by path of names relative to this object ("Panel/Button"), active or not.
  SceneObject* FindChild(std::string_view path) const;
  // Bumped whenever any object is created, destroyed, moved in the hierarchy or given a
  // component, in any scene: caches of a tree's shape compare it (activity is not counted).
  static uint64_t structureVersion() { return structureVersion_; }

  // Components.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then its descendants in tree order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (includeInactive || activeInHierarchy_)
      if (T* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent())
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  std::span<const std::unique_ptr<Component>> components() const { return components_; }

  // A token that expires when this object is destroyed; weak references watch it.
  std::weak_ptr<void> lifeToken() const { return life_; }
  bool destroyPending() const { return destroyPending_; }

private:
  friend class Scene;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }
  void Attach(std::unique_ptr<Component> c);
  void RefreshActiveInHierarchy();
  void TouchTransform();
  static void StructureChanged() { ++structureVersion_; }

  Scene* scene_;
  std::string name_;
  SceneObject* parent_ = nullptr;  // the scene's hidden root for top-level objects
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  int layer_ = 0;
  Vec3 localPosition_{};
  Vec3 localEuler_{};
  Vec3 localScale_{1, 1, 1};
  uint64_t transformVersion_ = 0;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  static inline uint64_t structureVersion_ = 0;
};

// A reference to a scene object that knows when the object is gone.
class ObjectHandle {
public:
  ObjectHandle() = default;
  ObjectHandle(SceneObject* o) : ptr_(o), life_(o ? o->lifeToken() : std::weak_ptr<void>()) {}
  SceneObject* get() const { return life_.expired() ? nullptr : ptr_; }
  explicit operator bool() const { return get() != nullptr; }
  SceneObject* operator->() const { return get(); }

private:
  SceneObject* ptr_ = nullptr;
  std::weak_ptr<void> life_;
};

}  // namespace engine
