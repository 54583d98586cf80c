// The banner's height from the screen's density and height, in the banner's size classes.
#include "ads/banner_size.h"

#include "platform/services/device.h"

namespace {
bool bannerShown = true;
}

void GetBannerSize::SetBannerShown(bool shown) {
  bannerShown = shown;
}

bool GetBannerSize::BannerShown() {
  return bannerShown;
}

float GetBannerSize::adHeight() {
  return adHeightFor(static_cast<float>(engine::Device::screenHeight()));
}

float GetBannerSize::adHeightFor(float screenHeightPixels) {
  if (!bannerShown) return 0;
  // Density scale: 160 dpi is one pixel per density-independent unit.
  const float d = engine::Device::screenDpi() / 160.f;
  const float h = screenHeightPixels / d;
  const float units = h > 720 ? 90.f : (h > 400 ? 50.f : 32.f);
  return d * units;
}
