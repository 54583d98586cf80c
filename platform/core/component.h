// Component: behaviour attached to a scene object. The scene calls the public entry points in
// the lifecycle order (see scene.h); each calls a protected hook that subclasses override, so
// no override can forget a base call or run a step twice.
#pragma once

#include <memory>
#include <string>

#include "platform/core/fields.h"
#include "platform/core/frame_task.h"

namespace engine {

class SceneObject;
class Scene;

class Component {
public:
  Component() = default;
  virtual ~Component() = default;
  // Copies the public state only; the copy belongs to no object until it is attached.
  Component(const Component& o) : enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;

  SceneObject& object() const { return *owner_; }
  // Whether the component belongs to an object yet (a copy does not until it is attached).
  bool attached() const { return owner_ != nullptr; }
  Scene& scene() const;
  // The component's own switch; the effective state also needs the object active in hierarchy.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }

  // Starts a task owned by this component's object: its first step runs inside this call;
  // it ends when the object is destroyed (or when stopped).
  TaskId StartTask(FrameTask task);
  void StopTask(TaskId id);
  void StopAllTasks();

  // The component's public fields, for copies and dumps. Override to expose them.
  virtual void Reflect(FieldVisitor&) {}
  // A name for dumps; defaults to the C++ type.
  virtual std::string TypeName() const;
  // A copy with the same public state (see Cloneable below).
  virtual std::unique_ptr<Component> Clone() const = 0;

  // Lifecycle entry points, called by the scene only.
  void RunCreated();
  void RunStart();
  void RunUpdate();
  void RunLateUpdate();
  void RunApplicationPause(bool paused);
  void RunApplicationQuit();
  void RunDestroyed();
  // Brings OnEnable/OnDisable in line with the effective state; called on every change.
  void SyncEnabledState();

protected:
  virtual void Awake() {}       // created, once
  virtual void OnEnable() {}    // effective state became enabled
  virtual void Start() {}       // before its first frame, once
  virtual void Update() {}      // every frame while enabled
  virtual void LateUpdate() {}  // every frame, after the updates, animations and tasks
  virtual void OnDisable() {}   // effective state became disabled
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}  // the application is about to end, the scene intact
  virtual void OnDestroy() {}          // the object is going away
  // For engine mixins (SingleInstance) that wrap the lifecycle: the first runs just before
  // Awake, the second just after OnDestroy.
  virtual void BeforeAwake() {}
  virtual void AfterDestroy() {}

private:
  friend class SceneObject;
  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool effectiveEnabled_ = false;  // whether OnEnable was the last of OnEnable/OnDisable
  bool destroyed_ = false;
};

// Gives a component its Clone by copy construction: class Foo : public Cloneable<Foo> {...};
// Base may be another component type that Foo extends.
template <class Derived, class Base = Component>
class Cloneable : public Base {
public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace engine
