// UiEvent: the notification of a control (a click, a toggle's new value, a scroll position).
// Two kinds of listener:
//   - bound listeners: a target component and a call, set when the scene is built; Instantiate
//     re-points the target into the copy (they are visited by Reflect), and RemoveAllListeners
//     leaves them alone. A target destroyed with its object is skipped from then on, so a
//     control that outlives its target calls nothing;
//   - run-time listeners: any callable, added and cleared by code.
// Bound listeners run first, each kind in the order added. Listeners may add or clear listeners
// while the event runs; changes apply from the next Invoke.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/scene_object.h"

namespace engine {

template <class... Args>
class UiEvent {
public:
  using Listener = std::function<void(Args...)>;

  int AddListener(Listener fn) {
    runtime_.push_back({nextId_, std::move(fn)});
    return nextId_++;
  }
  void RemoveListener(int id) {
    std::erase_if(runtime_, [&](const auto& e) { return e.id == id; });
  }
  void RemoveAllListeners() { runtime_.clear(); }

  // A call on a component, kept across copies: Bind(&info, [](ColorInfo& c) { c.Set(); }).
  template <class T, class Fn>
  void Bind(T* target, Fn fn) {
    bound_.push_back({target, LifeOf(target),
                      [fn](Component& c, Args... args) { fn(static_cast<T&>(c), args...); }});
  }
  void RemoveAllBindings() { bound_.clear(); }

  size_t listenerCount() const { return runtime_.size() + bound_.size(); }

  void Invoke(Args... args) {
    const auto bound = bound_;
    const auto runtime = runtime_;
    for (const auto& b : bound)
      if (Component* target = b.live()) b.call(*target, args...);
    for (const auto& r : runtime) r.fn(args...);
  }

  // Exposes the bound targets so copies re-point them. A destroyed target is shown as none; a
  // re-pointed one is watched from then on.
  void Reflect(FieldVisitor& v, std::string_view name) {
    for (size_t i = 0; i < bound_.size(); ++i) {
      Bound& b = bound_[i];
      Component* target = b.live();
      v.Ref(std::string(name) + ".target[" + std::to_string(i) + "]", target);
      if (target != b.live()) {
        b.target = target;
        b.life = LifeOf(target);
      }
    }
  }

private:
  // A target's object, when it has one: the target lives as long as that object does.
  struct Life {
    bool watched = false;
    std::weak_ptr<void> token;
  };
  static Life LifeOf(Component* target) {
    if (!target || !target->attached()) return {};
    return {true, target->object().lifeToken()};
  }

  struct Bound {
    Component* target;
    Life life;
    std::function<void(Component&, Args...)> call;
    // The target, or null once its object has been destroyed.
    Component* live() const { return life.watched && life.token.expired() ? nullptr : target; }
  };
  struct Runtime {
    int id;
    Listener fn;
  };
  std::vector<Bound> bound_;
  std::vector<Runtime> runtime_;
  int nextId_ = 1;
};

}  // namespace engine
