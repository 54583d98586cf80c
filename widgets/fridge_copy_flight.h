// FridgeCopyFlight: what the painting screen shows when a copy for the fridge was saved. A
// white flash lights the picture in the drawing area and fades, and a small print of the
// painting (on a white border) flies from the picture's middle into the fridge button,
// shrinking as it goes. Both are objects of their own under this component's canvas, made on
// Play and destroyed once done (within a second), whatever else stops animations meanwhile.
#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/core/pixel_texture.h"

namespace engine {
class RectTransform;
}

class FridgeCopyFlight : public engine::Cloneable<FridgeCopyFlight> {
public:
  engine::RectTransform* area = nullptr;    // the drawing area, where the picture is shown
  engine::RectTransform* target = nullptr;  // the fridge button, where the print lands
  float flashSeconds = 0.3f;                // the flash's fade
  float flightDelay = 0.15f;                // the print leaves once the flash has peaked
  float flightSeconds = 0.6f;               // the print's way to the button

  // Shows the flash over the picture and flies `picture` (the copy, small) to the button.
  void Play(std::shared_ptr<engine::PixelTexture> picture);

  void Reflect(engine::FieldVisitor& v) override;
};
