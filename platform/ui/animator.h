// Animator: a small state animator for a user-interface element, driven by named bool
// parameters. Each parameter names a visible state (a scale of the object and a tint of its
// graphic). Setting a parameter true makes its state the current one and clears the others,
// so the latest state set wins; clearing the current one falls back to the rest state. The
// element moves to the new state's look over transitionDuration seconds (unscaled time) with
// an ease-out curve.
#pragma once

#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/vec.h"

namespace engine {

class Graphic;

struct AnimatorState {
  std::string parameter;
  Vec3 scale{1, 1, 1};
  ColorF tint = ColorF::White();
};

class Animator : public Cloneable<Animator> {
public:
  std::vector<AnimatorState> states;  // e.g. "Normal" and "Selected"
  AnimatorState restState;            // shown while no parameter is true
  float transitionDuration = 0.15f;
  Graphic* graphic = nullptr;  // tinted; nullptr: the graphic on the same object, if any

  void SetBool(std::string_view name, bool value);
  // False for a parameter never set (or unknown).
  bool GetBool(std::string_view name) const;
  // The parameter whose state is shown (empty for the rest state).
  const std::string& currentState() const { return current_; }
  bool inTransition() const { return elapsed_ < transitionDuration; }

  void Reflect(FieldVisitor& v) override;

protected:
  void Awake() override;
  void Update() override;

private:
  const AnimatorState& Target() const;
  void Apply(const Vec3& scale, const ColorF& tint);
  Graphic* TargetGraphic() const;

  std::vector<std::pair<std::string, bool>> values_;
  std::string current_;
  Vec3 fromScale_{1, 1, 1};
  ColorF fromTint_ = ColorF::White();
  Vec3 shownScale_{1, 1, 1};
  ColorF shownTint_ = ColorF::White();
  float elapsed_ = 1e9f;
};

}  // namespace engine
