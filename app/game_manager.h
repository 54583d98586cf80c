// GameManager: the application controller. It knows every screen, panel and button, runs the
// start-up sequence, remembers the selected picture and the running activity, and offers the
// entry points the scene's buttons call.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/texture_store.h"
#include "config/edition_options.h"
#include "platform/anim/value_animation.h"
#include "platform/core/single_instance.h"
#include "platform/gfx/sprite.h"

namespace engine {
class Button;
class Toggle;
class Image;
class ScrollRect;
class EventSystem;
class RectTransform;
class GridLayoutGroup;
}  // namespace engine
class Painter;
class SetDisablePanel;
class SetImage;

enum class Game : int32_t { glow = 0, home = 1, fireworks = 2 };
// Direction of a screen transition.
enum class EventMode : int32_t {
  GoTo_GroupImage = 0,
  BackFrom_GroupImage = 1,
  GoTo_Paint = 2,
  BackFrom_Paint = 3,
  GoTo_Glow = 4,
  BackFrom_Glow = 5,
  Null = 6,
};
// The activity a home-screen transition goes to or comes from.
enum class GamePlay : int32_t { Glow = 0, FireWorks = 1, Painter = 2, GroupImage = 3, Null = 4 };

// GameManager::instance is the live controller (SingleInstance).
class GameManager : public engine::SingleInstance<GameManager> {
public:
  Game game = Game::glow;
  engine::Image* SelectedImage = nullptr;
  int32_t SelectedImageID = 0;
  engine::SceneObject* ImageTemplate = nullptr;
  // The "+" tile's inactive template (the edition's OwnPictures), copied last into the gallery.
  engine::SceneObject* AddPictureTemplate = nullptr;
  engine::SceneObject* ParentImageTemplate = nullptr;
  Painter* painter = nullptr;
  // With the edition's Replay: whether picture `id` has a record to play (the scene binds it);
  // such a painted tile shows its ReplayMark.
  std::function<bool(int)> HasReplay;
  engine::Button* DrawButton = nullptr;
  engine::Button* MoreGameButton = nullptr;
  engine::Button* NewGameButton = nullptr;
  engine::Button* SettingsButton = nullptr;
  engine::Button* RateUsButton = nullptr;
  engine::Button* AdSettingsButton = nullptr;
  engine::Button* PrivacyPolicyButton = nullptr;
  engine::Button* WatchVideoButton = nullptr;
  engine::Button* FireWorksButton = nullptr;
  engine::SceneObject* Logo = nullptr;
  engine::Toggle* SoundButton = nullptr;
  engine::Toggle* MusicButton = nullptr;
  engine::SceneObject* RateUsPanel = nullptr;
  engine::SceneObject* OptionsPanel = nullptr;
  engine::SceneObject* AdSettingsPanel = nullptr;
  engine::SceneObject* AdWatchPanel = nullptr;
  engine::SceneObject* ModeGameParent = nullptr;
  engine::SceneObject* MoreGamePanel = nullptr;
  engine::SceneObject* painterPanel = nullptr;
  engine::SceneObject* FireWorksPanel = nullptr;
  engine::SceneObject* GlowPanel = nullptr;
  engine::SceneObject* MainParent = nullptr;
  engine::ScrollRect* ScrollRectImage = nullptr;
  SetDisablePanel* DisablePanel = nullptr;
  engine::Image* MainBackground = nullptr;
  std::string UrlPrivacyPolicy;
  std::string UrlNewGame;
  std::vector<std::string> Notification;
  engine::EventSystem* GetEventSystem = nullptr;
  engine::SceneObject* DrawEffect = nullptr;
  engine::SceneObject* BackroundEffect = nullptr;
  engine::RectTransform* CustomSize = nullptr;
  float offsetMin = 0;
  std::vector<int32_t> LockedImageId;
  // How locked pictures open (the edition's Locks): Open shows every picture unlocked while
  // the stored lock list stays as it is; Gate unlocks through the grown-ups' gate, no video.
  EditionOptions::LockMode Locks = EditionOptions::LockMode::Video;
  bool ImageLoaded = false;
  engine::ValueAnimation myAnimation;
  engine::ValueAnimation EffectAnimation;

  // True exactly when the home activity family is running.
  bool CheckGame() const { return game == Game::home; }
  void HideSceneObject(engine::SceneObject* _sceneObject);
  // Height a grid layout needs for i items (rows rounded up; one spacing fewer than rows).
  static float CalculateLayoutInputVertical(int i, const engine::GridLayoutGroup& grid);

  // Loads or creates the lock list and applies it to the catalogue.
  void InitialImage();
  // Removes the selected picture from the lock list, stores it, plays the tile's unlock.
  void UnlockImage();
  // The watch panel's button: the video, or with Locks Gate a grown-up's unlock.
  void WatchOrUnlock();
  // Builds the gallery tiles, or refreshes the selected one once built (see GalleryBuilder).
  void LoadImage();

  // Screen transitions (transitions.cpp).
  void _DrawButton();
  void _FireWorksButton();
  void _GlowButton();
  void Play();
  void Stop();
  void BackToMain();
  void BackFromFireWorks();
  engine::FrameTask Do_Animation(EventMode eventMode, GamePlay gamePlay);
  // Opens picture `index` straight into the painting screen, as a tap on its tile would after
  // the animations: selects it, puts its line art on the painter's picture widget and switches
  // the screens behind the opaque overlay (the painter fades in once its canvas is ready).
  // A locked picture is offered as its tile offers it instead: the gallery opens as from the
  // home screen and the watch-a-video panel pops up over the tile (OfferLockedPicture).
  // False, with a log line, for an index outside the catalogue or an advertisement tile.
  bool OpenPictureNow(int index);

  // Panels, links and feedback (feedback.cpp).
  void ShowRateUsPanel(bool State);
  void ShowOption(bool State);
  void ShowMoreGame(bool State);
  void RateUS();
  void _PrivacyPolicy();
  void _NewGame();
  void Make_Effect();
  void Draw_Effect(engine::ColorF color);

  // The painter stored picture `id`: this thumbnail is stored beside it, and its tile shows
  // it at the gallery's next refresh instead of decoding the store again. One is kept.
  void KeepSavedThumbnail(int id, std::shared_ptr<engine::PixelTexture> thumbnail);

  // The ad manager's panels: the consent panel and the watch-a-video panel (ad_panels.cpp).
  void ShowAdSettingPanel(bool State);
  void ShowWatchAd(bool State);

  void Reflect(engine::FieldVisitor& v) override;

protected:
  void Start() override;

private:
  void ScheduleReminder();
  void StartTransition(EventMode eventMode, GamePlay gamePlay);
  void SlidePanel(engine::SceneObject* panel, bool State);
  // Hides a dialog that has finished leaving; the GPU copies of its art (the card, its text's
  // glyphs) go once the frame is drawn, coming back from their sources if it opens again.
  static void HidePanel(engine::SceneObject* panel);
  // Hands the painter the selected picture, with its line art at canvas size.
  void ShowSelectedLineArt();
  // The painter lets the line art go once the painting screen is hidden (the canvas keeps its
  // own copy).
  void ReleaseLineArt();
  // Plays the unlock of the selected picture's tile, when the gallery has one.
  void UnlockSelectedTile();
  // The gallery's tile of picture `index`; nullptr when the gallery has none.
  SetImage* TileOfPicture(int index) const;
  // After the start-up fade-in: the home screen's way into the gallery, then a tap on the
  // locked picture's tile.
  engine::FrameTask OfferLockedPicture(int index);

  std::optional<float> newGameButtonHomeX_;  // NewGameButton's x on the home screen
  // The thumbnail of the picture the painter saved last, until the gallery's refresh takes it.
  int savedThumbnailId_ = -1;
  std::optional<TextureStore::Thumbnail> savedThumbnail_;
};
