// A small painting screen for the painter's tests, built by hand in the headless harness: a
// camera, a user-interface canvas with the drawing area and the top toolbar, an event system,
// the painter's quad with the real brush and canvas materials, and the three render targets.
// The line art is rendered into CustomRenderTex before the painter is enabled, so the real
// loading routine captures it. Pointer events go through the harness (the real input path).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "painter/canvas_snapshot.h"
#include "painter/painter.h"
#include "painter/painter_materials.h"
#include "painter/painter_replay.h"
#include "platform/core/pixel_texture.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_target.h"
#include "tests/harness/harness.h"

// Reaches the painter's private steps and state.
class PainterAccess {
public:
  static void PaintLine(Painter& p, engine::Vec2 a, engine::Vec2 b, float r) {
    p.PaintLine(a, b, r);
  }
  static void CreateAreaLock(Painter& p, int x, int y) { p.CreateAreaLock(x, y); }
  // The next segment begins a stroke, as after a press.
  static void StartStroke(Painter& p) { p.strokeStart_ = true; }
  static void SaveHistory(Painter& p) { p.SaveHistory(); }
  static int texWidth(const Painter& p) { return p.texWidth; }
  static int texHeight(const Painter& p) { return p.texHeight; }
  static int SavedElement(const Painter& p) { return p.SavedElement; }
  static const auto& DrawHistory(const Painter& p) { return p.DrawHistory; }
  static auto& DrawHistory(Painter& p) { return p.DrawHistory; }
  static engine::Vec2 pixelUV(const Painter& p) { return p.pixelUV; }
  static bool PointerOverUIObject(const Painter& p) { return p.PointerOverUIObject; }
  // As if the last press's work had taken this long.
  static void SetLastPressWork(Painter& p, float seconds) { p.lastPressWork_ = seconds; }
  static bool ClickOutside(const Painter& p) { return p.ClickOutside; }
  static float StickerSizePx(const Painter& p) { return p.StickerSizePx(); }
  static bool Locked(const Painter& p, int x, int y) {
    return p.LockPixelState && p.LockPixelState[y * p.texWidth + x];
  }
  // The replay has played every step and shows the finished picture.
  static bool ReplayAtEnd(const Painter& p) {
    return p.replay_ && p.replay_->playing &&
           p.replay_->playing->next >= p.replay_->playing->record.steps.size();
  }
  static const replay::PaintRecord* Record(const Painter& p) {
    return p.replay_ ? &p.replay_->record : nullptr;
  }
  // Folds the record into a snapshot at every press past this many bytes.
  static void SetRecordLimit(Painter& p, size_t bytes) {
    if (p.replay_) p.replay_->stepLimit = bytes;
  }
};

// Reaches a snapshot's bands, to damage them.
class CanvasSnapshotAccess {
public:
  static std::vector<char>& Bytes(CanvasSnapshot& s, size_t band) { return s.bands_[band].bytes; }
  static bool Raw(const CanvasSnapshot& s, size_t band) { return s.bands_[band].raw; }
  static void DropBand(CanvasSnapshot& s) { s.bands_.pop_back(); }
  // Makes a band's checksum fit its (damaged) bytes, so that they reach the decompressor.
  static void Reseal(CanvasSnapshot& s, size_t band) {
    s.bands_[band].checksum = CanvasSnapshot::Checksum(s.bands_[band].bytes);
  }
};

namespace painter_test {

inline constexpr int kWindowW = 120, kWindowH = 200;
inline constexpr engine::Color8 kInk{20, 20, 20, 255};
inline constexpr engine::Color8 kPaper{255, 255, 255, 255};

// 120 x 120 line art (row 0 at the bottom):
//   box A: a 2-pixel dark ring around x, y 20..59 (its inside), with a grey anti-aliased rim
//     (128) just outside the ring and a light grey (220, paintable) rim just inside it;
//   a pocket at the left edge reachable only through column 0: a wall on column 1 over rows
//     80..120 with a gap at row 100 into a room x 2..10, y 95..105;
//   everything else is the outer region.
engine::PixelTexture MakeLineArt();

struct PainterScene {
  // Targets outlive the harness (and the scene that points at them).
  engine::RenderTarget customTex{4, 4, "CustomRenderTex"};
  engine::RenderTarget finalTex{4, 4, "FinalRendererTexture"};
  engine::RenderTarget originalTex{4, 4, "OriginalRendererTexture"};
  engine::PixelTexture art;
  std::unique_ptr<harness::Harness> h;
  Painter* painter = nullptr;
  engine::Camera* camera = nullptr;
  engine::RectTransform* topTools = nullptr;
  engine::SceneObject* button = nullptr;  // a user-interface control at the window's top

  // Builds the scene and opens the painting screen (the loading routine runs to its end).
  // The stored picture under "image_3", if any, is put in before opening.
  explicit PainterScene(engine::PixelTexture lineArt = MakeLineArt(),
                        const std::string& storedValue = {});

  // Runs the loading routine again (disable, enable, three frames).
  void Reopen();

  // The window position of the centre of canvas pixel (x, y), or of a canvas position.
  engine::Vec2 WindowOf(float x, float y) const;
  void Press(float x, float y) { h->Press(WindowOf(x, y).x, WindowOf(x, y).y); }
  void Move(float x, float y) { h->Move(WindowOf(x, y).x, WindowOf(x, y).y); }
  void Release(float x, float y) { h->Release(WindowOf(x, y).x, WindowOf(x, y).y); }
  void Tap(float x, float y) {
    Press(x, y);
    Release(x, y);
  }
  // Press at a, moves in `steps` to b, release at b.
  void Drag(engine::Vec2 a, engine::Vec2 b, int steps);

  engine::PixelTexture Canvas();
  engine::Material& brush() { return *painter->Mat; }
};

// The window position of the centre of canvas pixel (x, y) of `painter`, through its quad as
// it is now (zoomed or not) and `camera`.
engine::Vec2 CanvasToWindow(const harness::Harness& h, const Painter& painter,
                            const engine::Camera& camera, float x, float y);

// Ink and paper as a child sees them; anti-aliased edge pixels are neither.
inline bool Dark(engine::Color8 c) {
  return c.r + c.g + c.b < 3 * 100;
}
inline bool Light(engine::Color8 c) {
  return c.r + c.g + c.b > 3 * 230;
}
// The light pixels 4-joined to (x, y) through light pixels, one flag a pixel: a region of the
// picture as a child sees it.
std::vector<bool> LightRegionOf(const engine::PixelTexture& art, int x, int y);

// Pixels that differ between two textures of one size.
int CountDifferences(const engine::PixelTexture& a, const engine::PixelTexture& b);
bool SamePixels(const engine::PixelTexture& a, const engine::PixelTexture& b);
// Writes a PNG into the build folder for a person to look at; returns the path.
std::string WritePng(const engine::PixelTexture& texture, const std::string& name, int scale = 4);

}  // namespace painter_test
