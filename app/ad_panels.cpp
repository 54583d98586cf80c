// GameManager's two advertising panels: the parent's consent panel, which drops in from above
// like the options panel, and the watch-a-video panel, which pops up over the locked tile the
// child tapped and shows its picture. The ad manager opens and closes them; their buttons are
// bound in the scene.
#include "ads/ad_manager.h"
#include "app/game_manager.h"
#include "app/watch_panel_content.h"
#include "catalogue/set_image.h"
#include "platform/anim/animations.h"
#include "platform/ui/graphic.h"

using engine::Animations;
using engine::Ease;
using engine::SceneObject;

namespace {
constexpr float kPopSeconds = 0.4f;
}

void GameManager::ShowAdSettingPanel(bool State) {
  // The consent panel takes the options panel's place when opened from it.
  if (State && OptionsPanel && OptionsPanel->activeSelf()) OptionsPanel->SetActive(false);
  SlidePanel(AdSettingsPanel, State);
}

void GameManager::ShowWatchAd(bool State) {
  // A video on screen needs no request: closing it asks for the next one.
  // A grown-up's unlock needs no video.
  const bool video = Locks == EditionOptions::LockMode::Video;
  if (AdManager* ads = AdManager::instance;
      video && ads && !ads->CheckRewardBasedVideo() && !ads->RewardBasedVideoOnScreen())
    ads->RequestRewardBasedVideo();
  SceneObject* panel = AdWatchPanel;
  SceneObject* dialog = panel && panel->childCount() > 0 ? panel->child(0) : nullptr;
  if (State) {
    if (SelectedImage && SelectedImage->object().parent())
      ShakeTileToRest(SelectedImage->object().parent()->parent());
    if (!panel) return;
    // The picture that the video would unlock, from the tile that opened the panel.
    if (auto* content = panel->GetComponent<WatchPanelContent>())
      content->ShowPicture(SelectedImage ? SelectedImage->sprite : nullptr);
    if (dialog) dialog->SetLocalScale({0, 0, 0});
    panel->SetActive(true);
    if (dialog) Animations::ScaleTo(dialog, 1.f, kPopSeconds).SetEase(Ease::OutBack);
    return;
  }
  Make_Effect();
  if (!dialog) {
    if (panel) panel->SetActive(false);
    return;
  }
  Animations::ScaleTo(dialog, 0.f, kPopSeconds).SetEase(Ease::InBack).OnComplete([panel] {
    HidePanel(panel);
  });
}
