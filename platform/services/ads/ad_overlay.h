// Draws the simulated network's ads on top of the game with the user-interface toolkit:
//   - a visible banner: a strip of the banner's height across the bottom (or top) of the screen;
//   - an interstitial: a full-screen card (a tap on it "visits the advertiser") with a close
//     button in its top-right corner;
//   - the rewarded video: the same card with a bar that runs down during the countdown; the
//     reward comes at its end, the close button closes it at any time.
// The overlay is its own canvas above every other, so it catches the pointer first, as an SDK's
// views do. A phone SDK draws its own ads and needs none of this.
#pragma once

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace engine {
class Scene;
class SceneObject;
class RectTransform;
}  // namespace engine

namespace engine::ads {

class AdOverlay : public Cloneable<AdOverlay> {
public:
  static constexpr int kSortingOrder = 10000;

  SceneObject* banner = nullptr;
  SceneObject* card = nullptr;
  SceneObject* closeButton = nullptr;
  RectTransform* countdownBar = nullptr;

  void Reflect(FieldVisitor& v) override;

protected:
  // After the game's updates, so the frame draws the ads as they are now.
  void LateUpdate() override;
};

// Builds the overlay as a top-level object "AdOverlay" of scene; the desktop calls it once at
// start-up. Returns the overlay's object.
SceneObject* InstallAdOverlay(Scene& scene);

}  // namespace engine::ads
