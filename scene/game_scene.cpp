// The game's one scene, built screen by screen (each in its build_*.cpp), then laid out once.
#include "scene/game_scene.h"

#include "ads/banner_size.h"
#include "app/game_manager.h"
#include "app/screen_follower.h"
#include "platform/gfx/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "scene/builder.h"

using engine::SceneObject;

void BuildGameScene(engine::Scene& scene, SceneAssets& assets) {
  // Whether the screens keep room for a bottom banner, before any of them is laid out.
  GetBannerSize::SetBannerShown(!assets.config().edition.NoBanner);
  Builder b{scene, assets};
  b.Cameras();
  b.Managers();
  b.Advertising();
  SceneObject* canvas = b.Canvas("Canvas", 0);
  b.gm->CustomSize = canvas->GetComponent<engine::RectTransform>();
  b.Home(canvas);  // and the gallery inside it
  b.Panels(canvas);
  b.PaintingScreen();
  b.FireworksScreen();
  b.GlowScreen();
  b.DrawEffect();
  b.ParentGatePanel();
  b.Overlay();
  // On the controller's object, early in the scene: it moves the layouts for a new screen
  // before the painter reads the pointer against them.
  auto& follower = b.gm->object().AddComponent<ScreenFollower>();
  follower.mainCamera = scene.FindPath("Main Camera")->GetComponent<engine::Camera>();
  follower.game = b.gm;
  follower.painter = b.painter;
  // Lay the interface out for this screen now, so that components reading rectangles and
  // positions when they are created (the painter fits its canvas) find them in place.
  for (SceneObject* o : scene.AllObjects()) {
    if (auto* c = o->GetComponent<engine::Canvas>(); c && c->isRootCanvas()) c->Refresh();
    if (auto* r = o->GetComponent<engine::RectTransform>()) r->Sync();
  }
}
