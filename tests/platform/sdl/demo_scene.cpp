/*
 * Builds a small scene where pointer strokes are drawn onto a square off-screen sheet that is then
 * shown on the screen. Update turns pointer input into line segments in sheet pixels and queues
 * them; the overlay callback draws the queue into the render target, empties it and shows the
 * target as a textured quad. Earlier strokes live only in the target, not in the queue.
 */
#include "tests/platform/sdl/demo_scene.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/input.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/immediate.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_pipeline.h"
#include "platform/gfx/render_target.h"
#include "platform/tools/screen_rects.h"

namespace engine {

namespace {

constexpr int kSheetPixels = 512;
constexpr ColorF kBackground{0.96f, 0.96f, 0.96f, 1};

// Draws pointer strokes into its sheet and the sheet onto the screen, every frame, as an overlay
// of the render pipeline (after the camera has cleared the screen).
class DemoSheet : public Cloneable<DemoSheet> {
public:
  ColorF inkColor{0.1f, 0.3f, 0.9f, 1};
  int strokes = 0;

  DemoSheet() = default;
  // The target has a single owner and the registrations are tied to the source's address, so
  // neither is copied; Awake makes them anew for the copy. Queued segments and the last pointer
  // position stay behind too.
  DemoSheet(const DemoSheet& o) : Cloneable(o), inkColor(o.inkColor), strokes(o.strokes) {}

  void Reflect(FieldVisitor& v) override {
    v.Field("inkColor", inkColor);
    v.Field("strokes", strokes);
  }
  std::string TypeName() const override { return "DemoSheet"; }

  // The sheet's square on screen: centred, a margin of a twentieth of the narrow side.
  ScreenRect rect() const {
    // On a 1000x600 screen the side is 540, which puts the square at (230, 30).
    const float side = std::min(Screen::width, Screen::height) * 0.9f;
    return {(Screen::width - side) / 2, (Screen::height - side) / 2, side, side};
  }

protected:
  void Awake() override {
    target_ = std::make_unique<RenderTarget>(kSheetPixels, kSheetPixels, "DemoSheet");
    ink_.SetColor("_Color", ColorF::White());
    quad_.SetColor("_Color", ColorF::White());
    quad_.SetBlendMode(BlendMode::None);
    overlay_ = RenderPipeline::AddOverlay([this] { Render(); });
    rectProvider_ =
        ScreenRects::Register([this](const SceneObject& o) -> std::optional<ScreenRect> {
          // Compared by address: the provider answers for this component's own object and for no
          // other.
          if (&o != &object()) return std::nullopt;
          return rect();
        });
  }

  void Update() override {
    if (Input::pressedThisFrame()) {
      // Setting last_ here keeps the new stroke from joining the end of the previous one. The
      // first segment is one pixel long, so a tap without movement still leaves a mark.
      last_ = ToSheet(Input::position());
      // Each stroke gets its own colour (repeatable with --seed).
      inkColor = {Random::Range(0.f, 0.8f), Random::Range(0.f, 0.8f), Random::Range(0.f, 0.8f), 1};
      ++strokes;
      segments_.push_back({last_, last_ + Vec2(1, 0), inkColor});
    } else if (Input::held() || Input::releasedThisFrame()) {
      // The release frame is included so that the stroke reaches the point where the pointer was
      // lifted.
      const Vec2 p = ToSheet(Input::position());
      segments_.push_back({last_, p, inkColor});
      last_ = p;
    }
  }

  void OnDestroy() override {
    // Both callbacks capture this, so they must be gone before the component is.
    RenderPipeline::RemoveOverlay(overlay_);
    ScreenRects::Unregister(rectProvider_);
  }

private:
  struct Segment {
    Vec2 from, to;
    ColorF color;
  };

  // With the square of side 540 at (230, 30), screen point (500, 300) becomes (256, 256). Points
  // outside the square are not clamped and fall below 0 or above 512.
  Vec2 ToSheet(Vec2 screen) const {
    const ScreenRect r = rect();
    return {(screen.x - r.x) / r.width * kSheetPixels, (screen.y - r.y) / r.height * kSheetPixels};
  }

  void Render() {
    if (!isActiveAndEnabled()) return;
    // Cleared on the first drawing only; doing it every frame would wipe the earlier strokes.
    if (!prepared_) {
      target_->Clear(ColorF::White());
      prepared_ = true;
    }
    RenderTarget::SetActive(target_.get());
    Immediate::PushMatrix();
    Immediate::LoadPixelMatrix();
    if (!segments_.empty() && ink_.SetPass(0)) {
      // Thick strokes: each segment as a few parallel lines.
      Immediate::Begin(Immediate::Lines);
      for (const Segment& s : segments_) {
        Immediate::Color(s.color);
        // Offsets from -3 to 3 are applied once sideways and once vertically, 14 lines a segment,
        // so strokes gain width whatever their direction.
        for (int d = -3; d <= 3; ++d) {
          Immediate::Vertex3(s.from.x + d, s.from.y, 0);
          Immediate::Vertex3(s.to.x + d, s.to.y, 0);
          Immediate::Vertex3(s.from.x, s.from.y + d, 0);
          Immediate::Vertex3(s.to.x, s.to.y + d, 0);
        }
      }
      Immediate::End();
    }
    segments_.clear();
    Immediate::PopMatrix();

    // The sheet must stop being the drawing target before the quad samples it; the pixel matrix
    // loaded next is then for the screen.
    RenderTarget::SetActive(nullptr);
    const ScreenRect r = rect();
    quad_.SetTexture("_MainTex", target_.get());
    Immediate::PushMatrix();
    Immediate::LoadPixelMatrix();
    if (quad_.SetPass(0)) {
      Immediate::Begin(Immediate::Quads);
      Immediate::Color(ColorF::White());
      Immediate::TexCoord({0, 0});
      Immediate::Vertex3(r.x, r.y, 0);
      Immediate::TexCoord({1, 0});
      Immediate::Vertex3(r.x + r.width, r.y, 0);
      Immediate::TexCoord({1, 1});
      Immediate::Vertex3(r.x + r.width, r.y + r.height, 0);
      Immediate::TexCoord({0, 1});
      Immediate::Vertex3(r.x, r.y + r.height, 0);
      Immediate::End();
    }
    Immediate::PopMatrix();
    Material::ClearActivePass();
  }

  std::unique_ptr<RenderTarget> target_;
  Material ink_, quad_;
  std::vector<Segment> segments_;
  Vec2 last_{};
  bool prepared_ = false;
  int overlay_ = 0;
  int rectProvider_ = 0;
};

}  // namespace

void BuildDemoScene(Scene& scene) {
  Camera& camera = scene.CreateObject("Main Camera")->AddComponent<Camera>();
  camera.backgroundColor = kBackground;
  SceneObject* sheet = scene.CreateObject("Sheet");
  sheet->AddComponent<DemoSheet>();
}

}  // namespace engine
