// SingleInstance: a component of which the scene holds one live copy, reachable as T::instance.
// The copy registers itself when it is created (Awake) and clears the pointer when it is
// destroyed, unless a newer copy has taken its place meanwhile.
#pragma once

#include "platform/core/component.h"

namespace engine {

// class Foo : public SingleInstance<Foo> {...}; Foo::instance is the live Foo, or null.
// Foo's own Awake and OnDestroy overrides run after the registration and before the clearing.
template <class Derived, class Base = Component>
class SingleInstance : public Cloneable<Derived, Base> {
public:
  using Cloneable<Derived, Base>::Cloneable;
  static inline Derived* instance = nullptr;

protected:
  void BeforeAwake() final { instance = static_cast<Derived*>(this); }
  void AfterDestroy() final {
    if (instance == this) instance = nullptr;
  }
};

}  // namespace engine
