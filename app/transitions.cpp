// GameManager's screen transitions: every change of screen is one run of Do_Animation, a task
// that blocks input through the overlay, animates the home widgets, the gallery or the fade,
// switches the screens' panels and releases input at its end.
#include "ads/ad_manager.h"
#include "app/game_manager.h"
#include "app/set_disable_panel.h"
#include "catalogue/image_manager.h"
#include "catalogue/set_image.h"
#include "fireworks/fireworks_manager.h"
#include "painter/painter.h"
#include "platform/anim/animations.h"
#include "platform/core/log.h"
#include "platform/gfx/gpu_texture.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_animations.h"
#include "sound/sound_manager.h"

using engine::Animations;
using engine::Ease;
using engine::FrameTask;
using engine::SceneObject;

namespace {
SceneObject* ObjectOf(engine::Component* c) {
  return c ? &c->object() : nullptr;
}

float OwnWidth(engine::Component* c) {
  auto* r = c ? c->object().GetComponent<engine::RectTransform>() : nullptr;
  return r ? r->rect().width : 0;
}

engine::ValueAnimation SlideX(engine::Component* c, float x, float seconds, Ease ease) {
  auto* r = c ? c->object().GetComponent<engine::RectTransform>() : nullptr;
  return r ? engine::AnimateAnchoredX(r, x, seconds, ease) : engine::ValueAnimation{};
}

// A screen hidden by a transition takes its art's GPU copies with it once the frame is drawn
// (the art comes back from its files when the screen shows again).
void SetActive(SceneObject* o, bool active) {
  if (!o) return;
  o->SetActive(active);
  if (!active) engine::TextureCache::TrimAfterThisFrame();
}
}  // namespace

void GameManager::StartTransition(EventMode eventMode, GamePlay gamePlay) {
  StartTask(Do_Animation(eventMode, gamePlay));
}

void GameManager::_DrawButton() {
  StartTransition(EventMode::GoTo_GroupImage, GamePlay::GroupImage);
}

void GameManager::_FireWorksButton() {
  game = Game::fireworks;
  StartTransition(EventMode::GoTo_GroupImage, GamePlay::FireWorks);
  SetActive(BackroundEffect, false);
}

void GameManager::_GlowButton() {
  game = Game::glow;
  StartTransition(EventMode::GoTo_GroupImage, GamePlay::Glow);
  SetActive(BackroundEffect, false);
}

void GameManager::Play() {
  SetActive(BackroundEffect, false);
  StartTransition(EventMode::GoTo_Paint, GamePlay::Null);
}

void GameManager::Stop() {
  if (AdManager::instance) AdManager::instance->ShowBanner();
  SetActive(BackroundEffect, true);
  StartTransition(EventMode::BackFrom_Paint, GamePlay::Null);
}

void GameManager::BackToMain() {
  StartTransition(EventMode::BackFrom_GroupImage, GamePlay::GroupImage);
  Make_Effect();
}

void GameManager::BackFromFireWorks() {
  game = Game::home;
  if (AdManager::instance) AdManager::instance->ShowBanner();
  StartTransition(EventMode::BackFrom_GroupImage, GamePlay::FireWorks);
  Make_Effect();
  SetActive(BackroundEffect, true);
}

FrameTask GameManager::Do_Animation(EventMode eventMode, GamePlay gamePlay) {
  SoundManager::Play(SoundManager::Sound::Click);
  const float Speed = 0.3f;
  SceneObject* gallery = ObjectOf(ScrollRectImage);
  SceneObject* content =
      ScrollRectImage && ScrollRectImage->content ? &ScrollRectImage->content->object() : nullptr;

  // The home widgets come back: the mode buttons grow, then the logo and the corner buttons
  // slide home together; input is released when they are in place.
  auto comeHome = [this, Speed]() -> FrameTask {
    myAnimation = Animations::ScaleTo(ModeGameParent, 1.f, Speed).SetEase(Ease::OutBack);
    co_await myAnimation;
    Animations::ScaleTo(Logo, 0.9f, Speed).SetEase(Ease::OutBack);
    SlideX(RateUsButton, 10, Speed, Ease::OutBack);
    // The new-game button comes back to where the scene placed it.
    if (newGameButtonHomeX_) SlideX(NewGameButton, *newGameButtonHomeX_, Speed, Ease::OutBack);
    SlideX(MoreGameButton, -12, Speed, Ease::OutBack);
    myAnimation = SlideX(SettingsButton, 90, Speed, Ease::OutBack);
    co_await myAnimation;
    if (DisablePanel) DisablePanel->blocksRaycasts(false);
  };

  switch (eventMode) {
    case EventMode::GoTo_GroupImage: {
      if (DisablePanel) DisablePanel->blocksRaycasts(true);
      if (gamePlay == GamePlay::GroupImage || gamePlay == GamePlay::FireWorks) {
        engine::Component* shaken = gamePlay == GamePlay::GroupImage
                                        ? static_cast<engine::Component*>(DrawButton)
                                        : static_cast<engine::Component*>(FireWorksButton);
        myAnimation = Animations::ShakeScale(ObjectOf(shaken), Speed, 0.4f);
        co_await myAnimation;
      }
      myAnimation = Animations::ScaleTo(ModeGameParent, 0.f, Speed).SetEase(Ease::InBack);
      co_await myAnimation;
      // The logo and the corner buttons leave together.
      Animations::ScaleTo(Logo, 0.f, Speed).SetEase(Ease::Flash);
      SlideX(RateUsButton, -OwnWidth(RateUsButton), Speed, Ease::InBack);
      SlideX(SettingsButton, -OwnWidth(SettingsButton), Speed, Ease::InBack);
      // Its resting place, read before it first leaves (a later leave may start mid-return).
      if (auto* r = NewGameButton ? NewGameButton->object().GetComponent<engine::RectTransform>()
                                  : nullptr;
          r && !newGameButtonHomeX_)
        newGameButtonHomeX_ = r->anchoredPosition().x;
      SlideX(NewGameButton, OwnWidth(NewGameButton), Speed, Ease::InBack);
      myAnimation = SlideX(MoreGameButton, 100, Speed, Ease::InBack);
      co_await myAnimation;
      // Fireworks and glow open behind a fade; the gallery opens in place.
      if (gamePlay == GamePlay::Glow || gamePlay == GamePlay::FireWorks) {
        SceneObject* panel = gamePlay == GamePlay::Glow ? GlowPanel : FireWorksPanel;
        const bool fireworks = gamePlay == GamePlay::FireWorks;
        if (DisablePanel)
          DisablePanel->FadeOut([this, panel, fireworks] {
            SetActive(panel, true);
            if (fireworks && FireworksManager::instance) FireworksManager::instance->Setup();
            DisablePanel->FadeIN();
            SetActive(MainParent, false);
          });
        co_return;
      }
      if (gamePlay != GamePlay::GroupImage) co_return;
      // The home background fades out, then the gallery grows in.
      myAnimation = engine::AnimateAlpha(MainBackground, 0, 1.f);
      co_await myAnimation;
      if (content) content->SetLocalScale({0, 0, 0});
      SetActive(gallery, true);
      myAnimation = Animations::ScaleTo(content, 1.f, Speed).SetEase(Ease::OutBack);
      co_await myAnimation;
      // A gallery not yet built is built now; then input is released.
      if (!ImageLoaded) LoadImage();
      if (DisablePanel) DisablePanel->blocksRaycasts(false);
      co_return;
    }
    case EventMode::BackFrom_GroupImage: {
      if (DisablePanel) DisablePanel->blocksRaycasts(true);
      if (gamePlay == GamePlay::GroupImage) {
        myAnimation = Animations::ScaleTo(content, 0.f, Speed).SetEase(Ease::Flash);
        co_await myAnimation;
        SetActive(gallery, false);
        myAnimation = engine::AnimateAlpha(MainBackground, 1, 1.f);
        co_await myAnimation;
      } else if (gamePlay == GamePlay::FireWorks || gamePlay == GamePlay::Glow) {
        SceneObject* panel = gamePlay == GamePlay::Glow ? GlowPanel : FireWorksPanel;
        if (DisablePanel)
          DisablePanel->FadeOut([this, panel] {
            SetActive(panel, false);
            DisablePanel->FadeIN();
            SetActive(MainParent, true);
          });
        co_await engine::Seconds{2.5f};
      }
      co_await comeHome();
      co_return;
    }
    case EventMode::GoTo_Paint: {
      if (DisablePanel) DisablePanel->blocksRaycasts(true);
      SceneObject* tile = SelectedImage && SelectedImage->object().parent()
                              ? SelectedImage->object().parent()->parent()
                              : nullptr;
      myAnimation = Animations::ShakeScale(tile, Speed, 0.4f);
      ShowSelectedLineArt();
      co_await myAnimation;
      // Behind the opaque overlay the gallery gives way to the painting screen; the painter
      // fades the screen in once its canvas holds the picture.
      if (DisablePanel)
        DisablePanel->FadeOut([this, gallery] {
          SetActive(gallery, false);
          SetActive(painterPanel, true);
          SetActive(MainParent, false);
        });
      co_return;
    }
    case EventMode::BackFrom_Paint: {
      if (DisablePanel)
        DisablePanel->FadeOut([this, gallery] {
          if (AdManager::instance) AdManager::instance->ShowInterstitial();
          SetActive(MainParent, true);
          SetActive(painterPanel, false);
          ReleaseLineArt();
          SetActive(gallery, true);
          LoadImage();
          DisablePanel->FadeIN();
        });
      co_return;
    }
    default:
      co_return;
  }
}

void GameManager::ShowSelectedLineArt() {
  ImageManager* catalogue = ImageManager::instance;
  if (!painter) return;
  PictureToPaint picture;
  picture.id = SelectedImageID;
  // A catalogue picture or the blank page.
  if (const ColoringImage* record = catalogue ? catalogue->Record(SelectedImageID) : nullptr) {
    picture.name = record->Name;
    // Made at the picture's canvas size: the painter sizes its canvas to it, whatever the
    // screen's shape, and captures it pixel for pixel.
    picture.lineArt = record->LoadLineArt ? record->LoadLineArt() : record->OriginImage;
  }
  painter->Open(std::move(picture));
}

void GameManager::ReleaseLineArt() {
  if (painter) painter->Close();
}

bool GameManager::OpenPictureNow(int index) {
  ImageManager* catalogue = ImageManager::instance;
  const int count = catalogue ? static_cast<int>(catalogue->coloringImage.size()) : 0;
  if (index < 0 || index >= count) {
    engine::Log("--open-picture: there is no picture " + std::to_string(index) +
                " (the catalogue has " + std::to_string(count) + ")");
    return false;
  }
  // As on its tile, the lock comes first: a locked picture is not opened for painting. A link
  // the edition shows no tile for is refused, locked or not: there is no tile to offer.
  if (catalogue->coloringImage[index].Locked && catalogue->HasTile(index)) {
    StartTask(OfferLockedPicture(index));
    return true;
  }
  if (catalogue->coloringImage[index].Ads) {
    engine::Log("--open-picture: picture " + std::to_string(index) + " is a link to another game");
    return false;
  }
  SelectedImageID = index;
  // The tile stands selected as after a tap, so leaving the picture refreshes its thumbnail.
  if (const SetImage* tile = TileOfPicture(index)) SelectedImage = tile->image;
  SetActive(BackroundEffect, false);
  ShowSelectedLineArt();
  // A fade already running (the start-up fade-in) would fight this one over the same alpha.
  if (DisablePanel) DisablePanel->StopAllTasks();
  if (DisablePanel)
    DisablePanel->FadeOut([this] {
      SetActive(ObjectOf(ScrollRectImage), false);
      SetActive(painterPanel, true);
      SetActive(MainParent, false);
    });
  return true;
}

FrameTask GameManager::OfferLockedPicture(int index) {
  // The start-up fade-in releases input when it ends; the gallery's transition, which holds
  // input until it is done, starts after it so that input stays held throughout.
  co_await engine::WaitUntil{[this] { return !DisablePanel || !DisablePanel->isBlockRaycast(); }};
  co_await Do_Animation(EventMode::GoTo_GroupImage, GamePlay::GroupImage);
  SetImage* tile = TileOfPicture(index);
  if (!tile) {
    engine::Log("--open-picture: picture " + std::to_string(index) + " has no tile in the gallery");
    co_return;
  }
  // What a tap on the tile does: selects it and pops up the watch-a-video panel over it.
  tile->OnClick();
}

SetImage* GameManager::TileOfPicture(int index) const {
  if (!ScrollRectImage || !ScrollRectImage->content) return nullptr;
  SceneObject& content = ScrollRectImage->content->object();
  for (size_t i = 0; i < content.childCount(); ++i)
    if (SetImage* tile = content.child(i)->GetComponent<SetImage>(); tile && tile->ID == index)
      return tile;
  return nullptr;
}
