// Two-finger zoom and pan of the painting (PinchZoom). A pinch starts when a second finger
// comes down on the painting screen; if the first finger's stroke began at most
// kCancelSeconds earlier, that stroke is taken back (its paint and its undo step, and the redo
// steps its press forgot, come back as they were); a second finger later in a stroke is
// ignored and the stroke goes on. While the pinch holds any of its fingers the primary
// pointer paints nothing (it counts as pressed on a control until released). The quad is
// moved and scaled; strokes then land where the finger is, since the pointer's ray hits the
// zoomed quad, and the brush keeps its radius in canvas pixels. Leaving the picture resets
// the zoom to 1x.
//
// Limits: the quad's parent is assumed untransformed (the painting screen's is).
#include <algorithm>
#include <limits>

#include "painter/painter.h"
#include "platform/core/input.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_animations.h"

using engine::Input;
using engine::Vec2;

namespace {
constexpr double kCancelSeconds = 0.3;  // a second finger this soon turns a stroke into a pinch
constexpr float kToolbarSlideSeconds = 0.2f;
}  // namespace

void Painter::BeganStroke() {
  strokeOnCanvas_ = true;
  strokeBeganAt_ = engine::Time::time;
}

void Painter::HandleTwoFingers() {
  if (!PinchZoom) return;
  if (Input::pressedThisFrame() && !pinching_) strokeOnCanvas_ = false;
  const auto& touches = Input::touches();
  auto world = [this](Vec2 screen) {
    if (!Maincam) return screen;
    const engine::Vec3 w = Maincam->ScreenToWorldPoint({screen.x, screen.y, 0});
    return Vec2{w.x, w.y};
  };
  auto find = [&](int64_t id) -> const Input::Touch* {
    for (const Input::Touch& t : touches)
      if (t.id == id) return &t;
    return nullptr;
  };
  auto begin = [&] {
    pinchA_ = touches[0].id;
    pinchB_ = touches[1].id;
    pinchA0_ = world(touches[0].position);
    pinchB0_ = world(touches[1].position);
    pinchStart_ = view_;
  };

  if (!pinching_) {
    if (touches.size() < 2) return;
    // A first finger on a control, or a stroke well under way, keeps the second finger out.
    if (!Input::pressedThisFrame() && PointerOverUIObject) return;
    if (Input::pressedThisFrame() && IsPointerOverUIObject()) return;
    if (strokeOnCanvas_ && engine::Time::time - strokeBeganAt_ > kCancelSeconds) return;
    if (strokeOnCanvas_) CancelStroke();
    if (!frameKnown_ || view_.zoom <= 1) {
      // The quad as laid out at 1x.
      const auto* filter = object().GetComponent<engine::MeshFilter>();
      if (!filter || !filter->mesh || filter->mesh->vertices.empty()) return;
      Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
      Vec2 hi = -lo;
      for (const engine::Vec3& v : filter->mesh->vertices) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y)};
      }
      const engine::Vec3 p = object().position(), s = object().localScale();
      frame_ = {{p.x, p.y}, {s.x, s.y}, lo, hi};
      frameKnown_ = true;
      view_ = {1, frame_.position};
    }
    pinching_ = true;
    begin();
  } else if (touches.empty()) {
    pinching_ = false;
    // The last finger up was not the primary one: nothing else clears the block.
    if (!Input::releasedThisFrame()) PointerOverUIObject = false;
    return;
  } else {
    const Input::Touch* a = find(pinchA_);
    const Input::Touch* b = find(pinchB_);
    if (a && b) {
      view_ = paint::Pinch(frame_, pinchStart_, pinchA0_, pinchB0_, world(a->position),
                           world(b->position));
      ApplyView();
    } else if (touches.size() >= 2) {
      begin();  // a finger was lifted and another put down: the pinch goes on from here
    }
  }
  if (Input::held() || Input::pressedThisFrame()) PointerOverUIObject = true;
}

void Painter::CancelStroke() {
  strokeOnCanvas_ = false;
  ForgetPress();
  SettleSnapshot();
  strokePainted_ = false;  // its paint is taken back
  if (!DrawHistory.empty()) {
    if (FinalRendererTexture && DrawHistory.back())
      DrawHistory.back()->Restore(*FinalRendererTexture, snapshotBuffers_);
    DrawHistory.pop_back();
    if (droppedAtPress_)
      DrawHistory.insert(DrawHistory.begin(), std::move(droppedAtPress_));
    else
      --SavedElement;
  }
  RedoHistory = std::move(redoBeforePress_);
  redoBeforePress_.clear();
  if (TopTools) engine::AnimateAnchoredY(TopTools, 0, kToolbarSlideSeconds);
}

void Painter::ApplyView() {
  Zoom = view_.zoom;
  const float z = object().position().z;
  object().SetPosition({view_.position.x, view_.position.y, z});
  object().SetLocalScale({frame_.scale.x * view_.zoom, frame_.scale.y * view_.zoom, 1});
}

void Painter::ResetZoom() {
  pinching_ = false;
  if (!frameKnown_) return;
  view_ = {1, frame_.position};
  ApplyView();
}
