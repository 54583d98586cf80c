// The screen follower: one check per frame, and the layout moves when the screen changed.
#include "app/screen_follower.h"

#include "ads/banner_size.h"
#include "app/game_manager.h"
#include "fireworks/fireworks_manager.h"
#include "painter/painter.h"
#include "platform/core/scene_object.h"
#include "platform/core/screen.h"
#include "platform/gfx/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"

void ScreenFollower::Start() {
  revision_ = engine::Screen::revision;
}

void ScreenFollower::Update() {
  if (revision_ == engine::Screen::revision) return;
  revision_ = engine::Screen::revision;
  Follow();
}

void ScreenFollower::Follow() {
  if (mainCamera) mainCamera->orthographicSize = engine::Screen::height * 0.5f;
  // The canvases are laid out for the new screen before anything reads a rectangle.
  engine::RefreshUserInterface();
  if (game && game->CustomSize) {
    // The gallery's bottom inset: the banner's height in canvas units, as at start-up.
    const float screenHeight = static_cast<float>(engine::Screen::height);
    game->offsetMin = GetBannerSize::adHeight() / (screenHeight / game->CustomSize->rect().height);
    if (game->ScrollRectImage)
      if (auto* view = game->ScrollRectImage->object().GetComponent<engine::RectTransform>())
        view->SetOffsetMin({view->offsetMin().x, game->offsetMin});
  }
  if (painter) painter->FollowScreen();
  if (FireworksManager::instance) FireworksManager::instance->FollowScreen();
}

void ScreenFollower::Reflect(engine::FieldVisitor& v) {
  v.Ref("mainCamera", mainCamera);
  v.Ref("game", game);
  v.Ref("painter", painter);
}
