// Watching a painting again, in the whole game: with the edition's Replay a painting made with
// every tool and effect, undo and redo included, replays from the bare line art to exactly its
// pixels; a tap stops a replay and leaves the painting and its history as they were; the record
// lasts across a restart, a damaged one hides the play button and touches nothing; with Replay
// off nothing is recorded or shown. Frames are written beside the build (extras_replay_*.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/texture_store.h"
#include "tests/harness/temp_dir.h"
#include "tests/scene/extras_session.h"

using engine::PixelTexture;
using engine::Vec2;
using extras_test::Light;
using extras_test::Session;

namespace {

// One spot well inside each region of paper (every square of 33 pixels round it light), the
// largest regions first; the paper round the picture (touching the canvas's edge) comes last.
std::vector<Vec2> RegionSpots(const PixelTexture& art) {
  const int w = art.width(), h = art.height();
  std::vector<int> label(static_cast<size_t>(w) * h, -1);
  struct Region {
    int size = 0;
    bool edge = false;
    std::vector<Vec2> spots;
  };
  std::vector<Region> regions;
  for (int y0 = 0; y0 < h; ++y0)
    for (int x0 = 0; x0 < w; ++x0) {
      if (label[y0 * w + x0] >= 0 || !Light(art.GetPixel(x0, y0))) continue;
      const int id = static_cast<int>(regions.size());
      regions.push_back({});
      std::vector<std::pair<int, int>> todo{{x0, y0}};
      label[y0 * w + x0] = id;
      while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        ++regions[id].size;
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1) regions[id].edge = true;
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h || label[ny * w + nx] >= 0) continue;
          if (!Light(art.GetPixel(nx, ny))) continue;
          label[ny * w + nx] = id;
          todo.push_back({nx, ny});
        }
      }
    }
  constexpr int kMargin = 16;
  for (int y = kMargin; y < h - kMargin; y += 8)
    for (int x = kMargin; x < w - kMargin; x += 8) {
      bool clear = true;
      for (int dy = -kMargin; dy <= kMargin && clear; dy += 4)
        for (int dx = -kMargin; dx <= kMargin && clear; dx += 4)
          clear = Light(art.GetPixel(x + dx, y + dy));
      if (clear) regions[label[y * w + x]].spots.push_back({float(x), float(y)});
    }
  std::erase_if(regions, [](const Region& r) { return r.spots.empty(); });
  std::sort(regions.begin(), regions.end(), [](const Region& a, const Region& b) {
    return a.edge != b.edge ? b.edge : a.size > b.size;
  });
  std::vector<Vec2> spots;
  for (const Region& r : regions) spots.push_back(r.spots[r.spots.size() / 2]);
  return spots;
}

void Edition(GameConfig& c, bool replay) {
  c.edition.Replay = replay;
  c.edition.Eraser = true;
  c.edition.EffectFills = true;
  c.edition.Stickers = true;
  c.edition.UndoDepth = 20;
}

// A painting with every tool and effect and two stickers, undo and redo among them; the finger
// leaves the canvas once mid-stroke and comes back.
void PaintWithEverything(Session& s) {
  // The fills go into two regions of the picture, the strokes into others and round it.
  const std::vector<Vec2> inside = RegionSpots(s.art());
  ASSERT_GE(inside.size(), 5u);
  const Vec2 paper = inside.back();
  const auto stroke = [&](Vec2 p, const char* tool) {
    s.Script(std::string("tap-object ") + tool + "\ndrag " + s.At(p.x - 12, p.y - 4) + " " +
             s.At(p.x + 12, p.y + 6) + " 6\nwait 0.3");
  };
  const auto around = [&](float dx, float dy) { return Vec2{paper.x + dx, paper.y + dy}; };
  stroke(inside[2], "BrushButton");
  s.Script("tap-object 7");  // another colour, from the palette
  stroke(around(0, 0), "MarkerButton");
  stroke(around(0, 40), "PenButton");
  s.Script("tap-object BucketButton\ntap " + s.At(inside[0].x, inside[0].y) + "\nwait 0.3");
  // With the bucket as the tool, glitter fills.
  s.Script("tap-object GlitterButton\ntap " + s.At(inside[1].x, inside[1].y) + "\nwait 0.3");
  s.Script("tap-object BrushButton");
  stroke(inside[3], "AnimatedGlitterButton");
  stroke(around(0, 80), "PatternButton");
  stroke(inside[2], "EraserButton");
  // Two stickers, the second dragged before the finger lifts; undo and redo then cover them.
  s.Script("tap-object StickerButton\ntap-object Sticker 2\ntap " + s.At(inside[0].x, inside[0].y) +
           "\nwait 0.3\ntap-object Sticker 5\npress " + s.At(paper.x, paper.y) + "\nmove " +
           s.At(paper.x + 30, paper.y + 20) + "\nrelease " + s.At(paper.x + 30, paper.y + 20) +
           "\nwait 0.3");
  s.Script("tap-object UndoButton\ntap-object UndoButton\ntap-object RedoButton");
  // A stroke that leaves the canvas over the top toolbar and comes back.
  const Vec2 p = inside.size() > 4 ? inside[4] : around(40, 0);
  s.Script("tap-object BrushButton\npress " + s.At(p.x, p.y) + "\nmove " + s.At(p.x + 8, p.y) +
           "\nmove 5 5\nmove " + s.At(p.x + 16, p.y + 6) + "\nmove " + s.At(p.x + 24, p.y) +
           "\nrelease " + s.At(p.x + 24, p.y) + "\nwait 0.3");
  stroke(around(0, 120), "PenButton");
  s.Script("tap-object UndoButton\nwait 0.3");
}

// Plays frames until the replay shows its last step (false when it never does).
bool PlayToTheEnd(Session& s) {
  for (int i = 0; i < 3000 && s.painter->replaying(); ++i) {
    if (PainterAccess::ReplayAtEnd(*s.painter)) return true;
    s.h->Step();
  }
  return false;
}

}  // namespace

TEST(Replay, APaintingWithEveryToolReplaysToItsExactPixelsAndStaysAsItWas) {
  Session s([](GameConfig& c) { Edition(c, true); });
  ASSERT_NE(s.painter, nullptr);
  EXPECT_EQ(s.h->Find("ReplayButton"), nullptr) << "nothing to play on a fresh picture";
  const PixelTexture blank = s.Canvas();
  PaintWithEverything(s);
  const PixelTexture painting = s.Canvas();
  ASSERT_GT(painter_test::CountDifferences(painting, blank), 3000);
  const int undoSteps = PainterAccess::SavedElement(*s.painter);

  ASSERT_NE(s.h->Find("ReplayButton"), nullptr);
  s.Script("tap-object ReplayButton\nframes 6");
  ASSERT_TRUE(s.painter->replaying());
  const PixelTexture early = s.Canvas();
  EXPECT_GT(painter_test::CountDifferences(early, painting), 1000) << "it starts again";
  ASSERT_TRUE(PlayToTheEnd(s));
  const PixelTexture replayed = s.Canvas();
  s.Shot("replay_end");
  EXPECT_EQ(painter_test::CountDifferences(replayed, painting), 0)
      << painter_test::WritePng(replayed, "replay_replayed", 1) << " "
      << painter_test::WritePng(painting, "replay_painting", 1);

  // The replay ends by itself and the painting is back, with its history.
  s.Script("wait 1.5");
  EXPECT_FALSE(s.painter->replaying());
  EXPECT_EQ(painter_test::CountDifferences(s.Canvas(), painting), 0);
  EXPECT_EQ(PainterAccess::SavedElement(*s.painter), undoSteps);
  EXPECT_EQ(s.h->Find("ReplayCurtain"), nullptr);
}

TEST(Replay, ATapStopsItMidwayAndUndoGoesOnAsIfNoReplayHadPlayed) {
  Session s([](GameConfig& c) { Edition(c, true); });
  ASSERT_NE(s.painter, nullptr);
  PaintWithEverything(s);
  const PixelTexture painting = s.Canvas();
  const int undoSteps = PainterAccess::SavedElement(*s.painter);
  // What undo and redo show without a replay.
  s.Script("tap-object UndoButton");
  const PixelTexture undone = s.Canvas();
  s.Script("tap-object RedoButton");
  ASSERT_EQ(painter_test::CountDifferences(s.Canvas(), painting), 0);

  s.Script("tap-object ReplayButton\nframes 12");
  ASSERT_TRUE(s.painter->replaying());
  s.Shot("replay_midway");
  // A tap on the picture stops it, and paints nothing.
  const Vec2 at = RegionSpots(s.art()).back();
  s.Script("tap " + s.At(at.x, at.y) + "\nframes 2");
  EXPECT_FALSE(s.painter->replaying());
  EXPECT_EQ(painter_test::CountDifferences(s.Canvas(), painting), 0);
  EXPECT_EQ(PainterAccess::SavedElement(*s.painter), undoSteps);
  s.Script("tap-object UndoButton");
  EXPECT_EQ(painter_test::CountDifferences(s.Canvas(), undone), 0);
  s.Script("tap-object RedoButton");
  EXPECT_EQ(painter_test::CountDifferences(s.Canvas(), painting), 0);

  // Leaving while a replay plays stores the painting, not the replay's canvas.
  s.Script("tap-object ReplayButton\nframes 8");
  ASSERT_TRUE(s.painter->replaying());
  ASSERT_TRUE(s.painter->SaveCanvas());
  EXPECT_FALSE(s.painter->replaying());
  const auto stored = TextureStore::ReadTextureFromStore("image_0");
  ASSERT_TRUE(stored);
  EXPECT_EQ(painter_test::CountDifferences(*stored, painting), 0);
}

TEST(Replay, TheRecordLastsARestartAndADamagedOneHidesThePlayButtonOnly) {
  harness::TempDir data("colorbook-replay");
  const auto edit = [](GameConfig& c) { Edition(c, true); };
  PixelTexture painting;
  {
    Session s(edit, 0, {.dataDir = data.path()});
    ASSERT_NE(s.painter, nullptr);
    PaintWithEverything(s);
    painting = s.Canvas();
    s.Script("tap-object BackButton\nwait 1");
    ASSERT_TRUE(s.h->store().HasKey("image_0.replay"));
  }
  {
    Session s(edit, 0, {.dataDir = data.path()});
    ASSERT_NE(s.painter, nullptr);
    ASSERT_EQ(painter_test::CountDifferences(s.Canvas(), painting), 0);
    ASSERT_NE(s.h->Find("ReplayButton"), nullptr);
    s.Script("tap-object ReplayButton");
    ASSERT_TRUE(PlayToTheEnd(s));
    EXPECT_EQ(painter_test::CountDifferences(s.Canvas(), painting), 0);
    // One character changed in the middle of the stored record.
    std::string text = s.h->store().GetString("image_0.replay");
    text[text.size() / 2] = text[text.size() / 2] == 'A' ? 'B' : 'A';
    s.h->store().SetString("image_0.replay", text);
    s.h->store().Save();
  }
  Session s(edit, 0, {.dataDir = data.path()});
  ASSERT_NE(s.painter, nullptr);
  EXPECT_EQ(s.h->Find("ReplayButton"), nullptr);
  EXPECT_EQ(painter_test::CountDifferences(s.Canvas(), painting), 0);
  // Leaving without painting rewrites nothing.
  const std::string damaged = s.h->store().GetString("image_0.replay");
  s.Script("tap-object BackButton\nwait 1");
  EXPECT_EQ(s.h->store().GetString("image_0.replay"), damaged);
}

TEST(Replay, ARecordFoldedIntoSnapshotsStillEndsOnThePainting) {
  // A painting stored before the record was kept starts its record from the stored canvas;
  // then every press folds the record, and undo and redo reach behind its start.
  harness::TempDir data("colorbook-replay");
  PixelTexture stored;
  {
    Session s([](GameConfig& c) { Edition(c, false); }, 0, {.dataDir = data.path()});
    ASSERT_NE(s.painter, nullptr);
    const std::vector<Vec2> at = RegionSpots(s.art());
    s.Script("tap-object BucketButton\ntap " + s.At(at[0].x, at[0].y) + "\nwait 0.3");
    stored = s.Canvas();
    s.Script("tap-object BackButton\nwait 1");
  }
  Session s([](GameConfig& c) { Edition(c, true); }, 0, {.dataDir = data.path()});
  ASSERT_NE(s.painter, nullptr);
  ASSERT_EQ(painter_test::CountDifferences(s.Canvas(), stored), 0);
  EXPECT_EQ(s.h->Find("ReplayButton"), nullptr) << "no record yet";
  // Two fills fit within the bound, the third folds what came before.
  PainterAccess::SetRecordLimit(*s.painter, 40);
  const std::vector<Vec2> at = RegionSpots(s.art());
  const auto fill = [&](Vec2 p) { s.Script("tap " + s.At(p.x, p.y) + "\nwait 0.3"); };
  s.Script("tap-object BucketButton\ntap-object 3");
  fill(at[1]);
  fill(at[2]);
  fill(at[3]);
  // The second undo goes back behind the record's start, and the fill after it builds on that.
  s.Script("tap-object UndoButton\nwait 0.3\ntap-object UndoButton\nwait 0.3");
  s.Script("tap-object 9");
  fill(at[4]);
  const PixelTexture painting = s.Canvas();
  ASSERT_GT(painter_test::CountDifferences(painting, stored), 1000);
  ASSERT_NE(PainterAccess::Record(*s.painter), nullptr);
  EXPECT_FALSE(PainterAccess::Record(*s.painter)->base.empty());
  s.Script("tap-object ReplayButton");
  ASSERT_TRUE(PlayToTheEnd(s));
  EXPECT_EQ(painter_test::CountDifferences(s.Canvas(), painting), 0);
}

TEST(Replay, APaintedTilesPlayMarkOpensThePictureAndReplaysIt) {
  Session s([](GameConfig& c) { Edition(c, true); });
  ASSERT_NE(s.painter, nullptr);
  const std::vector<Vec2> at = RegionSpots(s.art());
  s.Script("tap-object BucketButton\ntap " + s.At(at[0].x, at[0].y) + "\nwait 0.3");
  s.Script("tap-object BrushButton\ndrag " + s.At(at[1].x - 10, at[1].y) + " " +
           s.At(at[1].x + 10, at[1].y) + " 5\nwait 0.3");
  const PixelTexture painting = s.Canvas();
  s.Script("tap-object BackButton\nwait 1.5");
  s.CloseInterstitial();
  ASSERT_NE(s.h->Find("ReplayMark"), nullptr) << "the painted tile's mark";
  s.Shot("replay_gallery");
  s.Script("tap-object ReplayMark");
  s.CloseInterstitial();
  for (int i = 0; i < 300 && !s.painter->replaying(); ++i) s.h->Step();
  ASSERT_TRUE(s.painter->replaying());
  ASSERT_TRUE(PlayToTheEnd(s));
  EXPECT_EQ(painter_test::CountDifferences(s.Canvas(), painting), 0);
}

TEST(Replay, SwitchedOffNothingIsRecordedOrShown) {
  Session s([](GameConfig& c) { Edition(c, false); });
  ASSERT_NE(s.painter, nullptr);
  PaintWithEverything(s);
  EXPECT_EQ(s.h->Find("ReplayButton"), nullptr);
  EXPECT_EQ(s.h->Find("painterPanel/PainterCanvas/ReplayCurtain"), nullptr);
  s.Script("tap-object BackButton\nwait 1");
  EXPECT_TRUE(s.h->store().HasKey("image_0"));
  EXPECT_FALSE(s.h->store().HasKey("image_0.replay"));
  s.CloseInterstitial();
  EXPECT_EQ(s.h->Find("ReplayMark"), nullptr);
}
