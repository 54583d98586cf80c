// GameManager's panels, outside links and feedback: the rate-us, options and more-games
// dialogs, the button feedback (click and a short shake of the control just pressed) and the
// particle burst that marks a finished stroke.
#include "app/game_manager.h"
#include "platform/anim/animations.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/gpu_texture.h"
#include "platform/gfx/particle_system.h"
#include "platform/services/open_url.h"
#include "platform/ui/event_system.h"
#include "platform/ui/oriented_place.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_animations.h"
#include "sound/sound_manager.h"

using engine::Animations;
using engine::Ease;
using engine::RectTransform;
using engine::SceneObject;

namespace {
constexpr float kPanelSeconds = 0.4f;

SceneObject* Dialog(SceneObject* panel) {
  return panel && panel->childCount() > 0 ? panel->child(0) : nullptr;
}
}  // namespace

void GameManager::HidePanel(SceneObject* panel) {
  panel->SetActive(false);
  engine::TextureCache::TrimAfterThisFrame();
}

void GameManager::ShowRateUsPanel(bool State) {
  SceneObject* dialog = Dialog(RateUsPanel);
  if (dialog) {
    if (State) {
      dialog->SetLocalScale({0, 0, 0});
      RateUsPanel->SetActive(true);
      Animations::ScaleTo(dialog, 1.f, kPanelSeconds).SetEase(Ease::OutBack);
    } else {
      SceneObject* panel = RateUsPanel;
      Animations::ScaleTo(dialog, 0.f, kPanelSeconds).SetEase(Ease::InBack).OnComplete([panel] {
        HidePanel(panel);
      });
    }
  }
  Make_Effect();
}

// The dialog drops in from the panel's height above its anchor to -80 with a bounce, and
// leaves the same way up.
void GameManager::SlidePanel(SceneObject* panel, bool State) {
  SceneObject* dialog = Dialog(panel);
  RectTransform* rect = dialog ? dialog->GetComponent<RectTransform>() : nullptr;
  RectTransform* panelRect = panel ? panel->GetComponent<RectTransform>() : nullptr;
  if (rect && panelRect) {
    const float H = panelRect->rect().height;
    if (State) {
      rect->SetAnchoredPosition({0, H});
      panel->SetActive(true);
      // It comes to rest where the layout places it for the screen's shape.
      const auto* place = dialog->GetComponent<engine::OrientedPlace>();
      const float rest = place ? place->current().anchoredPosition.y : -80;
      engine::AnimateAnchoredY(rect, rest, kPanelSeconds, Ease::OutBounce);
    } else {
      engine::AnimateAnchoredY(rect, H, kPanelSeconds).OnComplete([panel] { HidePanel(panel); });
    }
  }
  Make_Effect();
}

void GameManager::ShowOption(bool State) {
  SlidePanel(OptionsPanel, State);
}
void GameManager::ShowMoreGame(bool State) {
  SlidePanel(MoreGamePanel, State);
}

void GameManager::RateUS() {
  Make_Effect();
  engine::OpenStorePage();
}

void GameManager::Make_Effect() {
  // A shake still running (not ended in any way) blocks new feedback for its 0.2 s. A shake
  // stopped from outside has ended too, so it never blocks feedback for good.
  if (EffectAnimation && EffectAnimation.IsActive()) return;
  engine::EventSystem* events = GetEventSystem ? GetEventSystem : engine::EventSystem::current();
  SceneObject* selected = events ? events->currentSelectedGameObject() : nullptr;
  if (!selected) return;
  SoundManager::Play(SoundManager::Sound::Click);
  const engine::Vec3 scale = selected->localScale();
  engine::ObjectHandle shaken(selected);
  EffectAnimation = Animations::ShakeScale(selected, 0.2f, 0.3f).OnComplete([this, shaken, scale] {
    if (SceneObject* o = shaken.get()) o->SetLocalScale(scale);
    EffectAnimation = {};
  });
}

void GameManager::Draw_Effect(engine::ColorF color) {
  if (!DrawEffect) return;
  SoundManager::Play(SoundManager::Sound::FinishDrawing);
  if (auto* first = DrawEffect->GetComponentInChildren<engine::ParticleSystem>(true))
    first->startColor = engine::MinMaxColor(color);
  if (DrawEffect->childCount() > 0)
    if (auto* second = DrawEffect->child(0)->GetComponent<engine::ParticleSystem>())
      second->startColor = engine::MinMaxColor(color);
  engine::Scene& scene = object().scene();
  SceneObject* burst = scene.Instantiate(*DrawEffect, nullptr);
  burst->SetActive(true);
  if (engine::Camera* cam = engine::Camera::main()) {
    const engine::Vec2 p = engine::Input::position();
    engine::Vec3 world = cam->ScreenToWorldPoint({p.x, p.y, 0});
    world.z = 0;
    burst->SetPosition(world);
  }
  scene.Destroy(burst, 1.f);
}
