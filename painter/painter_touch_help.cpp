// The painter's side of help for small fingers (TouchHelp): right after the lock of a press,
// a press on an outline moves to the nearest region within 1.5 mm, whose lock then stands for
// the stroke. A press inside a region stays where it is, however small the region.
// Millimetres become canvas pixels through the screen's density (160 dpi when unknown) and
// the quad's size on screen.
#include <algorithm>
#include <cmath>

#include "painter/painter.h"
#include "platform/core/scene_object.h"
#include "platform/core/screen.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/renderer.h"

namespace {
constexpr float kReachMm = 1.5f;
constexpr float kUnknownDpi = 160;
}  // namespace

float Painter::CanvasPixelsPerMillimetre() const {
  const float dpi = engine::Screen::dpi > 0 ? engine::Screen::dpi : kUnknownDpi;
  float canvasPerScreen = 1;
  const auto* filter = object().GetComponent<engine::MeshFilter>();
  if (Maincam && filter && filter->mesh && filter->mesh->vertices.size() >= 3 && texWidth > 0) {
    const auto& v = filter->mesh->vertices;
    const engine::Mat4 m = object().localToWorld();
    const float left = Maincam->WorldToScreenPoint(m.TransformPoint(v[0])).x;
    const float right = Maincam->WorldToScreenPoint(m.TransformPoint(v[2])).x;
    if (std::abs(right - left) > 0) canvasPerScreen = texWidth / std::abs(right - left);
  }
  return dpi / 25.4f * canvasPerScreen;
}

int Painter::HelpRadius() const {
  return std::max(1, static_cast<int>(std::lround(kReachMm * CanvasPixelsPerMillimetre())));
}

void Painter::HelpSmallFingers() {
  if (TouchHelp) HelpSmallFingersWithin(HelpRadius());
}

void Painter::HelpSmallFingersWithin(int radius) {
  if (radius <= 0 || !LockPixelState) return;
  const LineArt art = Art();
  const int x = static_cast<int>(pixelUV.x), y = static_cast<int>(pixelUV.y);
  if (!art.Pixels || !TouchHelper::OnOutline(art, x, y)) return;
  // The press locked nothing, so the lock is empty for the search to fill.
  if (auto helped = touchHelper_.Find(art, LockPixelState.get(), x, y, radius))
    pixelUV = {helped->x + 0.5f, helped->y + 0.5f};
}
