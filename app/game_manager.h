// GameManager: the application controller. It knows every screen, panel and button, runs the
// start-up sequence, remembers the selected picture and the running activity, and offers the
// entry points the scene's buttons call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/anim/value_animation.h"
#include "platform/core/component.h"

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

enum class Game : int32_t { glow = 0, home = 1, fireworks = 2 };

// The height in screen pixels that a bottom banner advertisement occupies.
class GetBannerSize {
public:
  static float adHeight();
};

class GameManager : public engine::Cloneable<GameManager> {
public:
  static GameManager* instance;

  Game game = Game::glow;
  engine::Image* SelectedImage = nullptr;
  int32_t SelectedImageID = 0;
  engine::SceneObject* ImageTemplate = nullptr;
  engine::SceneObject* ParentImageTemplate = nullptr;
  Painter* painter = nullptr;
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
  // Builds the gallery tiles. Until the gallery exists this only records that it is loaded.
  void LoadImage();

  // Entry points that the screen transitions, panels and ads complete later; the start-up
  // wiring already binds them.
  void _DrawButton();
  void _FireWorksButton();
  void _GlowButton();
  void _PrivacyPolicy();
  void _NewGame();

  void Reflect(engine::FieldVisitor& v) override;

protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

private:
  void ScheduleReminder();
};
