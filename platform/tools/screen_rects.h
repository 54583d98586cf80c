// Where scene objects are on screen, for scripts (tap-object) and the scene dump, and what a
// press would land on (wait-tappable). Other layers register providers: the UI toolkit for
// objects with a RectTransform, a camera and renderer pair for world objects. The tools library
// knows nothing of the UI; the UI toolkit registers itself.
//
// For the UI toolkit: register once (for example when the toolkit starts):
//   engine::ScreenRects::Register([](const engine::SceneObject& o) -> std::optional<ScreenRect> {
//     auto* rt = o.GetComponent<RectTransform>();
//     if (!rt) return std::nullopt;
//     return ScreenRect{...};  // screen pixels, origin bottom-left, as Input reports
//   });
//   engine::ObjectFacts::Register([](engine::SceneObject& o, engine::FieldVisitor& v) {
//     if (auto* rt = o.GetComponent<RectTransform>()) {
//       Vec2 p = rt->anchoredPosition, s = rt->rect().size;
//       v.Field("anchoredPosition", p);
//       v.Field("size", s);
//     }
//   });
#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "platform/core/vec.h"

namespace engine {

// An axis-aligned rectangle in screen pixels, origin bottom-left, y up.
struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;

  Vec2 center() const { return {x + width / 2, y + height / 2}; }
  bool Contains(Vec2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
};

namespace detail {
// Providers in registration order; ids let a provider (or a test) remove itself.
template <class Fn>
class ProviderList {
public:
  int Add(Fn fn) {
    list_.emplace_back(next_, std::move(fn));
    return next_++;
  }
  void Remove(int id) {
    std::erase_if(list_, [&](const auto& entry) { return entry.first == id; });
  }
  // A copy, so that a provider may register or unregister while the list is walked.
  std::vector<std::pair<int, Fn>> snapshot() const { return list_; }

private:
  std::vector<std::pair<int, Fn>> list_;
  int next_ = 1;
};
}  // namespace detail

class ScreenRects {
public:
  using Provider = std::function<std::optional<ScreenRect>(const SceneObject&)>;

  static int Register(Provider provider) { return list().Add(std::move(provider)); }
  static void Unregister(int id) { list().Remove(id); }
  // The first rectangle a provider knows for the object, or nothing.
  static std::optional<ScreenRect> Find(const SceneObject& object) {
    for (auto& [id, provider] : list().snapshot())
      if (auto rect = provider(object)) return rect;
    return std::nullopt;
  }

private:
  static detail::ProviderList<Provider>& list() {
    static detail::ProviderList<Provider> providers;
    return providers;
  }
};

// Extra named facts about an object for the scene dump, beyond its transform (a UI object's
// anchored position and size). Every provider is asked; each writes what it knows.
class ObjectFacts {
public:
  using Provider = std::function<void(SceneObject&, FieldVisitor&)>;

  static int Register(Provider provider) { return list().Add(std::move(provider)); }
  static void Unregister(int id) { list().Remove(id); }
  static void Visit(SceneObject& object, FieldVisitor& visitor) {
    for (auto& [id, provider] : list().snapshot()) provider(object, visitor);
  }

private:
  static detail::ProviderList<Provider>& list() {
    static detail::ProviderList<Provider> providers;
    return providers;
  }
};

// What a press at a screen point would land on, for scripts that wait until a tap on an object
// would reach it. The UI toolkit registers one: the frontmost element there that takes the
// pointer (a fade overlay that blocks input catches it over the whole screen). The first
// provider that names an object answers; nothing means no layer takes a press there.
class PressTargets {
public:
  using Provider = std::function<SceneObject*(Vec2 screen)>;

  static int Register(Provider provider) { return list().Add(std::move(provider)); }
  static void Unregister(int id) { list().Remove(id); }
  static SceneObject* Frontmost(Vec2 screen) {
    for (auto& [id, provider] : list().snapshot())
      if (SceneObject* o = provider(screen)) return o;
    return nullptr;
  }

private:
  static detail::ProviderList<Provider>& list() {
    static detail::ProviderList<Provider> providers;
    return providers;
  }
};

// Registers a provider for as long as it lives (tests, scenes that own a provider).
template <class Registry>
class ScopedProvider {
public:
  explicit ScopedProvider(typename Registry::Provider provider)
      : id_(Registry::Register(std::move(provider))) {}
  ~ScopedProvider() { Registry::Unregister(id_); }
  ScopedProvider(const ScopedProvider&) = delete;
  ScopedProvider& operator=(const ScopedProvider&) = delete;

private:
  int id_;
};

}  // namespace engine
