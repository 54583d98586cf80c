// RocketHeading: turns its object to face the way it last moved (its art points up), so a
// rocket hopping along a line always flies nose first.
#pragma once

#include "platform/core/component.h"
#include "platform/core/vec.h"

class RocketHeading : public engine::Cloneable<RocketHeading> {
public:
  RocketHeading() = default;
  RocketHeading(const RocketHeading& o) : engine::Cloneable<RocketHeading>(o) {}

protected:
  void OnEnable() override;
  void LateUpdate() override;

private:
  engine::Vec3 last_;
};
