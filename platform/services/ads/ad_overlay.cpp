#include "platform/services/ads/ad_overlay.h"

#include "platform/core/scene.h"
#include "platform/services/ads/simulated_ad_network.h"
#include "platform/ui/back_action.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace engine::ads {
namespace {
constexpr ColorF kBannerColor{0.93f, 0.93f, 0.97f, 1};
constexpr ColorF kCardColor{0.12f, 0.14f, 0.22f, 1};
constexpr ColorF kCloseColor{0.95f, 0.35f, 0.35f, 1};
constexpr ColorF kBarColor{1.f, 0.8f, 0.2f, 1};
constexpr float kCloseSize = 176;  // canvas units: 10 mm on a 5-inch phone
constexpr float kBarHeight = 28;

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
}

void AdOverlay::LateUpdate() {
  SimulatedAdNetwork* sim = Simulator();
  const auto* canvas = object().GetComponent<Canvas>();
  const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1;

  if (banner) {
    const auto banners = sim ? sim->visibleBanners() : decltype(sim->visibleBanners()){};
    banner->SetActive(!banners.empty());
    if (!banners.empty()) {
      const AdSlot& ad = *banners.front();
      const float y = ad.position == AdPosition::Top ? 1.f : 0.f;
      auto* rt = banner->GetComponent<RectTransform>();
      rt->SetAnchors({0, y}, {1, y});
      rt->SetPivot({0.5f, y});
      rt->SetAnchoredPosition({0, 0});
      rt->SetSizeDelta({0, CurrentAdBackend().BannerHeightPixels(ad.size) / scale});
    }
  }

  const auto shown = sim ? sim->fullScreenAd() : nullptr;
  if (card) card->SetActive(shown != nullptr);
  if (countdownBar) {
    const bool video = shown && shown->format == AdFormat::RewardedVideo;
    countdownBar->object().SetActive(video && !sim->rewardGranted());
    if (video && sim->options.rewardSeconds > 0)
      countdownBar->SetAnchorMax({sim->rewardSecondsLeft() / sim->options.rewardSeconds, 0});
  }
}

SceneObject* InstallAdOverlay(Scene& scene) {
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
  visit.onClick.AddListener([] {
    if (auto* sim = Simulator()) sim->ClickFullScreenAd();
  });
  overlay.card = &card.object();

  RectTransform& bar =
      Rect(scene, "Countdown", &card.object(), {0, 0}, {1, 0}, {0, 0}, {0, 0}, {0, kBarHeight});
  Fill(bar, kBarColor).raycastTarget = false;
  overlay.countdownBar = &bar;

  RectTransform& close = Rect(scene, "Close", &card.object(), {1, 1}, {1, 1}, {1, 1}, {-30, -30},
                              {kCloseSize, kCloseSize});
  Image& closeImage = Fill(close, kCloseColor);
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
