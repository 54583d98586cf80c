/*
 * Moves an element's scale and tint towards the look of the current named state. SetBool picks
 * that state and restarts the clock from whatever is shown, Update advances the clock in unscaled
 * time and blends, and Apply writes the blend and remembers it as the start of the next change.
 */
#include "platform/ui/animator.h"
#include "platform/core/frame_demand.h"

#include <algorithm>

#include "platform/anim/ease.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/graphic.h"

namespace engine {

void Animator::SetBool(std::string_view name, bool value) {
  auto it = std::find_if(values_.begin(), values_.end(), [&](auto& p) { return p.first == name; });
  if (it == values_.end()) {
    values_.emplace_back(std::string(name), false);
    // emplace_back may have moved the vector's storage, so the iterator is taken again.
    it = values_.end() - 1;
  }
  it->second = value;
  std::string next = current_;
  if (value) {
    for (auto& p : values_)
      if (p.first != name) p.second = false;
    next = std::string(name);
  } else if (current_ == name) {
    next.clear();
  }
  // Setting the current state again, or clearing one that is not current, leaves a running
  // transition alone.
  if (next == current_) return;
  current_ = next;
  // The new transition starts from whatever is shown now.
  fromScale_ = shownScale_;
  fromTint_ = shownTint_;
  elapsed_ = 0;
  if (transitionDuration <= 0) Update();
}

bool Animator::GetBool(std::string_view name) const {
  for (auto& p : values_)
    if (p.first == name) return p.second;
  return false;
}

const AnimatorState& Animator::Target() const {
  for (const AnimatorState& s : states)
    if (s.parameter == current_) return s;
  return restState;
}

Graphic* Animator::TargetGraphic() const {
  return graphic ? graphic : object().GetComponent<Graphic>();
}

void Animator::Apply(const Vec3& scale, const ColorF& tint) {
  shownScale_ = scale;
  shownTint_ = tint;
  if (object().localScale() != scale) object().SetLocalScale(scale);
  if (Graphic* g = TargetGraphic()) g->stateTint = tint;
}

void Animator::Awake() {
  // elapsed_ starts at 1e9, so the element keeps the look found here until SetBool changes the
  // state.
  shownScale_ = fromScale_ = object().localScale();
  if (Graphic* g = TargetGraphic()) shownTint_ = fromTint_ = g->stateTint;
}

void Animator::Update() {
  // Zero means just started and passes even when transitionDuration is 0, so SetBool's direct call
  // still applies the target.
  if (elapsed_ >= transitionDuration && elapsed_ != 0) return;
  elapsed_ += Time::unscaledDeltaTime;
  FrameDemand::Request();
  const float t = transitionDuration > 0 ? std::clamp(elapsed_ / transitionDuration, 0.f, 1.f) : 1;
  // Quick start, gentle arrival.
  const float e = Evaluate(Ease::OutQuad, t);
  const AnimatorState& target = Target();
  Apply(Vec3::Lerp(fromScale_, target.scale, e), ColorF::Lerp(fromTint_, target.tint, e));
  // The small excess makes elapsed_ nonzero even for a duration of 0, so the check at the top
  // stops later updates.
  if (t >= 1) elapsed_ = std::max(elapsed_, transitionDuration + 1e-6f);
}

void Animator::Reflect(FieldVisitor& v) {
  v.Field("transitionDuration", transitionDuration);
  v.Ref("graphic", graphic);
  v.Field("currentState", current_);
}

}  // namespace engine
