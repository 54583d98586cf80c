/*
 * Mirrors the simulated network's state in interface objects and sends taps back to it.
 * InstallAdOverlay builds the object tree once, with banner and card inactive; after that
 * LateUpdate polls Simulator() and sets what is active, where it sits and what it shows, so the
 * network needs no knowledge of the overlay. The button handlers call the network's close and
 * click methods, and the card follows at the next LateUpdate. With another backend installed,
 * Simulator() is null and both banner and card go inactive.
 */
#include "platform/services/ads/ad_overlay.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/gfx/sprite.h"
#include "platform/services/ads/simulated_ad_network.h"
#include "platform/services/open_url.h"
#include "platform/ui/back_action.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace engine::ads {
namespace {
constexpr ColorF kBannerColor{0.93f, 0.93f, 0.97f, 1};
// A light, friendly card that reads as a picture, not as a control of the game.
constexpr ColorF kCardColor{0.86f, 0.94f, 1.f, 1};
constexpr ColorF kNameColor{0.16f, 0.22f, 0.4f, 1};
constexpr ColorF kBadgeColor{1.f, 0.78f, 0.2f, 1};
constexpr ColorF kCloseColor{0.95f, 0.35f, 0.35f, 1};
constexpr ColorF kBarColor{1.f, 0.6f, 0.2f, 1};
constexpr float kCloseSize = 176;  // canvas units: the least the close gets (10 mm, 5-inch phone)
constexpr float kCloseMargin = 30;
constexpr float kBarHeight = 28;

// Anchors are fractions of the parent. Between stretched anchors a size of 0 fills the whole span;
// where both anchors are equal, size is the full size in canvas units.
RectTransform& Rect(Scene& scene, const char* name, SceneObject* parent, Vec2 anchorMin,
                    Vec2 anchorMax, Vec2 pivot, Vec2 anchored, Vec2 size) {
  SceneObject* o = scene.CreateObject(name, parent);
  auto& rt = o->AddComponent<RectTransform>();
  rt.Place(anchorMin, anchorMax, pivot, anchored, size);
  return rt;
}

Image& Fill(RectTransform& rt, ColorF color) {
  Image& image = rt.object().AddComponent<Image>();
  image.color = color;
  return image;
}
}  // namespace

void AdOverlay::Reflect(FieldVisitor& v) {
  v.Ref("banner", banner);
  v.Ref("card", card);
  v.Ref("closeButton", closeButton);
  v.Ref("countdownBar", countdownBar);
  v.Ref("creativeIcon", creativeIcon);
  v.Ref("creativeName", creativeName);
  v.Field("creativesShown", creativesShown);
}

void AdOverlay::VisitAdvertiser() {
  // A tap does nothing when no card is up, when the house ad has no page, or within the guard
  // time. For a card that appeared at 20.0, a tap at 20.6 is dropped and one at 21.0 counts.
  if (!shownAd_ || shownUrl_.empty() || Time::unscaledTime - shownAt_ < kTapGuardSeconds) return;
  // The page opens only past the gate; then the application is left, as a real ad's tap does.
  OpenURL(shownUrl_, [] {
    // The backend is looked up when the callback runs instead of being captured, so one replaced
    // in between is not touched.
    if (auto* sim = Simulator()) sim->ClickFullScreenAd();
  });
}

void AdOverlay::LateUpdate() {
  SimulatedAdNetwork* sim = Simulator();
  const auto* canvas = object().GetComponent<Canvas>();
  // Screen pixels per canvas unit. The fallback of 1 keeps the divisions below from dividing by
  // zero.
  const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1;

  if (banner) {
    // decltype does not evaluate its operand, so the empty list is made without touching a null
    // sim.
    const auto banners = sim ? sim->visibleBanners() : decltype(sim->visibleBanners()){};
    banner->SetActive(!banners.empty());
    if (!banners.empty()) {
      const AdSlot& ad = *banners.front();
      // Anchor and pivot share this y: at 1 the strip hangs from the top edge, at 0 it stands on
      // the bottom one. Of several visible banners only the first is drawn.
      const float y = ad.position == AdPosition::Top ? 1.f : 0.f;
      auto* rt = banner->GetComponent<RectTransform>();
      rt->SetAnchors({0, y}, {1, y});
      rt->SetPivot({0.5f, y});
      rt->SetAnchoredPosition({0, 0});
      // The backend answers in pixels and the rect takes canvas units: 100 pixels at a scale of
      // 0.5 make 200 units.
      rt->SetSizeDelta({0, CurrentAdBackend().BannerHeightPixels(ad.size) / scale});
    }
  }

  const auto shown = sim ? sim->fullScreenAd() : nullptr;
  if (card) card->SetActive(shown != nullptr);
  // shownAd_ is compared but never dereferenced, so it owns nothing. A frame without an ad sets it
  // back to null, which makes the same ad count as new when it is shown again.
  if (shown.get() != shownAd_) {
    shownAd_ = shown.get();
    shownAt_ = Time::unscaledTime;
    // Each new ad shows the next house ad.
    shownUrl_.clear();
    if (shown && !houseAds.empty()) {
      // The counter moves on after this use and wraps by the remainder: with three house ads, the
      // fourth card (creativesShown 3) shows index 0 again.
      const HouseAd& ad = houseAds[static_cast<size_t>(creativesShown) % houseAds.size()];
      if (creativeIcon) creativeIcon->sprite = ad.icon;
      if (creativeName) creativeName->text = ad.name;
      shownUrl_ = ad.url;
    }
    if (shown) ++creativesShown;
  }
  if (closeButton) {
    // At least 10 mm across on the screen whatever its density (when the density is known).
    const float mm = Screen::dpi > 0 ? kCloseMillimetres * Screen::dpi / 25.4f / scale : 0;
    // At 320 dpi and a scale of 0.5, 10 mm is about 126 pixels or 252 units, so side is 252. At a
    // scale of 1 it is 126 units and kCloseSize wins.
    const float side = std::max(kCloseSize, mm);
    closeButton->GetComponent<RectTransform>()->SetSizeDelta({side, side});
  }
  if (countdownBar) {
    const bool video = shown && shown->format == AdFormat::RewardedVideo;
    // video is true only with an ad from the simulator, so sim cannot be null where it is read
    // after video.
    countdownBar->object().SetActive(video && !sim->rewardGranted());
    // The right anchor is the share of time left: 2 of 5 seconds gives 0.4 of the card's width.
    // The test avoids dividing by a zero duration.
    if (video && sim->options.rewardSeconds > 0)
      countdownBar->SetAnchorMax({sim->rewardSecondsLeft() / sim->options.rewardSeconds, 0});
  }
}

SceneObject* InstallAdOverlay(Scene& scene, AdCreatives creatives) {
  SceneObject* root = scene.CreateObject("AdOverlay");
  root->AddComponent<RectTransform>();
  auto& canvas = root->AddComponent<Canvas>();
  canvas.sortingOrder = AdOverlay::kSortingOrder;
  // Turned with a landscape screen, the close keeps its size in millimetres.
  canvas.turnsWithScreen = true;
  auto& overlay = root->AddComponent<AdOverlay>();

  RectTransform& banner = Rect(scene, "Banner", root, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 0});
  Fill(banner, kBannerColor);
  banner.object().SetActive(false);
  overlay.banner = &banner.object();

  RectTransform& card = Rect(scene, "Card", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Image& cardImage = Fill(card, kCardColor);
  auto& visit = card.object().AddComponent<Button>();
  visit.targetGraphic = &cardImage;
  // The handler keeps a reference to overlay, so that component must live as long as this button;
  // both belong to the tree under root.
  visit.onClick.AddListener([&overlay] { overlay.VisitAdvertiser(); });
  // The icon, name, badge, bar and close button built below hang under the card, so switching the
  // card switches them together.
  overlay.card = &card.object();
  // Only houseAds is moved from; font and close are still read further down.
  overlay.houseAds = std::move(creatives.houseAds);

  // The house ad: the promoted game's icon in the middle, its name under it, an "Ad" badge.
  RectTransform& icon = Rect(scene, "Creative", &card.object(), {0.15f, 0.3f}, {0.85f, 0.75f},
                             {0.5f, 0.5f}, {0, 0}, {0, 0});
  Image& iconImage = icon.object().AddComponent<Image>();
  iconImage.preserveAspect = true;
  // Left out of raycasts so that a tap on the icon reaches the card's button; the name, badge and
  // bar are set the same way.
  iconImage.raycastTarget = false;
  overlay.creativeIcon = &iconImage;
  RectTransform& name = Rect(scene, "CreativeName", &card.object(), {0.05f, 0.16f}, {0.95f, 0.28f},
                             {0.5f, 0.5f}, {0, 0}, {0, 0});
  Text& nameText = name.object().AddComponent<Text>();
  nameText.font = creatives.font;
  nameText.fontSize = 110;
  nameText.color = kNameColor;
  nameText.alignment = TextAnchor::MiddleCenter;
  nameText.raycastTarget = false;
  overlay.creativeName = &nameText;
  RectTransform& badge = Rect(scene, "AdBadge", &card.object(), {0, 1}, {0, 1}, {0, 1},
                              {kCloseMargin, -kCloseMargin}, {150, 90});
  Fill(badge, kBadgeColor).raycastTarget = false;
  RectTransform& badgeLabel =
      Rect(scene, "Label", &badge.object(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Text& badgeText = badgeLabel.object().AddComponent<Text>();
  badgeText.font = creatives.font;
  badgeText.text = "Ad";
  badgeText.fontSize = 64;
  badgeText.color = kNameColor;
  badgeText.alignment = TextAnchor::MiddleCenter;
  badgeText.raycastTarget = false;

  RectTransform& bar =
      Rect(scene, "Countdown", &card.object(), {0, 0}, {1, 0}, {0, 0}, {0, 0}, {0, kBarHeight});
  Fill(bar, kBarColor).raycastTarget = false;
  overlay.countdownBar = &bar;

  // The pivot is the top-right corner, so when LateUpdate enlarges the button it grows inward and
  // the margin stays.
  RectTransform& close = Rect(scene, "Close", &card.object(), {1, 1}, {1, 1}, {1, 1},
                              {-kCloseMargin, -kCloseMargin}, {kCloseSize, kCloseSize});
  Image& closeImage = Fill(close, creatives.close ? ColorF::White() : kCloseColor);
  closeImage.sprite = creatives.close;
  closeImage.preserveAspect = true;
  auto& closeButton = close.object().AddComponent<Button>();
  closeButton.targetGraphic = &closeImage;
  closeButton.onClick.AddListener([] {
    if (auto* sim = Simulator()) sim->CloseFullScreenAd();
  });
  overlay.closeButton = &close.object();
  // The back key closes the card, as its cross does (while the cross shows).
  close.object().AddComponent<BackAction>().button = &closeButton;

  card.object().SetActive(false);
  return root;
}

}  // namespace engine::ads
