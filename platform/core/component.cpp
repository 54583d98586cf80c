/*
 * Turns lifecycle calls into hook calls, using flags so that a hook runs only when it is due.
 * Created, started and destroyed are set once and never cleared here, while effectiveEnabled_
 * remembers which of OnEnable and OnDisable ran last. Tasks are passed on to the scene's runner
 * under the owning object.
 */
#include "platform/core/component.h"

#include <typeinfo>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

#if defined(__GNUG__)
#include <cxxabi.h>
#include <cstdlib>
#endif

namespace engine {

Scene& Component::scene() const {
  return owner_->scene();
}

bool Component::isActiveAndEnabled() const {
  // owner_ is tested first because an unattached copy has none.
  return owner_ && enabled_ && !destroyed_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  SyncEnabledState();
}

void Component::SyncEnabledState() {
  // Before RunCreated a change of the switch is only remembered, not reported.
  if (!created_ || destroyed_) return;
  const bool should = isActiveAndEnabled();
  if (should == effectiveEnabled_) return;
  // Stored before the hook runs, so a hook that changes the state again compares against the new
  // value.
  effectiveEnabled_ = should;
  if (should)
    OnEnable();
  else
    OnDisable();
}

TaskId Component::StartTask(FrameTask task) {
  return scene().tasks().Start(std::move(task), owner_);
}
void Component::StopTask(TaskId id) {
  scene().tasks().Stop(id);
}
void Component::StopAllTasks() {
  // Tasks belong to the object, so this also stops those started by its other components.
  scene().tasks().StopOwnedBy(owner_);
}

std::string Component::TypeName() const {
  const char* raw = typeid(*this).name();
#if defined(__GNUG__)
  int status = 0;
  char* demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : raw;
  // "engine::SoundPlayer" becomes "SoundPlayer".
  std::free(demangled);
  // Dumps read better without namespaces.
  if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
  return name;
#else
  return raw;
#endif
}

void Component::RunCreated() {
  if (created_) return;
  created_ = true;
  BeforeAwake();
  Awake();
}

void Component::RunStart() {
  if (started_ || destroyed_) return;
  started_ = true;
  Start();
}

// A component never updates before its Start (it may have appeared after the start phase).
void Component::RunUpdate() {
  if (started_ && isActiveAndEnabled()) Update();
}

void Component::RunLateUpdate() {
  if (started_ && isActiveAndEnabled()) LateUpdate();
}

void Component::RunApplicationPause(bool paused) {
  if (created_ && !destroyed_) OnApplicationPause(paused);
}

void Component::RunApplicationQuit() {
  if (created_ && !destroyed_) OnApplicationQuit();
}

void Component::RunDestroyed() {
  if (destroyed_) return;
  // An enabled component gets OnDisable before OnDestroy; one that was never created gets no
  // OnDestroy.
  if (effectiveEnabled_) {
    effectiveEnabled_ = false;
    OnDisable();
  }
  destroyed_ = true;
  if (!created_) return;
  OnDestroy();
  AfterDestroy();
}

}  // namespace engine
