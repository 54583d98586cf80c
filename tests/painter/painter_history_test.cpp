// History, undo, clear, saving on leaving and loading a saved picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "catalogue/texture_store.h"
#include "platform/core/log.h"
#include "platform/gfx/renderer.h"
#include "platform/store/base64.h"
#include "platform/store/png_codec.h"
#include "platform/store/settings_store.h"
#include "platform/ui/rect_transform.h"
#include "tests/painter/painter_fixture.h"

using engine::Color8;
using engine::PixelTexture;
using namespace painter_test;

namespace {

std::string Stored(const PixelTexture& t) {
  return engine::Base64Encode(engine::EncodePng(t));
}

bool Near(Color8 a, Color8 b, int tolerance = 2) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

// Thin pen strokes one above the other, one per press: the canvas before the first and after
// each, in order.
std::vector<PixelTexture> PenStrokes(PainterScene& s, int presses) {
  s.painter->mode = Mode::Pen;
  s.painter->BrushSize = 2;
  std::vector<PixelTexture> states{s.Canvas()};
  for (int i = 0; i < presses; ++i) {
    s.Drag({70, 70.f + 8 * i}, {110, 70.f + 8 * i}, 4);
    states.push_back(s.Canvas());
  }
  return states;
}

TEST(PainterHistory, FivePressesAndFiveUndosWalkBackFourStates) {
  PainterScene s;
  const std::vector<PixelTexture> states = PenStrokes(s, 5);
  for (int i = 0; i < 5; ++i)
    ASSERT_FALSE(SamePixels(states[i], states[i + 1])) << "press " << i + 1 << " painted nothing";
  EXPECT_EQ(PainterAccess::SavedElement(*s.painter), 4);
  std::vector<std::string> names;
  for (const auto& t : PainterAccess::DrawHistory(*s.painter)) names.push_back(t->name());
  EXPECT_EQ(names, (std::vector<std::string>{"ImageHistory1", "ImageHistory2", "ImageHistory3",
                                             "ImageHistory4"}));
  for (int undo = 1; undo <= 4; ++undo) {
    s.painter->Undo();
    EXPECT_TRUE(SamePixels(s.Canvas(), states[5 - undo])) << "undo " << undo;
  }
  s.painter->Undo();  // nothing left: only the sound
  EXPECT_TRUE(SamePixels(s.Canvas(), states[1]));
  EXPECT_EQ(PainterAccess::SavedElement(*s.painter), 0);
}

// Shorter histories count and drop the same way: the newest MaxElement snapshots stay, named
// by the count when each was taken, and undo walks back through exactly those.
TEST(PainterHistory, ShorterHistoriesKeepTheNewestSnapshots) {
  for (int max : {0, 1, 2}) {
    SCOPED_TRACE("MaxElement " + std::to_string(max));
    PainterScene s;
    s.painter->MaxElement = max;
    const std::vector<PixelTexture> states = PenStrokes(s, 3);
    EXPECT_EQ(PainterAccess::SavedElement(*s.painter), max);
    std::vector<std::string> names, expected;
    for (const auto& t : PainterAccess::DrawHistory(*s.painter)) names.push_back(t->name());
    for (int i = 1; i <= max; ++i) expected.push_back("ImageHistory" + std::to_string(i));
    EXPECT_EQ(names, expected);
    for (int undo = 1; undo <= max + 1; ++undo) {
      s.painter->Undo();
      EXPECT_TRUE(SamePixels(s.Canvas(), states[3 - std::min(undo, max)])) << "undo " << undo;
    }
    EXPECT_EQ(PainterAccess::SavedElement(*s.painter), 0);
  }
}

// Glitter writes its marker into the canvas alpha: undo brings back colour and alpha exactly,
// across the band boundary of the snapshot (a 120-row canvas is two bands).
TEST(PainterHistory, UndoRestoresColourAndAlphaAcrossTheWholeCanvas) {
  PainterScene s;
  s.painter->GlitterAnimButton();
  s.painter->PaintColor = {0.8f, 0.2f, 0.8f, 1};
  s.painter->BrushSize = 10;
  s.Drag({90, 30}, {90, 110}, 16);  // from the bottom band into the top one
  const PixelTexture glittered = s.Canvas();
  ASSERT_FALSE(SamePixels(glittered, s.art));
  s.painter->BucketButton();
  s.painter->PaintColor = {0.1f, 0.7f, 0.3f, 1};
  s.Tap(100, 60);
  ASSERT_FALSE(SamePixels(s.Canvas(), glittered));
  s.painter->Undo();
  EXPECT_TRUE(SamePixels(s.Canvas(), glittered));
  s.painter->Undo();
  EXPECT_TRUE(SamePixels(s.Canvas(), s.art));
}

TEST(PainterHistory, UndoOfADamagedSnapshotLeavesTheCanvasAndTheNextUndoStillWorks) {
  PainterScene s;
  const std::vector<PixelTexture> states = PenStrokes(s, 3);
  CanvasSnapshot& newest = *PainterAccess::DrawHistory(*s.painter).back();
  CanvasSnapshotAccess::Bytes(newest, 0)[10] ^= 0x20;
  engine::LogCapture log;
  engine::SetLogEcho(false);
  s.painter->Undo();
  engine::SetLogEcho(true);
  EXPECT_TRUE(log.Contains("CanvasSnapshot ImageHistory2: band 0 is damaged"));
  EXPECT_TRUE(SamePixels(s.Canvas(), states[3]));
  EXPECT_EQ(PainterAccess::SavedElement(*s.painter), 2);
  s.painter->Undo();
  EXPECT_TRUE(SamePixels(s.Canvas(), states[1]));
}

// Reopened without leaving (the history stays) on a smaller drawing area: the fills read the
// new line art, the new snapshot restores exactly and the one of the old size is refused.
TEST(PainterHistory, ReopenedOnACanvasOfAnotherSizeTheHistoryKeepsToItsSize) {
  PainterScene s;
  s.painter->mode = Mode::FloodFill;
  s.Tap(90, 90);
  ASSERT_EQ(PainterAccess::SavedElement(*s.painter), 1);

  PixelTexture smaller(100, 90, "smaller line art");
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 100; ++x) smaller.SetPixel(x, y, s.art.GetPixel(x, y));
  s.art = smaller;
  s.painter->CustomSize->SetSizeDelta({100, 90});
  s.customTex.Resize(100, 90);
  s.finalTex.Resize(100, 90);
  s.Reopen();
  ASSERT_EQ(PainterAccess::texWidth(*s.painter), 100);
  ASSERT_EQ(PainterAccess::texHeight(*s.painter), 90);
  const PixelTexture opened = s.Canvas();
  EXPECT_TRUE(SamePixels(opened, s.art));

  s.painter->PaintColor = {0, 0, 1, 1};
  s.Tap(40, 40);  // box A, whole on the smaller canvas
  const PixelTexture filled = s.Canvas();
  EXPECT_TRUE(Near(filled.GetPixel(40, 40), {0, 0, 255, 255}));
  EXPECT_TRUE(Near(filled.GetPixel(25, 55), {0, 0, 255, 255}));
  EXPECT_EQ(filled.GetPixel(90, 80), kPaper);
  EXPECT_EQ(PainterAccess::SavedElement(*s.painter), 2);

  s.painter->Undo();
  EXPECT_TRUE(SamePixels(s.Canvas(), opened));
  engine::LogCapture log;
  engine::SetLogEcho(false);
  s.painter->Undo();
  engine::SetLogEcho(true);
  EXPECT_TRUE(log.Contains("taken at 120x120, the canvas is 100x90"));
  EXPECT_TRUE(SamePixels(s.Canvas(), opened));
  EXPECT_EQ(PainterAccess::SavedElement(*s.painter), 0);
}

// The GPU copy of the line art is the capture target only when it holds the captured pixels
// in full; otherwise the canvas, fills and clear use OriginalTexture itself.
TEST(PainterHistory, WithoutAWholeCaptureTheCanvasShowsOriginalTexture) {
  const struct {
    const char* what;
    bool noTarget;
  } cases[] = {{"a capture target of another size", false}, {"no capture target", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PainterScene s;
    if (c.noTarget)
      s.painter->CustomRenderTex = nullptr;
    else
      s.customTex.Resize(120, 100);  // the line art squeezed into 100 rows, the top 20 empty
    s.Reopen();
    const PixelTexture& art = *s.painter->OriginalTexture;
    EXPECT_TRUE(SamePixels(s.Canvas(), art));
    s.painter->mode = Mode::FloodFill;
    s.Tap(90, 50);
    s.painter->Clear();
    EXPECT_TRUE(SamePixels(s.Canvas(), art));
  }
}

// Reopening starts the capture of a new line art: until the picture is on the canvas a press
// finds nothing to paint and Back saves nothing (the canvas still shows the last picture).
TEST(PainterHistory, WhileANewPictureLoadsNothingIsPaintedOrSaved) {
  PainterScene s;
  s.painter->mode = Mode::FloodFill;
  s.Tap(90, 90);
  const PixelTexture painted = s.Canvas();
  s.painter->object().SetActive(false);
  s.h->Step();
  s.painter->object().SetActive(true);
  s.Press(40, 40);
  EXPECT_TRUE(SamePixels(s.Canvas(), painted));
  s.painter->Back();
  EXPECT_FALSE(TextureStore::ReadTextureFromStore("image_3"));
  s.h->Step(2);
  EXPECT_TRUE(SamePixels(s.Canvas(), s.art));
}

// A press's snapshot is read back after the press, but it holds the canvas as the press found
// it: paint that lands on the canvas before the read-back (the fill, later strokes) is not in it,
// and an undo in that time brings the canvas before the press back exactly.
TEST(PainterHistory, APressSnapshotHoldsTheCanvasBeforeThePressWhenReadLater) {
  PainterScene s;
  s.painter->BucketButton();
  s.Press(40, 40);
  s.h->Step();  // the press's work ran; its snapshot is not read back yet
  const PixelTexture filled = s.Canvas();
  ASSERT_FALSE(SamePixels(filled, s.art));
  // Another stroke in the filled region, in another colour.
  s.painter->PaintColor = {0.1f, 0.2f, 0.9f, 1};
  PainterAccess::StartStroke(*s.painter);
  PainterAccess::PaintLine(*s.painter, {30, 30}, {45, 35}, 4);
  ASSERT_FALSE(SamePixels(s.Canvas(), filled));
  s.painter->Undo();
  EXPECT_TRUE(SamePixels(s.Canvas(), s.art));
  s.Release(40, 40);
  EXPECT_TRUE(SamePixels(s.Canvas(), s.art));
}

TEST(PainterHistory, TapThatPaintsNothingStillTakesASnapshot) {
  PainterScene s;
  s.Tap(90, 90);  // the brush does not paint a tap
  EXPECT_TRUE(SamePixels(s.Canvas(), s.art));
  EXPECT_EQ(PainterAccess::SavedElement(*s.painter), 1);
  s.painter->Undo();
  EXPECT_TRUE(SamePixels(s.Canvas(), s.art));
  EXPECT_EQ(PainterAccess::SavedElement(*s.painter), 0);
}

TEST(PainterHistory, ClearShowsTheLineArtAndCannotBeUndone) {
  PainterScene s;
  s.painter->mode = Mode::FloodFill;
  s.Tap(90, 90);
  s.Tap(40, 40);
  ASSERT_FALSE(SamePixels(s.Canvas(), s.art));
  s.painter->Clear();
  EXPECT_TRUE(SamePixels(s.Canvas(), s.art));
  EXPECT_EQ(PainterAccess::SavedElement(*s.painter), 0);
  s.painter->Undo();
  EXPECT_TRUE(SamePixels(s.Canvas(), s.art));
}

// With UndoableClear the clear is one more step: undo brings the picture back pixel for pixel
// (its animated glitter shimmering again), redo clears once more, and a full history makes room
// for it as for a press.
TEST(PainterHistory, AnUndoableClearIsOneMoreStep) {
  PainterScene s;
  s.painter->UndoableClear = true;
  s.painter->MaxElement = 3;
  s.painter->mode = Mode::FloodFill;
  s.Tap(90, 90);
  s.painter->GlitterAnimButton();
  s.painter->BrushSize = 6;
  s.Drag({40, 30}, {40, 50}, 6);
  s.painter->BucketButton();
  s.painter->PaintColor = {0, 0, 1, 1};
  s.Tap(10, 100);
  const PixelTexture painted = s.Canvas();
  ASSERT_EQ(PainterAccess::SavedElement(*s.painter), 3);
  auto* renderer = s.painter->object().GetComponent<engine::MeshRenderer>();
  auto shimmers = [&] {
    s.h->Step();
    return renderer->drawMaterial().name() == "painter_canvas";
  };
  ASSERT_TRUE(shimmers());

  s.painter->Clear();
  EXPECT_TRUE(SamePixels(s.Canvas(), s.art));
  EXPECT_FALSE(shimmers());
  EXPECT_EQ(PainterAccess::SavedElement(*s.painter), 3) << "the oldest made room";
  s.painter->Undo();
  EXPECT_EQ(CountDifferences(s.Canvas(), painted), 0);
  EXPECT_TRUE(shimmers());
  s.painter->Redo();
  EXPECT_TRUE(SamePixels(s.Canvas(), s.art));
  EXPECT_FALSE(shimmers());
  s.painter->Undo();
  EXPECT_TRUE(SamePixels(s.Canvas(), painted));
  // Two presses are left behind the clear; the first press's step was dropped for it.
  s.painter->Undo();
  s.painter->Undo();
  EXPECT_EQ(PainterAccess::SavedElement(*s.painter), 0);
  EXPECT_FALSE(SamePixels(s.Canvas(), s.art));

  // What was undone before the clear cannot be redone over the bare page.
  s.painter->Redo();
  s.painter->Clear();
  EXPECT_TRUE(s.painter->RedoHistory.empty());
  s.painter->Redo();
  EXPECT_TRUE(SamePixels(s.Canvas(), s.art));
}

// Twenty steps deep, one bucket fill after another in alternating colours: twenty undos walk
// back twenty fills exactly and the twenty-first finds nothing left.
TEST(PainterHistory, ADeepHistoryWalksBackEveryStepItHolds) {
  PainterScene s;
  s.painter->MaxElement = 20;
  s.painter->mode = Mode::FloodFill;
  std::vector<PixelTexture> states{s.Canvas()};
  for (int i = 0; i < 21; ++i) {
    s.painter->PaintColor = i % 2 ? engine::ColorF{0, 0, 1, 1} : engine::ColorF{1, 0.5f, 0, 1};
    s.Tap(40, 40);
    states.push_back(s.Canvas());
    ASSERT_FALSE(SamePixels(states[i], states[i + 1])) << "fill " << i + 1;
  }
  EXPECT_EQ(PainterAccess::SavedElement(*s.painter), 20);
  EXPECT_EQ(PainterAccess::DrawHistory(*s.painter).back()->name(), "ImageHistory20");
  for (int undo = 1; undo <= 20; ++undo) {
    s.painter->Undo();
    ASSERT_TRUE(SamePixels(s.Canvas(), states[21 - undo])) << "undo " << undo;
  }
  s.painter->Undo();
  EXPECT_TRUE(SamePixels(s.Canvas(), states[1])) << "the state before the first fill is gone";
}

TEST(PainterHistory, BackSavesThePictureAndReopeningShowsItWhileFillsUseTheLineArt) {
  PainterScene s;
  s.painter->mode = Mode::FloodFill;
  s.Tap(40, 40);
  const PixelTexture painted = s.Canvas();
  EXPECT_EQ(s.painter->drawingTexture, nullptr) << "the save buffer exists only while saving";
  s.painter->Back();
  EXPECT_EQ(PainterAccess::SavedElement(*s.painter), 0);
  EXPECT_TRUE(PainterAccess::DrawHistory(*s.painter).empty());
  EXPECT_EQ(s.painter->drawingTexture, nullptr);
  auto saved = TextureStore::ReadTextureFromStore("image_3");
  ASSERT_TRUE(saved);
  EXPECT_TRUE(SamePixels(*saved, painted));

  s.Reopen();
  EXPECT_EQ(CountDifferences(s.Canvas(), painted), 0);
  // The regions still come from the line art: a bucket in the painted box fills the box.
  s.painter->PaintColor = {0, 0, 1, 1};
  s.Tap(40, 40);
  const PixelTexture c = s.Canvas();
  EXPECT_TRUE(Near(c.GetPixel(40, 40), {0, 0, 255, 255}));
  EXPECT_TRUE(Near(c.GetPixel(25, 55), {0, 0, 255, 255}));
  EXPECT_EQ(c.GetPixel(90, 90), kPaper);
}

TEST(PainterHistory, LeavingWithoutPaintingSavesTheBareLineArt) {
  PainterScene s;
  s.painter->Back();
  auto saved = TextureStore::ReadTextureFromStore("image_3");
  ASSERT_TRUE(saved);
  EXPECT_TRUE(SamePixels(*saved, s.art));
}

// An earlier version stored the whole drawing area, the picture fitted inside it with paper to
// either side: that part (and only it) is scaled onto the canvas, so the paint meets the line
// art again. Left as it was, it is not stored again.
TEST(PainterHistory, StoredPictureOfAnotherSizeIsScaledOntoTheCanvas) {
  constexpr Color8 kGreen{0, 200, 0, 255}, kBlue{0, 0, 200, 255}, kMargin{200, 0, 0, 255};
  // 240 x 120 for the 120 x 120 canvas: the middle 120 columns hold the picture.
  PixelTexture wide(240, 120);
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 240; ++x)
      wide.SetPixel(x, y, x < 60 || x >= 180 ? kMargin : x < 120 ? kGreen : kBlue);
  const std::string stored = Stored(wide);
  PainterScene s(MakeLineArt(), stored);
  const PixelTexture c = s.Canvas();
  EXPECT_TRUE(Near(c.GetPixel(2, 100), kGreen));
  EXPECT_TRUE(Near(c.GetPixel(50, 10), kGreen));
  EXPECT_TRUE(Near(c.GetPixel(70, 60), kBlue));
  EXPECT_TRUE(Near(c.GetPixel(117, 10), kBlue));
  int margin = 0;
  for (const Color8& p : c.pixels()) margin += p.r > 100;
  EXPECT_EQ(margin, 0) << "the paper beside the picture stays off the canvas";

  s.painter->Back();
  EXPECT_TRUE(engine::SettingsStore::Current().GetString("image_3") == stored);
}

// CRC-32 of PNG chunks, to write a well-formed header that claims a huge picture.
uint32_t Crc32(const uint8_t* p, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return c ^ 0xFFFFFFFFu;
}

std::vector<uint8_t> PngClaiming(uint32_t width, uint32_t height) {
  PixelTexture t(2, 2);
  t.Fill(Color8{255, 0, 0, 255});
  std::vector<uint8_t> png = engine::EncodePng(t);
  // The IHDR chunk follows the 8-byte signature: length, "IHDR", width, height, ..., CRC.
  auto put = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) png[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
  };
  put(16, width);
  put(20, height);
  put(29, Crc32(png.data() + 12, 17));
  return png;
}

TEST(PainterHistory, DamagedStoredValuesFallBackToTheLineArt) {
  PixelTexture good(8, 8);
  good.Fill(Color8{0, 0, 255, 255});
  std::vector<uint8_t> truncated = engine::EncodePng(good);
  truncated.resize(truncated.size() / 2);
  const struct {
    const char* what;
    std::string value;
  } cases[] = {
      {"not Base64", "this is %% not base64"},
      {"Base64 of bytes that are no PNG",
       engine::Base64Encode(std::vector<uint8_t>{1, 2, 3, 4, 5, 6})},
      {"a truncated PNG", engine::Base64Encode(truncated)},
      {"a PNG larger than the decoder allows", engine::Base64Encode(PngClaiming(100000, 100000))},
  };
  for (const auto& c : cases) {
    PainterScene s(MakeLineArt(), c.value);
    EXPECT_TRUE(SamePixels(s.Canvas(), s.art)) << c.what;
  }
}

}  // namespace

namespace {

TEST(PainterHistory, AStoredPictureFarLargerThanAnyCanvasIsRefusedFromItsHeader) {
  // 82 bytes claiming 8192 x 8192: decoding it would take 256 MB before finding no pixels.
  const std::vector<uint8_t> claim = PngClaiming(8192, 8192);
  engine::LogCapture log;
  PainterScene s(MakeLineArt(), engine::Base64Encode(claim));
  EXPECT_TRUE(SamePixels(s.Canvas(), s.art));
  EXPECT_TRUE(log.Contains("8192 x 8192 is more than the limit of " +
                           std::to_string(TextureStore::kMaxPixels) + " pixels"))
      << claim.size() << " bytes";
}

TEST(PainterHistory, AnUnreadableStoredPictureIsReplacedOnlyByPaintingAndKeptAside) {
  const std::string unreadable = "this is %% not base64";
  PainterScene s(MakeLineArt(), unreadable);
  engine::SettingsStore& store = engine::SettingsStore::Current();
  EXPECT_TRUE(SamePixels(s.Canvas(), s.art)) << "the line art shows meanwhile";

  // Leaving without painting leaves the value as it was.
  s.painter->Back();
  EXPECT_EQ(store.GetString("image_3"), unreadable);
  EXPECT_FALSE(store.HasKey("image_3.unreadable"));

  // Painting replaces it, and the old value moves to a side key.
  s.Reopen();
  s.painter->mode = Mode::FloodFill;
  s.Tap(40, 40);
  const PixelTexture painted = s.Canvas();
  s.painter->Back();
  auto saved = TextureStore::ReadTextureFromStore("image_3");
  ASSERT_TRUE(saved);
  EXPECT_TRUE(SamePixels(*saved, painted));
  EXPECT_EQ(store.GetString("image_3.unreadable"), unreadable);

  // From then on the picture is readable again: Back saves as always.
  s.Reopen();
  s.painter->Back();
  EXPECT_FALSE(store.HasKey("image_3.unreadable-2"));
  EXPECT_TRUE(TextureStore::ReadTextureFromStore("image_3"));
}

}  // namespace
