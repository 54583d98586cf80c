// Stickers laid into the painting: under the line art (its dark pixels never change), nothing
// outside the sticker's own square changes, one undo step takes it back exactly, the finger
// places and drags it through the real input path, and it is saved with the painting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "painter/sticker_sheet.h"
#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/renderer.h"
#include "platform/imaging/svg_raster.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "tests/painter/painter_fixture.h"

using engine::Color8;
using engine::PixelTexture;
using engine::Vec2;
using namespace painter_test;

namespace {

constexpr Color8 kDisc{30, 90, 250, 255};

// A sticker drawn by code: an opaque disc filling its square, transparent in the corners.
std::optional<PixelTexture> Disc(int side) {
  PixelTexture t(side, side);
  const float r = side / 2.f;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const float dx = x + 0.5f - r, dy = y + 0.5f - r;
      t.SetPixel(x, y, dx * dx + dy * dy < r * r ? kDisc : Color8{0, 0, 0, 0});
    }
  return t;
}

struct StickerScene : PainterScene {
  engine::RawImage* preview = nullptr;
  StickerScene() {
    auto sheet = std::make_shared<StickerSheet>();
    sheet->Add("disc", Disc);
    painter->Stickers = sheet;
    painter->StickerMat = CreateStickerMaterial(COLORBOOK_SOURCE_DIR "/assets");
    engine::SceneObject* o =
        h->scene().CreateObject("StickerPreview", &painter->CustomSize->object());
    o->AddComponent<engine::RectTransform>();
    preview = &o->AddComponent<engine::RawImage>();
    o->SetActive(false);
    painter->StickerPreview = preview;
  }
};

// The screen position (not the window's) of the centre of canvas pixel (x, y).
Vec2 ScreenOf(const StickerScene& s, float x, float y) {
  const auto& v = s.painter->object().GetComponent<engine::MeshFilter>()->mesh->vertices;
  const engine::Mat4 m = s.painter->object().localToWorld();
  const engine::Vec3 bl = s.camera->WorldToScreenPoint(m.TransformPoint(v[0]));
  const engine::Vec3 tr = s.camera->WorldToScreenPoint(m.TransformPoint(v[2]));
  const float w = static_cast<float>(PainterAccess::texWidth(*s.painter));
  const float h = static_cast<float>(PainterAccess::texHeight(*s.painter));
  return {bl.x + (x + 0.5f) / w * (tr.x - bl.x), bl.y + (y + 0.5f) / h * (tr.y - bl.y)};
}

// The square PlaceSticker covers for a sticker `side` pixels across centred at `at`.
struct Square {
  int x0, y0, side;
  bool Contains(int x, int y) const { return x >= x0 && x < x0 + side && y >= y0 && y < y0 + side; }
  bool InDisc(int x, int y) const {
    const float r = side / 2.f, dx = x - x0 + 0.5f - r, dy = y - y0 + 0.5f - r;
    return dx * dx + dy * dy < r * r;
  }
};
Square SquareAt(Vec2 at, int side) {
  return {static_cast<int>(std::round(at.x - side / 2.f)),
          static_cast<int>(std::round(at.y - side / 2.f)), side};
}

bool OnLine(Color8 c) {
  return std::max({c.r, c.g, c.b}) < 200;  // the painter's tolerance: no fill paints it
}

// Checks the canvas after one sticker: outside its square nothing changed, the line art's
// dark pixels are as they were, and inside the disc every paintable pixel holds the sticker
// multiplied by the line art, as paint would. Returns the pixels the sticker changed.
int CheckLaid(const PixelTexture& before, const PixelTexture& after, const PixelTexture& art,
              const Square& sq) {
  int laid = 0;
  for (int y = 0; y < after.height(); ++y)
    for (int x = 0; x < after.width(); ++x) {
      const Color8 b = before.GetPixel(x, y), a = after.GetPixel(x, y), l = art.GetPixel(x, y);
      if (!sq.Contains(x, y) || OnLine(l)) {
        EXPECT_EQ(a, b) << "changed at " << x << "," << y;
        if (!(a == b)) return laid;
        continue;
      }
      if (!sq.InDisc(x, y)) continue;
      const auto times = [](uint8_t s, uint8_t o) { return s * o / 255; };
      const Color8 want{static_cast<uint8_t>(times(kDisc.r, l.r)),
                        static_cast<uint8_t>(times(kDisc.g, l.g)),
                        static_cast<uint8_t>(times(kDisc.b, l.b)), 255};
      EXPECT_NEAR(a.r, want.r, 2) << x << "," << y;
      EXPECT_NEAR(a.g, want.g, 2) << x << "," << y;
      EXPECT_NEAR(a.b, want.b, 2) << x << "," << y;
      laid += !(a == b);
    }
  return laid;
}

}  // namespace

// Where it lands: inside box A, across box A's ring (the ring stays on top), half off the
// canvas's corner (clipped), over the pocket's thin walls. Undo gives back the exact canvas.
TEST(PainterSticker, LaysUnderTheLineArtInsideItsSquareAndUndoesExactly) {
  struct Case {
    const char* where;
    Vec2 at;
    int side;
  };
  const Case cases[] = {{"inside box A", {40, 40}, 24},
                        {"across box A's ring", {61, 40}, 30},
                        {"at the corner", {2.4f, 117.6f}, 20},
                        {"over the pocket", {6, 100}, 17}};
  StickerScene s;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const PixelTexture before = s.Canvas();
    const int steps = PainterAccess::SavedElement(*s.painter);
    ASSERT_TRUE(s.painter->PlaceSticker(0, c.at, static_cast<float>(c.side)));
    const PixelTexture after = s.Canvas();
    EXPECT_GT(CheckLaid(before, after, s.art, SquareAt(c.at, c.side)), c.side * c.side / 8);
    EXPECT_EQ(PainterAccess::SavedElement(*s.painter), steps + 1) << "one undo step";
    s.painter->Undo();
    s.h->Step();
    EXPECT_TRUE(SamePixels(s.Canvas(), before)) << "undo takes it back";
  }
}

// Nothing it cannot draw changes the canvas or the history: a number the sheet lacks, a size or
// place that is not a number.
TEST(PainterSticker, PlacementsThatCannotBeDrawnChangeNothing) {
  StickerScene s;
  const PixelTexture before = s.Canvas();
  EXPECT_FALSE(s.painter->PlaceSticker(1, {40, 40}, 20));
  EXPECT_FALSE(s.painter->PlaceSticker(-1, {40, 40}, 20));
  EXPECT_FALSE(s.painter->PlaceSticker(0, {NAN, 40}, 20));
  EXPECT_FALSE(s.painter->PlaceSticker(0, {40, 40}, INFINITY));
  EXPECT_EQ(PainterAccess::SavedElement(*s.painter), 0);
  EXPECT_TRUE(SamePixels(s.Canvas(), before));
}

// The sticker tool: the press shows the sticker at the finger over the canvas without laying
// it, the drag carries it, and the lift lays it there, the size the painter's millimetres give.
TEST(PainterSticker, TheFingerPlacesItAndDragsItBeforeTheLift) {
  StickerScene s;
  s.painter->StickerButton();
  ASSERT_EQ(s.painter->mode, Mode::Sticker);
  // About 24 canvas pixels across here, whatever the harness's screen density.
  s.painter->StickerMillimetres = 24 / (PainterAccess::StickerSizePx(*s.painter) / 18);
  const int side = static_cast<int>(std::lround(PainterAccess::StickerSizePx(*s.painter)));
  ASSERT_NEAR(side, 24, 1);
  const PixelTexture before = s.Canvas();

  s.Press(30, 40);
  s.h->Step();
  EXPECT_TRUE(s.preview->object().activeSelf()) << "held: the preview shows";
  EXPECT_TRUE(SamePixels(s.Canvas(), before)) << "nothing is laid while the finger is down";
  for (const Vec2 at : {Vec2{50, 60}, Vec2{85, 90}}) s.Move(at.x, at.y);
  s.h->Step();
  // The preview sits on the finger.
  const engine::Rect shown = s.preview->object().GetComponent<engine::RectTransform>()->worldRect();
  const Vec2 finger = ScreenOf(s, 85, 90);
  EXPECT_NEAR(shown.center().x, finger.x, 1.5f);
  EXPECT_NEAR(shown.center().y, finger.y, 1.5f);
  s.Release(85, 90);
  s.h->Step(2);
  EXPECT_FALSE(s.preview->object().activeSelf());

  // Laid where the finger lifted (within the pixel a window position can miss it by).
  const PixelTexture after = s.Canvas();
  int x0 = after.width(), y0 = after.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < after.height(); ++y)
    for (int x = 0; x < after.width(); ++x)
      if (!(after.GetPixel(x, y) == before.GetPixel(x, y)))
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  ASSERT_GE(x1, 0) << "nothing was laid";
  const Vec2 centre{(x0 + x1 + 1) / 2.f, (y0 + y1 + 1) / 2.f};
  EXPECT_NEAR(centre.x, 85.5f, 1.01f);
  EXPECT_NEAR(centre.y, 90.5f, 1.01f);
  EXPECT_LE(x1 - x0 + 1, side);
  EXPECT_GT(CheckLaid(before, after, s.art, SquareAt(centre, side)), side * side / 2);
  s.painter->Undo();
  s.h->Step();
  EXPECT_TRUE(SamePixels(s.Canvas(), before));
}

// Laid into the canvas, a sticker is stored with the painting and comes back when it reopens.
TEST(PainterSticker, IsSavedWithThePaintingAndReopened) {
  StickerScene s;
  ASSERT_TRUE(s.painter->PlaceSticker(0, {40, 40}, 30));
  const PixelTexture laid = s.Canvas();
  ASSERT_TRUE(s.painter->SaveCanvas());
  s.painter->Clear();
  s.h->Step();
  ASSERT_FALSE(SamePixels(s.Canvas(), laid));
  s.Reopen();
  EXPECT_TRUE(SamePixels(s.Canvas(), laid));
}

// The sheet draws a real sticker at exactly the size asked, transparent round the art, keeps
// what it drew, and has nothing for a number it lacks.
TEST(StickerSheet, DrawsAnSvgStickerAtTheSizeAsked) {
  StickerSheet sheet;
  sheet.Add("star", [](int side) -> std::optional<PixelTexture> {
    auto r = engine::RasterizeSvgFile(COLORBOOK_SOURCE_DIR "/assets/stickers/star.svg", side, side);
    return std::move(r.texture);
  });
  if (!engine::SvgRasterAvailable()) GTEST_SKIP() << "no SVG renderer in this build";
  for (const int side : {17, 64, 300}) {
    SCOPED_TRACE(side);
    const auto p = sheet.Picture(0, side);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->width(), side);
    EXPECT_EQ(p->height(), side);
    EXPECT_EQ(p->GetPixel(0, 0).a, 0);
    EXPECT_EQ(p->GetPixel(side / 2, side / 2).a, 255);
  }
  EXPECT_EQ(sheet.Picture(0, 64), sheet.Picture(0, 64)) << "kept, not drawn again";
  EXPECT_EQ(sheet.Picture(1, 64), nullptr);
  EXPECT_EQ(sheet.Picture(0, 0)->width(), 1);
}
