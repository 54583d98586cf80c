/*
 * Implements the handle's calls as reads and writes of one AnimationState shared by all copies of
 * the handle, so a setter called on a temporary still reaches the animation. Status decides which
 * writes are accepted.
 */
#include "platform/anim/value_animation.h"

#include <cmath>

namespace engine {
namespace {
using detail::AnimationStatus;

float NonNegative(float seconds) {
  // NaN fails the comparison and infinity the finite test, so -2, NaN and infinity all become 0,
  // meaning no delay.
  return seconds > 0 && std::isfinite(seconds) ? seconds : 0;
}
}  // namespace

bool ValueAnimation::IsComplete() const {
  return state_ && state_->status == AnimationStatus::Completed;
}

bool ValueAnimation::IsActive() const {
  return state_ && state_->active();
}

ValueAnimation ValueAnimation::SetEase(Ease ease) const {
  if (state_) state_->ease = ease;
  return *this;
}

ValueAnimation ValueAnimation::SetDelay(float seconds) const {
  if (state_ && state_->status == AnimationStatus::Waiting) state_->delay = NonNegative(seconds);
  return *this;
}

ValueAnimation ValueAnimation::SetUnscaled(bool unscaled) const {
  if (state_ && state_->status == AnimationStatus::Waiting) state_->unscaled = unscaled;
  return *this;
}

ValueAnimation ValueAnimation::SetTarget(SceneObject* target) const {
  if (state_ && state_->status == AnimationStatus::Waiting) {
    state_->target = ObjectHandle(target);
    // Kept apart from the handle, so null means tied to no object rather than to a destroyed one.
    state_->hasTarget = target != nullptr;
  }
  return *this;
}

ValueAnimation ValueAnimation::OnComplete(std::function<void()> callback) const {
  if (state_ && state_->active()) state_->onComplete = std::move(callback);
  return *this;
}

void ValueAnimation::Stop() const {
  // An animation that has already completed stays Completed, so IsComplete remains true after a
  // late Stop.
  if (state_ && state_->active()) state_->status = AnimationStatus::Stopped;
}

WaitUntil ValueAnimation::operator co_await() const {
  // The waiter holds the state, so the condition stays valid after the service drops it.
  return WaitUntil{[state = state_] { return !state || !state->active(); }};
}

}  // namespace engine
