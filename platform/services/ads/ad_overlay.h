// Draws the simulated network's ads on top of the game with the user-interface toolkit:
//   - a visible banner: a strip of the banner's height across the bottom (or top) of the screen;
//   - an interstitial: a full-screen house ad (one of the creatives the game hands over, in
//     turn: a promoted game's icon and name on a light card, marked "Ad"); a tap on it "visits
//     the advertiser" (opens its page, through the gate every outside address passes, and then
//     leaves the application), except in its first second, when a finger that was already on
//     its way to a control of the game must not click it; a card with no page to open does
//     nothing when tapped; a round close button with a white cross, at
//     least 10 mm across, in its top-right corner;
//   - the rewarded video: the same card with a bar that runs down during the countdown; the
//     reward comes at its end, the close button closes it at any time.
// The overlay is its own canvas above every other, so it catches the pointer first, as an SDK's
// views do. A phone SDK draws its own ads and needs none of this.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace engine {
class Scene;
class SceneObject;
class RectTransform;
class Image;
class Text;
class Font;
struct SpriteImage;
}  // namespace engine

namespace engine::ads {

// What the network's house ads show.
struct HouseAd {
  std::shared_ptr<SpriteImage> icon;
  std::string name;
  std::string url;  // the advertiser's page a tap on the card opens
};
struct AdCreatives {
  std::vector<HouseAd> houseAds;       // shown in turn; none: a plain card
  std::shared_ptr<SpriteImage> close;  // the close button's art (a plain disc when none)
  std::shared_ptr<Font> font;          // the names' font (nullptr: the default)
};

class AdOverlay : public Cloneable<AdOverlay> {
public:
  static constexpr int kSortingOrder = 10000;
  // A tap on the card counts only this long after it appeared.
  static constexpr float kTapGuardSeconds = 1;
  static constexpr float kCloseMillimetres = 10;

  SceneObject* banner = nullptr;
  SceneObject* card = nullptr;
  SceneObject* closeButton = nullptr;
  RectTransform* countdownBar = nullptr;
  Image* creativeIcon = nullptr;
  Text* creativeName = nullptr;
  std::vector<HouseAd> houseAds;
  int creativesShown = 0;  // full-screen ads shown so far: the next creative's turn

  // The card was tapped: a visit to the advertiser unless the card has only just appeared.
  void VisitAdvertiser();
  void Reflect(FieldVisitor& v) override;

protected:
  // After the game's updates, so the frame draws the ads as they are now.
  void LateUpdate() override;

private:
  const void* shownAd_ = nullptr;  // the full-screen ad the card shows
  std::string shownUrl_;           // its advertiser's page
  double shownAt_ = 0;             // unscaled time it appeared
};

// Builds the overlay as a top-level object "AdOverlay" of scene; the desktop calls it once at
// start-up. Returns the overlay's object.
SceneObject* InstallAdOverlay(Scene& scene, AdCreatives creatives = {});

}  // namespace engine::ads
