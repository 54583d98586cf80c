// A component's public fields, visited by name. One visit serves two needs: Instantiate
// re-points references that lead inside a copied subtree, and the scene dump writes values.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/vec.h"

namespace engine {

class SceneObject;
class Component;

class FieldVisitor {
public:
  virtual ~FieldVisitor() = default;

  virtual void Field(std::string_view, bool&) {}
  virtual void Field(std::string_view, int&) {}
  virtual void Field(std::string_view, float&) {}
  virtual void Field(std::string_view, std::string&) {}
  virtual void Field(std::string_view, Vec2&) {}
  virtual void Field(std::string_view, Vec3&) {}
  virtual void Field(std::string_view, ColorF&) {}
  virtual void Field(std::string_view, std::vector<int>&) {}
  virtual void ObjectRef(std::string_view, SceneObject*&) {}
  virtual void ComponentRef(std::string_view, Component*&) {}

  // Enumerations are written as their integer value.
  template <class E>
  requires std::is_enum_v<E>
  void Field(std::string_view name, E& e) {
    int v = static_cast<int>(e);
    Field(name, v);
    e = static_cast<E>(v);
  }

  // A reference to a scene object or to a component of any type.
  template <class T>
  void Ref(std::string_view name, T*& p) {
    if constexpr (std::is_base_of_v<SceneObject, T>) {
      SceneObject* o = p;
      ObjectRef(name, o);
      p = static_cast<T*>(o);
    } else {
      static_assert(std::is_base_of_v<Component, T>, "Ref takes scene objects or components");
      Component* c = p;
      ComponentRef(name, c);
      p = static_cast<T*>(c);
    }
  }

  template <class T>
  void Refs(std::string_view name, std::vector<T*>& list) {
    for (size_t i = 0; i < list.size(); ++i)
      Ref(std::string(name) + "[" + std::to_string(i) + "]", list[i]);
  }
};

}  // namespace engine
