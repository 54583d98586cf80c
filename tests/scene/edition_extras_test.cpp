// The edition's extras in the whole game, each with its option on and off: Redo beside Undo,
// closing small outline gaps, help for small fingers, the grown-ups' gate and the copy for
// the fridge. Frames are written beside the build (extras_*.png) for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "platform/services/open_url.h"
#include "platform/store/png_codec.h"
#include "tests/harness/temp_dir.h"
#include "tests/scene/extras_session.h"
#include "widgets/parent_gate.h"

using engine::Color8;
using engine::PixelTexture;
using extras_test::Dark;
using extras_test::Light;
using extras_test::Session;
namespace fs = std::filesystem;

namespace {

// A light pixel well inside a region of the captured art, and a dark pixel of an outline with
// light paper right beside it, found on a middle row.
struct Places {
  int insideX = -1, insideY = -1, inkX = -1, inkY = -1;
};
Places FindPlaces(const PixelTexture& art) {
  Places p;
  for (int y = art.height() / 2; y < art.height() - 20 && p.inkX < 0; y += 5)
    for (int x = 40; x < art.width() - 40; ++x) {
      bool clear = true;
      for (int d = -12; d <= 12 && clear; ++d) clear = Light(art.GetPixel(x + d, y));
      if (clear && p.insideX < 0) p.insideX = x, p.insideY = y;
      // An outline pixel whose left neighbour is paper, 3 or more pixels thick to the right.
      if (p.insideX >= 0 && Light(art.GetPixel(x - 1, y)) && Dark(art.GetPixel(x, y)) &&
          Dark(art.GetPixel(x + 1, y)) && Dark(art.GetPixel(x + 2, y)))
        p.inkX = x + 1, p.inkY = y;
    }
  return p;
}

int Changed(const PixelTexture& a, const PixelTexture& b) {
  return painter_test::CountDifferences(a, b);
}

TEST(EditionExtras, RedoButtonBesideUndoWalksForwardAndIsAbsentWhenOff) {
  Session s(nullptr);
  ASSERT_NE(s.painter, nullptr);
  const Places p = FindPlaces(s.art());
  ASSERT_GE(p.insideX, 0);
  const PixelTexture blank = s.Canvas();
  s.Script("drag " + s.At(p.insideX - 10, p.insideY) + " " + s.At(p.insideX + 10, p.insideY + 20) +
           " 8");
  const PixelTexture stroke = s.Canvas();
  ASSERT_GT(Changed(stroke, blank), 100);
  s.Script("tap-object UndoButton");
  EXPECT_EQ(Changed(s.Canvas(), blank), 0);
  s.Script("tap-object RedoButton");
  EXPECT_EQ(Changed(s.Canvas(), stroke), 0);
  s.h->Step(20);
  s.Shot("redo_on");

  Session off([](GameConfig& c) { c.edition.Redo = false; });
  ASSERT_NE(off.painter, nullptr);
  EXPECT_EQ(off.h->Find("RedoButton"), nullptr);
  off.Script("expect-active UndoButton");
  off.Shot("redo_off");
}

// A picture whose square outline has a break: with CloseGaps 3 the bucket fills the square,
// without it the page around it as well. The line art on screen keeps its break.
TEST(EditionExtras, CloseGapsKeepsTheBucketInsideALeakySquare) {
  const harness::TempDir temp("colorbook-leaky");
  const fs::path& dir = temp.path();
  // 1100 x 1100 (painted at its own size): a ring 4 pixels thick from 220 to 879 with a
  // 2-pixel break in its top side.
  PixelTexture png(1100, 1100, "leaky");
  png.Fill(Color8{255, 255, 255, 255});
  for (int i = 220; i < 880; ++i)
    for (int t = 0; t < 4; ++t) {
      png.SetPixel(i, 220 + t, Color8{0, 0, 0, 255});
      png.SetPixel(i, 879 - t, Color8{0, 0, 0, 255});
      png.SetPixel(220 + t, i, Color8{0, 0, 0, 255});
      png.SetPixel(879 - t, i, Color8{0, 0, 0, 255});
    }
  for (int x : {550, 551})
    for (int t = 0; t < 4; ++t) png.SetPixel(x, 879 - t, Color8{255, 255, 255, 255});
  const std::vector<uint8_t> bytes = engine::EncodePng(png);
  std::ofstream(dir / "leaky.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

  for (int closeGaps : {3, 0}) {
    SCOPED_TRACE("CloseGaps " + std::to_string(closeGaps));
    Session s([&](GameConfig& c) {
      c.catalogue[0].Picture = dir / "leaky.png";
      c.edition.CloseGaps = closeGaps;
    });
    ASSERT_NE(s.painter, nullptr);
    const PixelTexture& art = s.art();
    // The square's centre and its break on the captured art.
    const int cx = art.width() / 2, cy = art.height() / 2;
    int top = cy;
    while (top < art.height() - 1 && !Dark(art.GetPixel(cx - 30, top))) ++top;
    int gap = 0;
    for (int x = cx - 20; x <= cx + 20; ++x) gap += Light(art.GetPixel(x, top + 1));
    EXPECT_GE(gap, 1) << "the break is on the captured art";
    EXPECT_LE(gap, 3);
    s.Script("tap-object BucketButton\ntap " + s.At(cx, cy));
    const PixelTexture canvas = s.Canvas();
    EXPECT_NE(canvas.GetPixel(cx, cy), art.GetPixel(cx, cy)) << "the square is filled";
    const bool pageFilled = canvas.GetPixel(10, 10) != art.GetPixel(10, 10);
    EXPECT_EQ(pageFilled, closeGaps == 0);
    s.h->Step(30);
    s.Shot(closeGaps ? "close_gaps_3" : "close_gaps_0");
  }
}

// A bucket tap on the cat's outline fills the region beside it with TouchHelp, nothing without.
TEST(EditionExtras, TouchHelpFillsTheRegionBesideAnOutlineTap) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "TouchHelp on" : "TouchHelp off");
    Session s([&](GameConfig& c) { c.edition.TouchHelp = on; });
    ASSERT_NE(s.painter, nullptr);
    const Places p = FindPlaces(s.art());
    ASSERT_GE(p.inkX, 0);
    const PixelTexture before = s.Canvas();
    s.Script("tap-object BucketButton\ntap " + s.At(p.inkX, p.inkY));
    const PixelTexture after = s.Canvas();
    EXPECT_EQ(Changed(after, before) > 1000, on);
    if (!on) {
      EXPECT_EQ(Changed(after, before), 0);
    }
    s.h->Step(30);
    s.Shot(on ? "touch_help_on" : "touch_help_off");
  }
}

// With the gate: the fridge button opens the task; a wrong key abandons (no file); the right
// digits save the copy. An ad tile's address and the consent's reopening wait for the gate too.
// Without it all three go at once.
TEST(EditionExtras, ParentGateStandsBeforeTheFridgeCopyAndOutsideLinks) {
  for (bool gate : {true, false}) {
    SCOPED_TRACE(gate ? "ParentGate on" : "ParentGate off");
    Session s([&](GameConfig& c) { c.edition.ParentGate = gate; });
    ASSERT_NE(s.painter, nullptr);
    const fs::path pictures = s.h->tempDir() / "Pictures";
    ::setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
    auto files = [&] {
      std::error_code ec;
      return fs::exists(pictures, ec)
                 ? std::distance(fs::directory_iterator(pictures), fs::directory_iterator())
                 : 0;
    };
    s.Script("tap-object FridgeButton");
    if (gate) {
      ASSERT_NE(ParentGate::instance, nullptr);
      s.Script("expect-active ParentGatePanel");
      s.h->Step(5);
      s.Shot("parent_gate");
      const int wrong = ParentGate::instance->Expected[0] % 9 + 1;
      s.Script("tap-object GateKey " + std::to_string(wrong));
      s.Script("expect-inactive ParentGatePanel");
      EXPECT_EQ(files(), 0) << "abandoned: nothing saved";
      s.Script("tap-object FridgeButton");
      for (int d : ParentGate::instance->Expected)
        s.Script("tap-object GateKey " + std::to_string(d));
      s.Script("expect-inactive ParentGatePanel");
    }
    EXPECT_EQ(files(), 1);

    engine::ClearOpenedUrls();
    s.Script("tap-object BackButton\nwait 2.5");
    s.CloseInterstitial();
    s.Script("tap-object Image 6\nwait 0.5");
    EXPECT_EQ(engine::OpenedUrls().empty(), gate) << "the ad tile's address";
    if (gate) {
      s.Script("expect-active ParentGatePanel\ntap-object CloseParentGateButton");
      EXPECT_TRUE(engine::OpenedUrls().empty()) << "closed: the address never opens";
    }
    // The options' control that reopens the ad consent waits for the gate as well.
    s.Script(
        "tap-object GalleryBackButton\nwait 2.5\ntap-object SettingsButton\nwait 1\n"
        "tap-object AdSettingsButton\nwait 1");
    if (gate) {
      s.Script(
          "expect-active ParentGatePanel\nexpect-inactive AdSettingsPanel\n"
          "tap-object CloseParentGateButton\nwait 1\nexpect-inactive AdSettingsPanel");
    } else {
      s.Script("expect-active AdSettingsPanel");
    }
    ::unsetenv("XDG_PICTURES_DIR");
  }
}

// The copy: a PNG of the canvas's size named after the picture, paint and outlines in it.
TEST(EditionExtras, FridgeCopyIsThePaintingWithItsLineArtAtFullSize) {
  Session s(nullptr);
  ASSERT_NE(s.painter, nullptr);
  const fs::path pictures = s.h->tempDir() / "Pictures";
  ::setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
  const Places p = FindPlaces(s.art());
  s.Script("tap-object BucketButton\ntap " + s.At(p.insideX, p.insideY) +
           "\ntap-object FridgeButton");
  ::unsetenv("XDG_PICTURES_DIR");
  std::vector<fs::path> found;
  for (const auto& e : fs::directory_iterator(pictures)) found.push_back(e.path());
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].filename().string().rfind("cat-", 0), 0u) << found[0];
  EXPECT_EQ(found[0].extension(), ".png");
  std::ifstream in(found[0], std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  engine::PngDecodeResult decoded = engine::DecodePng(bytes);
  ASSERT_TRUE(decoded.texture) << decoded.error;
  const PixelTexture& copy = *decoded.texture;
  EXPECT_EQ(copy.width(), s.painter->texWidth);
  EXPECT_EQ(copy.height(), s.painter->texHeight);
  const PixelTexture canvas = s.Canvas();
  Color8 c = canvas.GetPixel(p.insideX, p.insideY);
  Color8 k = copy.GetPixel(p.insideX, p.insideY);
  EXPECT_EQ(std::tie(k.r, k.g, k.b), std::tie(c.r, c.g, c.b)) << "the paint";
  EXPECT_TRUE(Dark(copy.GetPixel(p.inkX, p.inkY))) << "the outline on top";
  painter_test::WritePng(copy, "extras_fridge_copy", 1);
}

}  // namespace
