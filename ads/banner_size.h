// GetBannerSize: how tall a bottom banner advertisement stands on this screen. The painter and
// the gallery keep that much room free at the bottom; an edition without the banner keeps none.
#pragma once

// The height in screen pixels that a bottom banner advertisement occupies.
class GetBannerSize {
public:
  static float adHeight();
  // The same on a screen of that height at this density (the screen turned, say).
  static float adHeightFor(float screenHeightPixels);
  // Whether the edition shows the banner at all (set as the scene is built; on until then).
  // Off, both heights are 0: every screen uses its whole height.
  static void SetBannerShown(bool shown);
  static bool BannerShown();
};
