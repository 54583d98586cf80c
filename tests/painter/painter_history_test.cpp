// History, undo, clear, saving on leaving and loading a saved picture.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "catalogue/texture_store.h"
#include "platform/store/base64.h"
#include "platform/store/png_codec.h"
#include "platform/store/settings_store.h"
#include "tests/painter/painter_fixture.h"

using engine::Color8;
using engine::PixelTexture;
using namespace painter_test;

namespace {

std::string Stored(const PixelTexture& t) { return engine::Base64Encode(engine::EncodePng(t)); }

bool Near(Color8 a, Color8 b, int tolerance = 2) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

TEST(PainterHistory, FivePressesAndFiveUndosWalkBackFourStates) {
  PainterScene s;
  s.painter->mode = Mode::Pen;
  s.painter->BrushSize = 2;
  std::vector<PixelTexture> states{s.Canvas()};
  for (int i = 0; i < 5; ++i) {
    s.Drag({70, 70.f + 8 * i}, {110, 70.f + 8 * i}, 4);
    states.push_back(s.Canvas());
    ASSERT_FALSE(SamePixels(states[i], states[i + 1])) << "press " << i + 1 << " painted nothing";
  }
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

TEST(PainterHistory, BackSavesThePictureAndReopeningShowsItWhileFillsUseTheLineArt) {
  PainterScene s;
  s.painter->mode = Mode::FloodFill;
  s.Tap(40, 40);
  const PixelTexture painted = s.Canvas();
  s.painter->Back();
  EXPECT_EQ(PainterAccess::SavedElement(*s.painter), 0);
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

TEST(PainterHistory, StoredPictureOfAnotherSizeIsScaledOntoTheCanvas) {
  PixelTexture small(60, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) small.SetPixel(x, y, x < 30 ? Color8{0, 200, 0, 255} : Color8{0, 0, 200, 255});
  PainterScene s(MakeLineArt(), Stored(small));
  const PixelTexture c = s.Canvas();
  EXPECT_TRUE(Near(c.GetPixel(20, 100), {0, 200, 0, 255}));
  EXPECT_TRUE(Near(c.GetPixel(100, 10), {0, 0, 200, 255}));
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
      {"Base64 of bytes that are no PNG", engine::Base64Encode(std::vector<uint8_t>{1, 2, 3, 4, 5, 6})},
      {"a truncated PNG", engine::Base64Encode(truncated)},
      {"a PNG larger than the decoder allows", engine::Base64Encode(PngClaiming(100000, 100000))},
  };
  for (const auto& c : cases) {
    PainterScene s(MakeLineArt(), c.value);
    EXPECT_TRUE(SamePixels(s.Canvas(), s.art)) << c.what;
  }
}

}  // namespace
