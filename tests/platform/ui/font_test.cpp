// The font's glyph atlases at every height text is baked at: every Latin-1 glyph is drawn, on
// pages no bigger than they need to be.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/font.h"
#include "platform/ui/text.h"
#include "tests/platform/ui/glyph_check.h"
#include "tests/platform/ui/ui_fixture.h"

using namespace engine;

namespace {

// Every Latin-1 character the font can draw, in one line.
std::string AllLatin1() {
  std::string s;
  for (unsigned c = 33; c <= 255; ++c) {
    if (c >= 127 && c < 161) continue;  // control characters and the no-break space
    if (c < 0x80) {
      s.push_back(static_cast<char>(c));
    } else {
      s.push_back(static_cast<char>(0xC0 | (c >> 6)));
      s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return s;
}

std::shared_ptr<Font> LoadFace() {
  std::string error;
  auto font = Font::Load(COLORBOOK_SOURCE_DIR "/assets/fonts/ComicNeue-Bold.otf", error);
  if (!font) font = Font::Load("/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf", error);
  return font;
}

}  // namespace

// Large heights once overflowed a single atlas, and the glyphs that did not fit were silently
// left out ("für" drew as "fr"; at 128 pixels most lowercase letters were gone). The glyphs of
// a line come page by page, so it costs one draw per page it uses.
TEST(Font, EveryLatin1GlyphIsDrawnAtEveryBakedHeight) {
  if (!Font::Default()) GTEST_SKIP() << "font not installed";
  test::UiScene ui(1000, 1000, 1000);  // one canvas unit per pixel
  Text& t = ui.Rect("T", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {900, 900}).object().AddComponent<Text>();
  t.text = AllLatin1();
  ui.Frames();
  for (int height = 4; height <= 128; height = Font::BakedPixelHeight(height + 1.f)) {
    t.fontSize = static_cast<float>(height);
    EXPECT_EQ(test::GlyphFaults(t), "") << height << " px";
    std::vector<UiQuad> quads;
    t.CollectQuads(quads, 1);
    std::set<const PixelTexture*> pages;
    size_t runs = 0;
    for (size_t i = 0; i < quads.size(); ++i) {
      pages.insert(quads[i].texture.pixels());
      runs += i == 0 || quads[i].texture.pixels() != quads[i - 1].texture.pixels();
    }
    EXPECT_EQ(runs, pages.size()) << height << " px";
    if (height == 128) break;
  }
}

// A large height is laid out on several pages up front, but a page's pixels are made only when
// a glyph on it is drawn: a key's digit at 128 pixels costs one page, not all of Latin-1. Every
// page, once its pixels were freed after upload, gives the same pixels back.
TEST(Font, PagesAreRasterisedWhenFirstDrawnAndBakeAgainAfterBeingFreed) {
  auto font = LoadFace();
  if (!font) GTEST_SKIP() << "font not installed";
  const int pages = font->AtlasPages(128);
  EXPECT_GT(pages, 1);
  EXPECT_EQ(font->atlasPixels(), 0u) << "laid out only";
  const PixelTexture& digitPage = font->Atlas(128, font->Glyph(128, '7').page);
  EXPECT_EQ(font->atlasPixels(), size_t(digitPage.width()) * digitPage.height());
  for (int p = 0; p < pages; ++p) {
    const PixelTexture& atlas = font->Atlas(128, p);
    EXPECT_LE(atlas.width(), 512);
    EXPECT_LE(atlas.height(), 512);
    EXPECT_TRUE(atlas.drawnOnly());
    const std::vector<Color8> before(atlas.pixels().begin(), atlas.pixels().end());
    atlas.DropPixels();
    EXPECT_TRUE(std::equal(
        before.begin(), before.end(), atlas.pixels().begin(), atlas.pixels().end(),
        [](Color8 a, Color8 b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }))
        << "page " << p;
  }
  EXPECT_EQ(&font->Atlas(128, 0), &font->Atlas(128, 0)) << "a page keeps its address";
}
