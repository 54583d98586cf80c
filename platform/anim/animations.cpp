// The service's state: the animations in start order and the binding to the scene that steps
// them.
#include "platform/anim/animations.h"
#include "platform/core/frame_demand.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "platform/anim/shake.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace engine {
namespace {
using detail::AnimationState;
using detail::AnimationStatus;

// Float frame times add up to a hair under the duration; the task runner uses the same margin.
constexpr double kTimeEpsilon = 1e-6;

// NaN fails the first test and infinity the second, so both become 0, as negative values do; such
// an animation completes on its first step after the delay.
float NonNegative(float seconds) {
  return seconds > 0 && std::isfinite(seconds) ? seconds : 0;
}

// Replays a list of offsets around a resting value. Begin must run before Apply or Finish, since
// it fills both the rest value and the offsets; Step keeps that order.
class ShakeTrack final : public detail::AnimationTrack {
public:
  ShakeTrack(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 strength,
             int vibrato, float randomness, bool fadeOut)
      : getter_(std::move(getter)),
        setter_(std::move(setter)),
        strength_(strength),
        vibrato_(vibrato),
        randomness_(randomness),
        fadeOut_(fadeOut) {}

  // The path is drawn when the shake starts, so a delayed shake shakes around the value it
  // finds then.
  void Begin() override {
    rest_ = getter_();
    offsets_ = ShakeOffsets(strength_, vibrato_, randomness_, fadeOut_);
  }
  void Apply(float eased) override { setter_(rest_ + ShakeOffsetAt(offsets_, eased)); }
  // Writes the rest value itself rather than a last offset, so the shake leaves no displacement
  // behind, whatever the ease did.
  void Finish() override { setter_(rest_); }

private:
  std::function<Vec3()> getter_;
  std::function<void(Vec3)> setter_;
  Vec3 strength_;
  int vibrato_;
  float randomness_;
  bool fadeOut_;
  Vec3 rest_;
  std::vector<Vec3> offsets_;
};

// Owns the running animations together with the handles given out, which share the same state.
// Stopping only changes an entry's status; Sweep takes it out of the list once no step is under
// way.
class Service {
public:
  ValueAnimation Add(std::unique_ptr<detail::AnimationTrack> track, float duration,
                     SceneObject* target) {
    Bind();
    auto state = std::make_shared<AnimationState>();
    state->track = std::move(track);
    state->duration = NonNegative(duration);
    state->target = ObjectHandle(target);
    // A null handle alone could mean either no target or a destroyed one. This flag tells them
    // apart, so that an animation without a target is not stopped by the check in Step.
    state->hasTarget = target != nullptr;
    animations_.push_back(state);
    return ValueAnimation(std::move(state));
  }

  void Advance(float deltaTime, float unscaledDeltaTime) {
    // Animations started by callbacks wait for the next step; removals wait for the sweep.
    ++stepping_;
    // The count is taken once, so entries appended by callbacks are left for the next step.
    // Indexes below it stay valid because Sweep does nothing while stepping_ is above 0.
    const size_t count = animations_.size();
    for (size_t i = 0; i < count; ++i) {
      // Copying the pointer matters: a callback may start an animation, and the growing vector
      // could then move its elements while this one is still in use.
      std::shared_ptr<AnimationState> a = animations_[i];
      Step(*a, a->unscaled ? unscaledDeltaTime : deltaTime);
    }
    --stepping_;
    Sweep();
    // Asks for another frame as long as anything is left, including animations that still wait on
    // their delay.
    if (!animations_.empty()) FrameDemand::Request();
  }

  void StopAll() {
    for (auto& a : animations_)
      if (a->active()) a->status = AnimationStatus::Stopped;
    Sweep();
  }

  void StopAllOf(const SceneObject* target) {
    if (!target) return;
    for (auto& a : animations_)
      if (a->active() && a->hasTarget && a->target.get() == target)
        a->status = AnimationStatus::Stopped;
    Sweep();
  }

  // Counts by status, not by list size, because entries that ended during a step stay listed until
  // the sweep.
  size_t activeCount() const {
    return static_cast<size_t>(
        std::count_if(animations_.begin(), animations_.end(), [](auto& a) { return a->active(); }));
  }

private:
  // Lives inside the scene's hook: when the scene drops its hooks (it is being destroyed),
  // the animations of that scene go with it.
  struct HookToken {
    Service* service;
    bool armed = true;
    ~HookToken() {
      if (armed) service->SceneGone();
    }
  };

  void Bind() {
    Scene* scene = Scene::current();
    // Without a scene the animation is still added, but it moves only when Advance is called
    // directly.
    if (!scene) return;
    std::shared_ptr<HookToken> live = token_.lock();
    if (live && scene == boundScene_) return;
    if (live) {
      // A newer scene: move over, keeping the animations.
      live->armed = false;
      // The token has to be disarmed by now: removing the hook gives up the lambda's share of it,
      // and an armed token calls SceneGone when its last owner lets go.
      boundScene_->RemoveHook(hookId_);
    }
    auto token = std::make_shared<HookToken>(HookToken{this});
    token_ = token;
    boundScene_ = scene;
    hookId_ = scene->AddHook(FramePhase::Animation,
                             [this, token] { Advance(Time::deltaTime, Time::unscaledDeltaTime); });
  }

  void SceneGone() {
    boundScene_ = nullptr;
    StopAll();
    // Their setters may point into the dead scene: release them now rather than at the sweep.
    if (stepping_ == 0) animations_.clear();
  }

  // Takes one animation through waiting, running and completed, possibly all in one call. With a
  // delay of 0.5 s, 0.48 s already waited and a frame of 0.03 s, the delay ends with 0.01 s left
  // over, which becomes the first elapsed time.
  void Step(AnimationState& a, float dt) {
    if (!a.active()) return;
    // Checked before the track is touched, since the object helpers' getters and setters hold a
    // plain pointer to the target.
    if (a.hasTarget && !a.target) {
      a.status = AnimationStatus::Stopped;
      return;
    }
    try {
      double rest = std::max(0.f, dt);
      if (a.status == AnimationStatus::Waiting) {
        a.delayElapsed += rest;
        if (a.delayElapsed < a.delay - kTimeEpsilon) return;
        rest = std::max(0.0, a.delayElapsed - a.delay);
        a.track->Begin();
        a.status = AnimationStatus::Running;
      }
      a.elapsed += rest;
      // A duration of 0 never passes this test, so the division below cannot be by zero.
      if (a.elapsed < a.duration - kTimeEpsilon) {
        a.track->Apply(Evaluate(a.ease, static_cast<float>(a.elapsed / a.duration)));
        return;
      }
      a.track->Finish();
      // The setter may have stopped it (or everything); then it did not complete.
      if (a.status != AnimationStatus::Running) return;
      a.status = AnimationStatus::Completed;
      // The status is already Completed here, so a stop call made by the callback leaves this
      // animation alone. Moving the callback out also frees what it captured once it has run.
      if (auto callback = std::move(a.onComplete)) callback();
    } catch (const std::exception& e) {
      // An error ends only this animation and the loop in Advance goes on with the next. If the
      // completion callback threw, the status stays Completed.
      if (a.active()) a.status = AnimationStatus::Stopped;
      Log(std::string("Animation ended by an error: ") + e.what());
    } catch (...) {
      if (a.active()) a.status = AnimationStatus::Stopped;
      Log("Animation ended by an unknown error");
    }
  }

  void Sweep() {
    if (stepping_ > 0) return;
    std::erase_if(animations_, [](auto& a) { return !a->active(); });
  }

  std::vector<std::shared_ptr<AnimationState>> animations_;
  int stepping_ = 0;
  Scene* boundScene_ = nullptr;
  // Weak, so that the hook's lambda is the token's lasting owner; a strong pointer here would keep
  // the token alive after the scene dropped its hooks, and SceneGone would not run.
  std::weak_ptr<HookToken> token_;
  int hookId_ = 0;
};

// Never destroyed: a scene torn down during static destruction may still reach it.
Service& service() {
  static Service* instance = new Service;
  return *instance;
}
}  // namespace

ValueAnimation Animations::Add(std::unique_ptr<detail::AnimationTrack> track, float duration,
                               SceneObject* target) {
  return service().Add(std::move(track), duration, target);
}

ValueAnimation Animations::Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                                 float duration, Vec3 strength, int vibrato, float randomness,
                                 bool fadeOut, SceneObject* target) {
  if (!getter || !setter) return {};
  return Add(std::make_unique<ShakeTrack>(std::move(getter), std::move(setter), strength, vibrato,
                                          randomness, fadeOut),
             duration, target)
      .SetEase(Ease::Linear);
}

ValueAnimation Animations::ScaleTo(SceneObject* object, float uniformScale, float duration) {
  return ScaleTo(object, Vec3{uniformScale, uniformScale, uniformScale}, duration);
}

// The lambdas keep a plain pointer, so the object must also be passed as the target: that is how
// Step learns of its destruction before calling them. LocalMoveTo and ShakeScale follow the same
// rule.
ValueAnimation Animations::ScaleTo(SceneObject* object, Vec3 scale, float duration) {
  if (!object) return {};
  return To<Vec3>([object] { return object->localScale(); },
                  [object](Vec3 v) { object->SetLocalScale(v); }, scale, duration, object);
}

ValueAnimation Animations::LocalMoveTo(SceneObject* object, Vec3 localPosition, float duration) {
  if (!object) return {};
  return To<Vec3>([object] { return object->localPosition(); },
                  [object](Vec3 v) { object->SetLocalPosition(v); }, localPosition, duration,
                  object);
}

ValueAnimation Animations::ShakeScale(SceneObject* object, float duration, float strength,
                                      int vibrato, float randomness, bool fadeOut) {
  return ShakeScale(object, duration, Vec3{strength, strength, strength}, vibrato, randomness,
                    fadeOut);
}

ValueAnimation Animations::ShakeScale(SceneObject* object, float duration, Vec3 strength,
                                      int vibrato, float randomness, bool fadeOut) {
  if (!object) return {};
  return Shake([object] { return object->localScale(); },
               [object](Vec3 v) { object->SetLocalScale(v); }, duration, strength, vibrato,
               randomness, fadeOut, object);
}

void Animations::StopAll() {
  service().StopAll();
}

void Animations::StopAllOf(const SceneObject* target) {
  service().StopAllOf(target);
}

size_t Animations::activeCount() {
  return service().activeCount();
}

void Animations::Advance(float deltaTime, float unscaledDeltaTime) {
  service().Advance(deltaTime, unscaledDeltaTime);
}

}  // namespace engine
