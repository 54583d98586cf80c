// A small user-interface scene for tests: a screen of a given size, a canvas, an event system,
// and pointer gestures fed through Input as the platform backend feeds them.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace engine::test {

inline constexpr float kFrame = 1.f / 60;

class UiScene {
public:
  explicit UiScene(int width = 1080, int height = 1920, float referenceHeight = 1920) {
    Screen::width = width;
    Screen::height = height;
    Screen::dpi = 0;
    Time::Reset();
    Input::Reset();
    // No platform backend runs here: apply queued pointer events first in each input phase.
    scene.AddHook(FramePhase::Input, [] { Input::BeginFrame(); });
    root = scene.CreateObject("Canvas");
    rootRect = &root->AddComponent<RectTransform>();
    canvas = &root->AddComponent<Canvas>();
    canvas->referenceHeight = referenceHeight;
    events = &scene.CreateObject("EventSystem")->AddComponent<EventSystem>();
    scene.Begin();
  }
  ~UiScene() { Input::Reset(); }

  // A rectangle under parent (the canvas by default) with anchors, pivot, position and size.
  RectTransform& Rect(const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 anchored, Vec2 size,
                      SceneObject* parent = nullptr, Vec2 pivot = {0.5f, 0.5f}) {
    SceneObject* o = scene.CreateObject(name, parent ? parent : root);
    auto& rt = o->AddComponent<RectTransform>();
    rt.Place(anchorMin, anchorMax, pivot, anchored, size);
    return rt;
  }
  // A centred image of a size at an anchored position.
  Image& Box(const char* name, Vec2 anchored, Vec2 size, SceneObject* parent = nullptr) {
    return Rect(name, {0.5f, 0.5f}, {0.5f, 0.5f}, anchored, size, parent)
        .object()
        .AddComponent<Image>();
  }

  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) scene.Frame(kFrame);
  }
  void Tap(Vec2 p) {
    Input::QueueDown(1, p);
    Frames();
    Input::QueueUp(1, p);
    Frames();
  }
  // Press at from, move to `to` in equal steps (one per frame), then release there.
  void Drag(Vec2 from, Vec2 to, int steps, bool release = true) {
    Input::QueueDown(1, from);
    Frames();
    for (int i = 1; i <= steps; ++i) {
      Input::QueueMove(1, Vec2::Lerp(from, to, static_cast<float>(i) / steps));
      Frames();
    }
    if (release) {
      Input::QueueUp(1, to);
      Frames();
    }
  }

  Scene scene;
  SceneObject* root;
  RectTransform* rootRect;
  Canvas* canvas;
  EventSystem* events;
};

}  // namespace engine::test
