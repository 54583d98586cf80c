#include "app/set_disable_panel.h"

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"

using engine::CanvasGroup;

CanvasGroup* SetDisablePanel::Group() const {
  return object().GetComponent<CanvasGroup>();
}

void SetDisablePanel::FadeIN() {
  StartTask(FadeInTask());
}

void SetDisablePanel::FadeOut(std::function<void()> CallBack) {
  StartTask(FadeOutTask(std::move(CallBack)));
}

void SetDisablePanel::blocksRaycasts(bool State) {
  if (CanvasGroup* g = Group()) g->blocksRaycasts = State;
}

bool SetDisablePanel::isBlockRaycast() const {
  const CanvasGroup* g = Group();
  return g && g->blocksRaycasts;
}

// Opaque at once, then the alpha falls by frame time / Speed each frame; input is released in
// the first frame that finds it at or below 0.
engine::FrameTask SetDisablePanel::FadeInTask() {
  CanvasGroup* group = Group();
  if (!group) co_return;
  group->SetAlpha(1);
  while (group->alpha() > 0) {
    group->SetAlpha(group->alpha() - engine::Time::deltaTime / Speed);
    co_await engine::NextFrame{};
  }
  group->blocksRaycasts = false;
  co_await engine::NextFrame{};
}

// Blocks input from the first step and rises from the current alpha; the callback runs in the
// first frame that finds the overlay opaque.
engine::FrameTask SetDisablePanel::FadeOutTask(std::function<void()> callback) {
  CanvasGroup* group = Group();
  if (!group) co_return;
  group->blocksRaycasts = true;
  while (group->alpha() < 1) {
    group->SetAlpha(group->alpha() + engine::Time::deltaTime / Speed);
    co_await engine::NextFrame{};
  }
  if (callback) callback();
  co_await engine::NextFrame{};
}

void SetDisablePanel::Reflect(engine::FieldVisitor& v) {
  v.Ref("m_Image", m_Image);
  v.Field("Speed", Speed);
  v.Field("m_Fading", m_Fading);
}
