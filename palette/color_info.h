// ColorInfo: the component on every palette swatch. It knows the swatch's index in its palette
// and the palette's paint effect; a tap on the swatch selects it on the carousel.
#pragma once

#include "painter/paint_modes.h"
#include "platform/core/component.h"

class ColorInfo : public engine::Cloneable<ColorInfo> {
public:
  int ID = 0;
  ::DrawMode drawMode = ::DrawMode::Default;

  // Bound to the swatch's tap in the templates.
  void Set();

  void Reflect(engine::FieldVisitor& v) override;
};
