// The banner's height from the screen's density and height, in the banner's size classes.
#include "app/banner_size.h"

#include "platform/services/device.h"

float GetBannerSize::adHeight() {
  return adHeightFor(static_cast<float>(engine::Device::screenHeight()));
}

float GetBannerSize::adHeightFor(float screenHeightPixels) {
  // Density scale: 160 dpi is one pixel per density-independent unit.
  const float d = engine::Device::screenDpi() / 160.f;
  const float h = screenHeightPixels / d;
  const float units = h > 720 ? 90.f : (h > 400 ? 50.f : 32.f);
  return d * units;
}
