// Animations: the process-wide value-animation service. It moves a float, Vec2, Vec3 or ColorF
// through a getter and a setter from the value it has when the animation starts (after its
// delay) to an end value, over a duration, with an ease (OutQuad when none is set). It also
// shakes a Vec3 around its start value and can stop every animation at once.
//
// Stepping: the service hooks itself into the Animation phase of Scene::current() when an
// animation is started, and follows a newer scene when one is created. Each frame it advances
// every animation by Time::deltaTime (or Time::unscaledDeltaTime, see SetUnscaled), in start
// order. An animation started before that phase advances in the same frame by the whole
// frame time; one started during the phase (by a completion callback) first advances in the
// next frame. Leftover time carries over: a delay that ends mid-frame hands the rest of the
// frame to the animation, and a duration of 0 completes on the first step with the end value.
// Completion callbacks run inside the phase, after the final value is written; they may start
// and stop animations. When the scene it is bound to is destroyed, every animation is dropped
// without callbacks.
//
// Limits: one scene at a time is stepped (the most recent); values are written from the main
// thread only.
#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/anim/value_animation.h"
#include "platform/core/color.h"
#include "platform/core/scene_object.h"
#include "platform/core/vec.h"

namespace engine {

template <class T>
concept Animatable = std::same_as<T, float> || std::same_as<T, Vec2> || std::same_as<T, Vec3> ||
    std::same_as<T, ColorF>;

namespace detail {

inline float LerpValue(float a, float b, float t) {
  return a + (b - a) * t;
}
inline Vec2 LerpValue(Vec2 a, Vec2 b, float t) {
  return Vec2::Lerp(a, b, t);
}
inline Vec3 LerpValue(Vec3 a, Vec3 b, float t) {
  return Vec3::Lerp(a, b, t);
}
inline ColorF LerpValue(ColorF a, ColorF b, float t) {
  return ColorF::Lerp(a, b, t);
}

// Start to end through a setter; the start comes from the getter or is fixed.
template <Animatable T>
class ValueTrack final : public AnimationTrack {
public:
  ValueTrack(std::function<T()> getter, std::function<void(T)> setter, T start, T end)
      : getter_(std::move(getter)), setter_(std::move(setter)), start_(start), end_(end) {}

  void Begin() override {
    if (getter_) start_ = getter_();
  }
  void Apply(float eased) override { setter_(LerpValue(start_, end_, eased)); }
  void Finish() override { setter_(end_); }

private:
  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T start_;
  T end_;
};

}  // namespace detail

class Animations {
public:
  // The value from getter() at the start to `end`. With a target, the animation ends quietly
  // when the target is destroyed. A missing getter or setter gives an empty handle.
  template <Animatable T>
  static ValueAnimation To(std::function<T()> getter, std::function<void(T)> setter,
                           std::type_identity_t<T> end, float duration,
                           SceneObject* target = nullptr) {
    if (!getter || !setter) return {};
    return Add(
        std::make_unique<detail::ValueTrack<T>>(std::move(getter), std::move(setter), end, end),
        duration, target);
  }

  // From a fixed start value to `end`; the start is first written when the animation starts.
  template <Animatable T>
  static ValueAnimation FromTo(std::function<void(T)> setter, std::type_identity_t<T> from,
                               std::type_identity_t<T> end, float duration,
                               SceneObject* target = nullptr) {
    if (!setter) return {};
    return Add(std::make_unique<detail::ValueTrack<T>>(nullptr, std::move(setter), from, end),
               duration, target);
  }

  // Shakes a Vec3 around its value at the start (see shake.h for the path) and ends exactly at
  // that value. Progress is linear unless an ease is set on the handle.
  static ValueAnimation Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                              float duration, Vec3 strength, int vibrato = 10,
                              float randomness = 90, bool fadeOut = true,
                              SceneObject* target = nullptr);

  // Scene-object helpers; each targets the object, and a null object gives an empty handle.
  static ValueAnimation ScaleTo(SceneObject* object, float uniformScale, float duration);
  static ValueAnimation ScaleTo(SceneObject* object, Vec3 scale, float duration);
  static ValueAnimation LocalMoveTo(SceneObject* object, Vec3 localPosition, float duration);
  // A float strength shakes every axis by up to that much.
  static ValueAnimation ShakeScale(SceneObject* object, float duration, float strength,
                                   int vibrato = 10, float randomness = 90, bool fadeOut = true);
  static ValueAnimation ShakeScale(SceneObject* object, float duration, Vec3 strength,
                                   int vibrato = 10, float randomness = 90, bool fadeOut = true);

  // Ends every animation without completing it: no callbacks, values stay where they are.
  static void StopAll();
  // The same for the animations that target one object.
  static void StopAllOf(const SceneObject* target);
  // Animations waiting on their delay or running.
  static size_t activeCount();

  // One step of every animation; the scene hook calls it with the frame's times. Tests without
  // a scene may call it directly (with a scene, the hook already does).
  static void Advance(float deltaTime, float unscaledDeltaTime);

private:
  static ValueAnimation Add(std::unique_ptr<detail::AnimationTrack> track, float duration,
                            SceneObject* target);
};

}  // namespace engine
