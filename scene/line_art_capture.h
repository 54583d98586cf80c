// Draws the picture shown by the painter's picture widget, fitted inside the target (keeping
// its proportions) at a whole-pixel place on the white ground the capture camera clears to.
// The picture is made at the target's exact size, opaque, so the copy is pixel for pixel. It lives
// on a layer only the capture camera sees, so the picture reaches the line-art target in the very
// frame the painting screen opens; the painter reads the target back at that frame's end.
//
// The capture happens once per opening: the picture's GPU copy is dropped once drawn (a
// drawn-only picture comes back from its file if needed), and at that frame's end the capture
// camera (this object's parent) is switched off, so the target keeps the line art without a
// redraw every frame.
#pragma once

#include "platform/core/frame_task.h"
#include "platform/gfx/renderer.h"

namespace engine {
class Camera;
class RawImage;
}  // namespace engine

class LineArtCapture : public engine::Cloneable<LineArtCapture, engine::Renderer> {
public:
  static constexpr int kLayer = 5;
  engine::RawImage* source = nullptr;

  engine::Bounds bounds() const override;
  void Render(const engine::RenderContext& context) override;
  void Reflect(engine::FieldVisitor& v) override;

protected:
  void OnEnable() override;

private:
  engine::Camera* CaptureCamera() const;  // the parent's
  engine::FrameTask SwitchOffAfterCapture();
};
