// Taking mistakes back, in the whole game with the edition's options on and off: with
// UndoableClear, Clear needs a finger held on it for a second and undo brings the picture
// back; without it Clear is immediate and final. UndoDepth sets how many presses undo walks
// back (the book's own four, twenty in the family edition). Frames are written beside the
// build (extras_clear_*.png) for a person to look at.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/rect_transform.h"
#include "tests/scene/extras_session.h"

using engine::PixelTexture;
using engine::Vec2;
using extras_test::Light;
using extras_test::Session;

namespace {

int Changed(const PixelTexture& a, const PixelTexture& b) {
  return painter_test::CountDifferences(a, b);
}

// Canvas pixels well inside regions of paper: every square of 2 * margin + 1 around them is
// light, and they lie `step` apart.
std::vector<Vec2> PaperSpots(const PixelTexture& art, int count, int step = 48, int margin = 16) {
  std::vector<Vec2> spots;
  for (int y = margin + 8; y < art.height() - margin - 8 && int(spots.size()) < count; y += step)
    for (int x = margin + 8; x < art.width() - margin - 8 && int(spots.size()) < count; x += step) {
      bool clear = true;
      for (int dy = -margin; dy <= margin && clear; dy += 4)
        for (int dx = -margin; dx <= margin && clear; dx += 4)
          clear = Light(art.GetPixel(x + dx, y + dy));
      if (clear) spots.push_back({float(x), float(y)});
    }
  return spots;
}

// A short brush stroke at a canvas spot: one press, one undo step.
void Stroke(Session& s, Vec2 at) {
  s.Script("drag " + s.At(at.x - 6, at.y) + " " + s.At(at.x + 6, at.y + 4) + " 4");
}

// The window pixel over the centre of an interface object.
Vec2 CentreOf(Session& s, std::string_view name) {
  const auto c = s.h->Find(name)->GetComponent<engine::RectTransform>()->GetWorldCorners();
  return s.h->ToWindow({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
}

uint64_t Fingerprint(const PixelTexture& t) {
  const auto bytes = t.bytes();
  return std::hash<std::string_view>{}(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

TEST(UndoableClear, AHeldClearIsUndoneToThePictureAndATapClearsNothing) {
  for (bool undoable : {true, false}) {
    SCOPED_TRACE(undoable ? "UndoableClear on" : "UndoableClear off");
    Session s([&](GameConfig& c) { c.edition.UndoableClear = undoable; });
    ASSERT_NE(s.painter, nullptr);
    const std::vector<Vec2> spots = PaperSpots(s.art(), 2);
    ASSERT_EQ(spots.size(), 2u);
    const PixelTexture blank = s.Canvas();
    s.Script("tap-object BucketButton\ntap " + s.At(spots[0].x, spots[0].y) +
             "\ntap-object BrushButton");
    Stroke(s, spots[1]);
    s.Script("wait 0.3");  // the top toolbar slides back
    const PixelTexture painted = s.Canvas();
    ASSERT_GT(Changed(painted, blank), 1000);

    if (!undoable) {
      EXPECT_EQ(s.h->Find("ClearHoldRing"), nullptr);
      s.Script("tap-object ClearButton");
      EXPECT_EQ(Changed(s.Canvas(), blank), 0) << "a tap clears at once";
      s.Script("tap-object UndoButton");
      EXPECT_EQ(Changed(s.Canvas(), blank), 0) << "and for good";
      continue;
    }
    // A tap, and a hold of half a second, clear nothing; the ring shows the hold meanwhile.
    s.Script("tap-object ClearButton\nwait 0.5");
    EXPECT_EQ(Changed(s.Canvas(), painted), 0);
    const Vec2 clear = CentreOf(s, "ClearButton");
    s.h->Press(clear.x, clear.y);
    s.h->Step(30);
    s.Script("expect-active ClearHoldRing");
    s.Shot("clear_held_half");
    s.h->Release(clear.x, clear.y);
    EXPECT_EQ(Changed(s.Canvas(), painted), 0);
    s.Script("expect-inactive ClearHoldRing\nwait 0.5");

    // Held for a second: the page is bare before the finger lifts.
    s.h->Press(clear.x, clear.y);
    s.h->Step(65);
    EXPECT_EQ(Changed(s.Canvas(), blank), 0);
    s.Shot("clear_held_full");
    s.h->Release(clear.x, clear.y);
    EXPECT_EQ(Changed(s.Canvas(), blank), 0);

    // Undo brings the picture back exactly, redo clears again, undo once more.
    s.Script("tap-object UndoButton");
    EXPECT_EQ(Changed(s.Canvas(), painted), 0);
    s.Script("tap-object RedoButton");
    EXPECT_EQ(Changed(s.Canvas(), blank), 0);
    s.Script("tap-object UndoButton");
    EXPECT_EQ(Changed(s.Canvas(), painted), 0);
    // Behind the clear, the two presses.
    s.Script("tap-object UndoButton\ntap-object UndoButton");
    EXPECT_EQ(Changed(s.Canvas(), blank), 0);
  }
}

// depth + 1 presses, each a stroke somewhere new; depth undos walk back all but the first,
// each to the canvas exactly as it was, and one more changes nothing.
TEST(UndoDepth, UndoWalksBackAsManyPressesAsTheEditionHolds) {
  for (int depth : {20, 4}) {
    SCOPED_TRACE("UndoDepth " + std::to_string(depth));
    Session s([&](GameConfig& c) {
      if (depth != 4) c.edition.UndoDepth = depth;  // 4: the built-in edition as it stands
    });
    ASSERT_NE(s.painter, nullptr);
    const std::vector<Vec2> spots = PaperSpots(s.art(), depth + 1);
    ASSERT_EQ(int(spots.size()), depth + 1);
    std::vector<uint64_t> states{Fingerprint(s.Canvas())};
    for (const Vec2& at : spots) {
      Stroke(s, at);
      states.push_back(Fingerprint(s.Canvas()));
      ASSERT_NE(states.back(), states[states.size() - 2]) << "a stroke painted nothing";
    }
    s.Script("wait 0.3");
    for (int undo = 1; undo <= depth; ++undo) {
      s.Script("tap-object UndoButton");
      ASSERT_EQ(Fingerprint(s.Canvas()), states[depth + 1 - undo]) << "undo " << undo;
    }
    s.Script("tap-object UndoButton");
    EXPECT_EQ(Fingerprint(s.Canvas()), states[1]) << "the canvas before the first is gone";
  }
}

}  // namespace
