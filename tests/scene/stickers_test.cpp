// Stickers in the whole game, the edition's switch on and off: without it the painting screen
// has no sticker tool, tray or preview; with it (over the carousel strip, and over the crayon
// box beside the eraser, as the family edition has them) the tool opens the tray, a tap on a
// sticker rings it, a tap on the picture lays it at the finger inside its square with the
// line art's dark pixels untouched, undo takes it back exactly and it is there when the
// picture opens again. Frames are written beside the build (extras_stickers_*.png).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/scene_object.h"
#include "tests/scene/extras_session.h"

using engine::PixelTexture;
using extras_test::Session;

namespace {

bool OnLine(engine::Color8 c) {
  return std::max({c.r, c.g, c.b}) < 200;  // the fills' tolerance: no paint reaches it
}

TEST(Stickers, OffTheGameHasNoStickerToolTrayOrPreview) {
  Session s(nullptr);
  ASSERT_NE(s.painter, nullptr);
  for (const char* name : {"StickerButton", "StickerTray", "StickerPreview", "Sticker 0"})
    EXPECT_EQ(s.h->Find(name), nullptr) << name;
  EXPECT_EQ(s.painter->Stickers, nullptr);
}

TEST(Stickers, TheTrayChoosesAndATapLaysItUndoneExactlyAndKept) {
  struct Case {
    const char* name;
    bool crayonBox;
  };
  for (const Case c : {Case{"strip", false}, Case{"crayon_box", true}}) {
    SCOPED_TRACE(c.name);
    Session s([&](GameConfig& g) {
      g.edition.Stickers = true;
      g.edition.CrayonBox = c.crayonBox;
      g.edition.Eraser = c.crayonBox;
    });
    ASSERT_NE(s.painter, nullptr);
    s.Script(
        "expect-inactive StickerTray\ntap-object StickerButton\nframes 2\n"
        "expect-active StickerTray\ntap-object Sticker 3\nframes 2");
    EXPECT_EQ(s.painter->mode, Mode::Sticker);
    EXPECT_EQ(s.painter->ChosenSticker, 3);
    for (int i = 0; i < 14; ++i)
      EXPECT_EQ(s.h->Find("Sticker " + std::to_string(i))->FindChild("Ring")->activeSelf(), i == 3)
          << "the ring of sticker " << i;
    s.Shot(std::string("stickers_tray_") + c.name);

    const PixelTexture before = s.Canvas();
    const PixelTexture& art = s.art();
    const float x = art.width() / 2.f, y = art.height() / 2.f;
    s.Script("tap " + s.At(x, y) + "\nframes 3");
    const PixelTexture laid = s.Canvas();
    const int half = static_cast<int>(std::ceil(PainterAccess::StickerSizePx(*s.painter) / 2)) + 2;
    int changed = 0;
    for (int py = 0; py < laid.height(); ++py)
      for (int px = 0; px < laid.width(); ++px) {
        if (laid.GetPixel(px, py) == before.GetPixel(px, py)) continue;
        ++changed;
        ASSERT_LE(std::abs(px - x), half) << "outside the sticker at " << px << "," << py;
        ASSERT_LE(std::abs(py - y), half) << "outside the sticker at " << px << "," << py;
        ASSERT_FALSE(OnLine(art.GetPixel(px, py))) << "the line art changed at " << px << "," << py;
      }
    EXPECT_GT(changed, half * half) << "a sticker about two fingertips across";
    s.Shot(std::string("stickers_laid_") + c.name);

    s.Script("tap-object UndoButton\nframes 3");
    EXPECT_TRUE(painter_test::SamePixels(s.Canvas(), before)) << "undo takes it back";
    s.Script("tap-object RedoButton\nframes 3");
    EXPECT_TRUE(painter_test::SamePixels(s.Canvas(), laid)) << "redo lays it again";

    // Kept with the painting: back to the gallery and into the picture again.
    s.Script("tap-object BackButton\nwait 2.5");
    s.CloseInterstitial();
    s.Script("wait-tappable 10 Image 0\ntap-object Image 0\nwait 3\nexpect-active BackButton");
    EXPECT_TRUE(painter_test::SamePixels(s.Canvas(), laid)) << "saved and opened again";
    // Another tool puts the palette back.
    s.Script("tap-object BrushButton\nframes 2\nexpect-inactive StickerTray");
  }
}

}  // namespace
