// The painter's side of help for small fingers (TouchHelp): right after the lock of a press,
// a press on an outline or in a region smaller than a fingertip's contact (a disc 3 mm across)
// moves to the nearest larger region within 1.5 mm, whose lock then stands for the stroke.
// Millimetres become canvas pixels through the screen's density (160 dpi when unknown) and
// the quad's size on screen.
#include <cmath>
#include <numbers>

#include "painter/painter.h"
#include "platform/core/scene_object.h"
#include "platform/core/screen.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/renderer.h"

namespace {
constexpr float kReachMm = 1.5f;
constexpr float kFingertipRadiusMm = 1.5f;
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

void Painter::HelpSmallFingers() {
  if (!TouchHelp || !LockPixelState) return;
  const LineArt art = Art();
  if (!art.Pixels) return;
  const size_t cells = static_cast<size_t>(texWidth) * texHeight;
  const float perMm = CanvasPixelsPerMillimetre();
  const int radius = std::max(1, static_cast<int>(std::lround(kReachMm * perMm)));
  const float fingertip = kFingertipRadiusMm * perMm;
  const auto tiny = static_cast<size_t>(std::numbers::pi_v<float> * fingertip * fingertip);
  if (!TouchHelper::NeedsHelp(LockPixelState.get(), cells, tiny, nullptr)) return;
  if (auto helped = touchHelper_.Find(art, LockPixelState.get(), static_cast<int>(pixelUV.x),
                                      static_cast<int>(pixelUV.y), radius, tiny))
    pixelUV = {helped->x + 0.5f, helped->y + 0.5f};
}
