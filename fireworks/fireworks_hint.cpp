// The fireworks hint: the quiet-time wait (a wake-up, not frames), the hand's press, stroke and
// lift along a gentle arc, and the stop at a touch, a pause or the screen's end.
#include "fireworks/fireworks_hint.h"

#include <algorithm>

#include "fireworks/fireworks_manager.h"
#include "fireworks/line.h"
#include "platform/core/frame_demand.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/gfx/line_renderer.h"
#include "platform/gfx/sprite.h"

using engine::Time;
using engine::Vec2;

namespace {
// The hand is a ghost: never fully opaque.
constexpr float kFingerAlpha = 0.7f;
}  // namespace

void FireworksHint::OnEnable() {
  quietSince_ = Time::realtimeSinceStartup;
}

void FireworksHint::OnDisable() {
  Stop();
}

void FireworksHint::OnApplicationPause(bool paused) {
  // The manager clears the sky; the wait starts again when the child is back.
  Stop();
  if (!paused) quietSince_ = Time::realtimeSinceStartup;
}

void FireworksHint::Update() {
  const double now = Time::realtimeSinceStartup;
  using engine::Input;
  if (Input::pressedThisFrame() || Input::held() || Input::releasedThisFrame()) {
    Stop();
    quietSince_ = now;
    return;
  }
  if (showing()) return;
  const double due = quietSince_ + IdleSeconds;
  if (now + 1e-6 < due) {
    engine::FrameDemand::RequestAt(due);
    return;
  }
  StartTask(Show());
  // Without a hand to show (no template) the wait starts again rather than every frame.
  if (!showing()) quietSince_ = now;
}

void FireworksHint::Stop() {
  StopAllTasks();
  engine::Scene& s = scene();
  // Hidden as well: destruction waits for the frame's end, and the touch's own frame must not
  // show them any more.
  for (const engine::ObjectHandle& o : {finger_, line_})
    if (o) {
      o->SetActive(false);
      s.Destroy(o.get());
    }
  finger_ = {};
  line_ = {};
}

Vec2 FireworksHint::PathAt(float t) const {
  // From low on the left to high on the right, bowed upwards like a swipe of the arm; clear of
  // the back button in the top corner.
  const float w = static_cast<float>(engine::Screen::width);
  const float h = static_cast<float>(engine::Screen::height);
  const Vec2 a{0.22f * w, 0.30f * h}, c{0.36f * w, 0.58f * h}, b{0.74f * w, 0.62f * h};
  const float u = 1 - t;
  return a * (u * u) + c * (2 * u * t) + b * (t * t);
}

void FireworksHint::PlaceFinger(Vec2 screen, float alpha) {
  if (!finger_ || !Manager) return;
  finger_->SetPosition(
      Manager->PixelToWorld(static_cast<int>(screen.x), static_cast<int>(screen.y)));
  if (auto* r = finger_->GetComponent<engine::SpriteRenderer>())
    r->color.a = kFingerAlpha * std::clamp(alpha, 0.f, 1.f);
}

engine::FrameTask FireworksHint::Show() {
  if (!Manager || !FingerTemplate) co_return;
  engine::Scene& s = scene();
  engine::SceneObject* finger = s.Instantiate(*FingerTemplate, &Manager->object());
  finger->SetName("FireworksHintFinger");
  finger->SetActive(true);
  finger_ = finger;

  // The hand appears where it will press.
  const Vec2 start = PathAt(0);
  for (const double t0 = Time::unscaledTime;;) {
    const float e = static_cast<float>(Time::unscaledTime - t0);
    PlaceFinger(start, PressSeconds > 0 ? e / PressSeconds : 1);
    if (e >= PressSeconds) break;
    co_await engine::NextFrame{};
  }

  // The press: a line as a finger's, smaller and dotted; each frame walks on to the tip.
  Line* line = Manager->NewLine();
  if (line) {
    line_ = &line->object();
    line->rocketScale = RocketScale;
    const engine::ColorF color = FireworksManager::RandomBrightColor().ToColorF();
    FireworksManager::StyleLine(*line, color, LineWidth);
    if (auto* r = line->object().GetComponent<engine::LineRenderer>(); r && Trail) {
      r->SetMaterial(Trail);
      r->tileTexture = true;
    }
    Vec2 last = start;
    for (const double t0 = Time::unscaledTime;;) {
      const float e = static_cast<float>(Time::unscaledTime - t0);
      const Vec2 tip = PathAt(DrawSeconds > 0 ? std::min(e / DrawSeconds, 1.f) : 1);
      Manager->Walk(*line, static_cast<int>(last.x), static_cast<int>(last.y),
                    static_cast<int>(tip.x), static_cast<int>(tip.y));
      PlaceFinger(tip, 1);
      last = tip;
      if (e >= DrawSeconds) break;
      co_await engine::NextFrame{};
      // Cleared from the sky by someone else: nothing of the showing is left to finish.
      if (!line_ || !finger_) co_return;
    }
    // The lift: the rocket goes as a finger's does, and the line is the sky's from now on.
    line_ = {};
    Manager->Launch(*line, color);
  }

  // The hand fades away where it lifted.
  const Vec2 end = PathAt(1);
  for (const double t0 = Time::unscaledTime;;) {
    const float e = static_cast<float>(Time::unscaledTime - t0);
    PlaceFinger(end, LiftSeconds > 0 ? 1 - e / LiftSeconds : 0);
    if (e >= LiftSeconds) break;
    co_await engine::NextFrame{};
  }
  if (finger_) s.Destroy(finger_.get());
  finger_ = {};
  quietSince_ = Time::realtimeSinceStartup;
}

void FireworksHint::Reflect(engine::FieldVisitor& v) {
  v.Ref("Manager", Manager);
  v.Ref("FingerTemplate", FingerTemplate);
  v.Field("IdleSeconds", IdleSeconds);
  v.Field("LineWidth", LineWidth);
  v.Field("RocketScale", RocketScale);
  v.Field("PressSeconds", PressSeconds);
  v.Field("DrawSeconds", DrawSeconds);
  v.Field("LiftSeconds", LiftSeconds);
  bool shown = showing();
  v.Field("showing", shown);
}
