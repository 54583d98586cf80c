// Renders the picture shown by the painter's picture widget into the line-art target, every
// frame while the painting screen is open: white ground, the picture fitted inside (keeping its
// proportions) and centred. The painter reads the target back one frame after it opens.
#pragma once

#include "platform/core/component.h"

namespace engine {
class RawImage;
class RenderTarget;
}  // namespace engine

class LineArtCapture : public engine::Cloneable<LineArtCapture> {
public:
  engine::RawImage* source = nullptr;
  engine::RenderTarget* target = nullptr;
  engine::SceneObject* whileActive = nullptr;  // the painting screen

  void Reflect(engine::FieldVisitor& v) override;

protected:
  void LateUpdate() override;
};
