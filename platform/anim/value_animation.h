// ValueAnimation: a handle to one running (or finished) animation of the Animations service
// (animations.h). Handles are cheap to copy and stay safe to hold and call after the animation
// has ended or the service has dropped it; an empty handle refers to nothing and every call on
// it does nothing.
#pragma once

#include <functional>
#include <memory>

#include "platform/anim/ease.h"
#include "platform/core/frame_task.h"
#include "platform/core/scene_object.h"

namespace engine {

namespace detail {

// What an animation moves. Begin reads the start value when the animation starts (after its
// delay); Apply writes the value at an eased progress; Finish writes the exact final value.
class AnimationTrack {
public:
  virtual ~AnimationTrack() = default;
  virtual void Begin() = 0;
  virtual void Apply(float easedProgress) = 0;
  virtual void Finish() = 0;
};

enum class AnimationStatus {
  Waiting,    // created, start value not read yet (delay running or first step to come)
  Running,    // started
  Completed,  // reached its end: final value written, completion callback called
  Stopped,    // ended early: by Stop, StopAll, or its target's destruction; no callback
};

struct AnimationState {
  std::unique_ptr<AnimationTrack> track;
  float duration = 0;
  float delay = 0;
  Ease ease = kDefaultEase;
  bool unscaled = false;
  bool hasTarget = false;
  ObjectHandle target;
  std::function<void()> onComplete;
  AnimationStatus status = AnimationStatus::Waiting;
  double delayElapsed = 0;
  double elapsed = 0;

  bool active() const {
    return status == AnimationStatus::Waiting || status == AnimationStatus::Running;
  }
};

}  // namespace detail

class ValueAnimation {
public:
  ValueAnimation() = default;
  explicit ValueAnimation(std::shared_ptr<detail::AnimationState> state)
      : state_(std::move(state)) {}

  // Refers to an animation (running or ended).
  explicit operator bool() const { return state_ != nullptr; }
  // Reached its end value and ran its completion callback.
  bool IsComplete() const;
  // Still waiting on its delay or running. A stopped animation is neither active nor complete.
  bool IsActive() const;
  // Ended one way or another (complete, stopped, target destroyed), or empty.
  bool IsDone() const { return !IsActive(); }

  // Settings, meant to be chained on the handle a start call returns; each returns the handle.
  // Ease and callback may change at any time; delay, time source and target only before the
  // animation has started (they are ignored later).
  ValueAnimation SetEase(Ease ease) const;
  ValueAnimation SetDelay(float seconds) const;
  // Steps with unscaled time (Time::unscaledDeltaTime) instead of scaled time.
  ValueAnimation SetUnscaled(bool unscaled = true) const;
  // Ends quietly (no more setter calls, no callback) once target is destroyed.
  ValueAnimation SetTarget(SceneObject* target) const;
  // Called once, inside the animation phase, right after the final value is written.
  ValueAnimation OnComplete(std::function<void()> callback) const;

  // Ends it now without completing: no callback, the value stays where it is.
  void Stop() const;

  // A FrameTask can `co_await animation`: it resumes at once if the animation has already
  // ended (or the handle is empty); otherwise in the tasks phase of the frame after the one
  // whose animation phase ended it (completion, stop, or its target's destruction), as
  // WaitUntil does.
  WaitUntil operator co_await() const;

  // The same animation.
  bool operator==(const ValueAnimation& o) const { return state_ == o.state_; }

private:
  std::shared_ptr<detail::AnimationState> state_;
};

}  // namespace engine
