// FieldTable: one list of a component's fields that drives both its copy (Instantiate copies
// components) and its reflection (reference re-pointing, the scene dump), so that a new field
// is written once. For components whose copy cannot simply be the default one (they own
// non-copyable state), e.g. in the .cpp:
//   const auto kFields = engine::FieldTable(engine::CopiedAndShown("BrushSize", &Foo::BrushSize),
//                                           engine::Shown("texWidth", &Foo::texWidth),
//                                           engine::Copied("Mat", &Foo::Mat));
//   Foo::Foo(const Foo& o) : Cloneable<Foo>(o) { kFields.CopyInto(*this, o); }
//   void Foo::Reflect(engine::FieldVisitor& v) { kFields.Reflect(*this, v); }
#pragma once

#include <tuple>
#include <type_traits>

#include "platform/core/fields.h"

namespace engine {

// Copied: a copy takes the value. Shown: reflection visits it, in the table's order (pointers
// as references to scene objects or components, everything else as a FieldVisitor field).
enum class FieldUse { Copied, Shown, CopiedAndShown };

template <FieldUse Use, class C, class M>
struct MemberField {
  const char* name;
  M C::*member;
  static constexpr bool copied = Use != FieldUse::Shown;
  static constexpr bool shown = Use != FieldUse::Copied;
};

template <class C, class M>
constexpr MemberField<FieldUse::Copied, C, M> Copied(const char* name, M C::*member) {
  return {name, member};
}
template <class C, class M>
constexpr MemberField<FieldUse::Shown, C, M> Shown(const char* name, M C::*member) {
  return {name, member};
}
template <class C, class M>
constexpr MemberField<FieldUse::CopiedAndShown, C, M> CopiedAndShown(const char* name,
                                                                     M C::*member) {
  return {name, member};
}

template <class... Fields>
class FieldTable {
public:
  constexpr explicit FieldTable(Fields... fields) : fields_(fields...) {}

  // Copies the Copied fields of `from` into `to`; the others keep what `to` has.
  template <class C>
  void CopyInto(C& to, const C& from) const {
    std::apply([&](const auto&... f) { (CopyOne(f, to, from), ...); }, fields_);
  }

  // Visits the Shown fields in the table's order.
  template <class C>
  void Reflect(C& self, FieldVisitor& v) const {
    std::apply([&](const auto&... f) { (ReflectOne(f, self, v), ...); }, fields_);
  }

private:
  template <class F, class C>
  static void CopyOne(const F& f, C& to, const C& from) {
    if constexpr (F::copied) to.*f.member = from.*f.member;
  }
  template <class F, class C>
  static void ReflectOne(const F& f, C& self, FieldVisitor& v) {
    if constexpr (F::shown) {
      auto& value = self.*f.member;
      if constexpr (std::is_pointer_v<std::remove_reference_t<decltype(value)>>)
        v.Ref(f.name, value);
      else
        v.Field(f.name, value);
    }
  }

  std::tuple<Fields...> fields_;
};

}  // namespace engine
