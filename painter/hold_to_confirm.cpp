// The held button: counting the hold, firing once, the ring's quads and the wiggle of a tap
// that was too short.
#include "painter/hold_to_confirm.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/anim/animations.h"
#include "platform/core/frame_demand.h"
#include "platform/core/input.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"

using engine::Vec2;
using engine::Vec3;

namespace {
// Frame times are rounded: 60 frames of 0.016667 s come to a hair under or over 1 s.
constexpr double kTolerance = 1e-4;
constexpr float kWiggleSeconds = 0.35f;
constexpr float kWiggleUnits = 14;  // sideways, in canvas units
constexpr int kWiggleVibrato = 8;
}  // namespace

void HoldRing::CollectQuads(std::vector<engine::UiQuad>& out, float alpha) const {
  const engine::RectTransform* rt = rectTransform();
  if (!rt) return;
  // The rectangle's centre and half sides in world space, so a turned canvas turns the ring.
  const std::array<Vec3, 4> c = rt->GetWorldCorners();
  const Vec3 centre = (c[0] + c[2]) * 0.5f;
  const Vec3 right = (c[3] - c[0]) * 0.5f, up = (c[1] - c[0]) * 0.5f;
  const float outer = 1, inner = 1 - std::clamp(thickness, 0.01f, 1.f);
  auto at = [&](float turn, float radius) {
    // Clockwise from the top: a quarter turn is the right-hand side.
    const float a = 2 * std::numbers::pi_v<float> * turn;
    return centre + right * (std::sin(a) * radius) + up * (std::cos(a) * radius);
  };
  auto arc = [&](float to, engine::ColorF colour) {
    for (int i = 0; i < kSegments && i < std::ceil(to * kSegments); ++i) {
      const float t0 = float(i) / kSegments, t1 = std::min(float(i + 1) / kSegments, to);
      engine::UiQuad q;
      // As a rectangle's: lower-left, upper-left, upper-right, lower-right.
      q.corners = {at(t0, inner), at(t0, outer), at(t1, outer), at(t1, inner)};
      q.uv = {Vec2{0, 0}, Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}};
      q.color = colour;
      q.material = material.get();
      out.push_back(q);
    }
  };
  const engine::ColorF tint = stateTint;
  arc(1, {trackColor.r * tint.r, trackColor.g * tint.g, trackColor.b * tint.b,
          trackColor.a * tint.a * alpha});
  arc(std::clamp(fill, 0.f, 1.f), FinalColor(alpha));
}

void HoldRing::Reflect(engine::FieldVisitor& v) {
  Graphic::Reflect(v);
  v.Field("fill", fill);
}

float HoldToConfirm::progress() const {
  if (fired_) return 1;
  if (!holding_ || HoldSeconds <= 0) return 0;
  return static_cast<float>(std::min(1.0, heldSeconds_ / HoldSeconds));
}

void HoldToConfirm::Update() {
  const bool pressed = button && button->isPressed() && button->IsInteractable();
  // A finger that slides off the button lets go of the hold until it is lifted.
  const auto* rt = button ? button->object().GetComponent<engine::RectTransform>() : nullptr;
  if (pressed && rt && !engine::RectangleContainsScreenPoint(*rt, engine::Input::position()))
    slidOff_ = true;
  if (!pressed) slidOff_ = false;
  if (!pressed || slidOff_) {
    // Lifted before the ring was full: the button says that it wants holding.
    if (holding_ && !fired_) Wiggle();
    holding_ = fired_ = false;
    heldSeconds_ = 0;
    ShowRing();
    return;
  }
  engine::FrameDemand::Request();
  if (!holding_) {
    // The press's frame: the hold starts now, a wiggle still running stops where it began.
    holding_ = true;
    StopWiggle();
  } else if (!fired_) {
    heldSeconds_ += engine::Time::unscaledDeltaTime;
  }
  if (!fired_ && heldSeconds_ >= HoldSeconds - kTolerance) {
    fired_ = true;
    ShowRing();
    onHeld.Invoke();
    return;
  }
  ShowRing();
}

void HoldToConfirm::OnDisable() {
  holding_ = fired_ = slidOff_ = false;
  heldSeconds_ = 0;
  StopWiggle();
  ShowRing();
}

void HoldToConfirm::ShowRing() {
  if (!ring) return;
  ring->fill = progress();
  if (ring->object().activeSelf() != holding_) ring->object().SetActive(holding_);
}

void HoldToConfirm::Wiggle() {
  auto* rt = button ? button->object().GetComponent<engine::RectTransform>() : nullptr;
  if (!rt) return;
  StopWiggle();
  // The wiggle moves the button by an offset that it takes back as it goes, so a layout that
  // moves the button meanwhile (a turned screen) keeps its own position.
  wiggle_ = engine::Animations::Shake(
      [] { return Vec3{}; },
      [this, rt](Vec3 offset) {
        const Vec2 to{offset.x, 0};
        rt->SetAnchoredPosition(rt->anchoredPosition() - wiggleOffset_ + to);
        wiggleOffset_ = to;
      },
      kWiggleSeconds, Vec3{kWiggleUnits, 0, 0}, kWiggleVibrato, 0, true, &object());
}

void HoldToConfirm::StopWiggle() {
  wiggle_.Stop();
  wiggle_ = {};
  auto* rt = button ? button->object().GetComponent<engine::RectTransform>() : nullptr;
  if (rt && (wiggleOffset_.x != 0 || wiggleOffset_.y != 0))
    rt->SetAnchoredPosition(rt->anchoredPosition() - wiggleOffset_);
  wiggleOffset_ = {};
}

void HoldToConfirm::Reflect(engine::FieldVisitor& v) {
  v.Ref("button", button);
  v.Ref("ring", ring);
  v.Field("HoldSeconds", HoldSeconds);
  onHeld.Reflect(v, "onHeld");
}
