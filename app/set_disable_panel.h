// SetDisablePanel: the full-screen overlay that hides screen changes and swallows input while
// they happen. FadeIN brings the scene in (opaque to transparent, then input passes); FadeOut
// takes it out (blocks input at once, turns opaque, then runs its callback).
#pragma once

#include <functional>

#include "platform/core/component.h"

namespace engine {
class Image;
class CanvasGroup;
}  // namespace engine

class SetDisablePanel : public engine::Cloneable<SetDisablePanel> {
public:
  engine::Image* m_Image = nullptr;
  float Speed = 0.5f;  // seconds of a full fade
  bool m_Fading = false;

  void FadeIN();
  void FadeOut(std::function<void()> CallBack);
  void blocksRaycasts(bool State);
  bool isBlockRaycast() const;

  void Reflect(engine::FieldVisitor& v) override;

private:
  engine::FrameTask FadeInTask();
  engine::FrameTask FadeOutTask(std::function<void()> callback);
  engine::CanvasGroup* Group() const;
};
