// The paint record's stored form and its model of the history: every kind of step comes back
// as written, anything damaged, cut short or foreign is refused without a crash, a busy
// painting stays within its bound, and the replay's history follows the painter's rules.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "painter/replay_record.h"

using replay::HistoryModel;
using replay::PaintRecord;
using replay::RecordSettings;
using replay::Step;
using replay::StepKind;

namespace {

// Fields that Make doesn't take (paint, sticker, size, fill, help) keep the defaults of Step, so a
// caller sets them before appending the step.
Step Make(StepKind kind, float x = 0, float y = 0, uint32_t gap = 1) {
  Step s;
  s.kind = kind;
  s.at = {x, y};
  s.gapFrames = gap;
  return s;
}

// The coordinates are all multiples of 1/8, which a float holds exactly. The round-trip test
// compares points with EXPECT_EQ, so a new point that the stored form has to round would fail
// there.
PaintRecord Sample() {
  PaintRecord r;
  r.settings = {1080, 1512, 20, true, true, 4, true, 10, 200};
  r.base = {0x89, 'P', 'N', 'G', 0, 1, 2, 3};
  Step paint = Make(StepKind::Paint, 0, 0, 0);
  paint.paint = {2, 3, {0.25f, 0.5f, 0.75f, 1}, 15, true, true, 12};
  r.Append(paint);
  Step press = Make(StepKind::Press, 500.125f, 700.5f, 400);  // a long pause, capped
  press.fill = true;
  press.help = 9;
  r.Append(press);
  r.Append(Make(StepKind::Line, 503.875f, 690));
  r.Append(Make(StepKind::Move, 0, 1511.875f, 3));  // far, up the canvas
  r.Append(Make(StepKind::Line, 1079.5f, 0.125f));  // far, the other way
  Step sticker = Make(StepKind::Sticker, 300.25f, 20.5f, 2);
  sticker.sticker = 13;
  sticker.size = 191.37f;
  r.Append(sticker);
  r.Append(Make(StepKind::Line, 310, 30));  // counted from the sticker's point
  for (StepKind k : {StepKind::Undo, StepKind::Redo, StepKind::Clear}) r.Append(Make(k));
  return r;
}

}  // namespace

TEST(PaintRecord, EveryKindOfStepComesBackAsWritten) {
  const PaintRecord written = Sample();
  std::string error;
  // The encoded bytes are a temporary that dies at the end of this statement, so the record read
  // back must own its data.
  const std::optional<PaintRecord> read = PaintRecord::Decode(written.Encode(), error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->settings, written.settings);
  EXPECT_EQ(read->base, written.base);
  // An ASSERT, since the loop below indexes both lists by the same i.
  ASSERT_EQ(read->steps.size(), written.steps.size());
  for (size_t i = 0; i < written.steps.size(); ++i) {
    SCOPED_TRACE(i);
    const Step &a = read->steps[i], &b = written.steps[i];
    EXPECT_EQ(a.kind, b.kind);
    // The press was made with a gap of 400. Taking the minimum on the expected side gives the
    // right value whether or not the written record still holds the uncapped gap.
    EXPECT_EQ(a.gapFrames, std::min(b.gapFrames, PaintRecord::kMaxGapFrames));
    if (b.kind == StepKind::Paint) {
      EXPECT_EQ(a.paint, b.paint);
    }
    if (b.kind == StepKind::Press || b.kind == StepKind::Line || b.kind == StepKind::Move ||
        b.kind == StepKind::Sticker) {
      EXPECT_EQ(a.at, b.at);
    }
    // Compared for every kind: a step that doesn't use these fields must come back with their
    // defaults.
    EXPECT_EQ(a.sticker, b.sticker);
    EXPECT_EQ(a.size, b.size);
    EXPECT_EQ(a.fill, b.fill);
    EXPECT_EQ(a.help, b.help);
  }
  EXPECT_EQ(read->stepBytes(), written.stepBytes());
}

TEST(PaintRecord, AnythingDamagedCutShortOrForeignIsRefused) {
  const std::vector<uint8_t> good = Sample().Encode();
  std::string error;
  // Every byte changed, and every length short of the whole.
  for (size_t i = 0; i < good.size(); ++i) {
    std::vector<uint8_t> bad = good;
    // XOR with a non-zero mask changes the byte whatever it holds, for example 'P' 0x50 becomes
    // 0x71. The same i serves below as a length, from 0 (empty input) to one byte short of the
    // whole.
    bad[i] ^= 0x21;
    EXPECT_FALSE(PaintRecord::Decode(bad, error)) << "byte " << i;
    EXPECT_FALSE(PaintRecord::Decode(std::span(good).first(i), error)) << "length " << i;
  }
  std::vector<uint8_t> later = good;
  // No other byte is adjusted to match, yet the error must still name the version.
  later[4] = PaintRecord::kVersion + 1;
  EXPECT_FALSE(PaintRecord::Decode(later, error));
  EXPECT_NE(error.find("version"), std::string::npos) << error;
  const std::string png = "\x89PNG\r\n\x1a\n and more bytes of a picture";
  EXPECT_FALSE(PaintRecord::Decode(
      std::span(reinterpret_cast<const uint8_t*>(png.data()), png.size()), error));
  // The error string is reused, so the version message left by the previous call has to be
  // replaced.
  EXPECT_EQ(error, "not a paint record");
}

TEST(PaintRecord, ABusyPaintingOf200PressesStaysWithinItsBound) {
  // 200 strokes of a second each (60 segments, a few pixels a frame, wandering), a new paint
  // every few presses, and a fill, an undo or a redo now and then.
  PaintRecord r;
  float x = 300, y = 400;
  // Every tenth press is a fill without segments, so 180 strokes give 10800 lines. With 200
  // presses, 67 paints, 12 undos and 6 redos that makes 11085 steps.
  for (int press = 0; press < 200; ++press) {
    if (press % 3 == 0) {
      Step paint = Make(StepKind::Paint);
      paint.paint.colour = {press / 200.f, 0.5f, 0.2f, 1};
      paint.paint.brushSize = 15;
      r.Append(paint);
    }
    // Spreads the starting points over x 100 to 900 and y 100 to 1400: press 7 gives 959 mod 800 =
    // 159, so x is 259.
    x = PaintRecord::Snap(100 + std::fmod(press * 137.f, 800));
    y = PaintRecord::Snap(100 + std::fmod(press * 211.f, 1300));
    Step p = Make(StepKind::Press, x, y, 25);
    p.fill = press % 10 == 0;
    r.Append(p);
    for (int i = 0; i < 60 && !p.fill; ++i) {
      // The snapped value is carried on, so each segment starts from the very point that was
      // appended before it.
      x = PaintRecord::Snap(x + 3.3f * std::sin(i * 0.3f + press));
      y = PaintRecord::Snap(y + 2.7f * std::cos(i * 0.2f));
      r.Append(Make(StepKind::Line, x, y));
    }
    if (press % 17 == 0) r.Append(Make(StepKind::Undo));
    // Multiples of 34 are also multiples of 17, so each redo comes straight after an undo.
    if (press % 34 == 0) r.Append(Make(StepKind::Redo));
  }
  const size_t bytes = r.Encode().size();
  // The whole encoding is held to the bound meant for the steps, which is the stricter check.
  EXPECT_LE(bytes, PaintRecord::kMaxStepBytes);
  EXPECT_LE(r.stepBytes(), bytes);
  RecordProperty("paint_record_bytes_200_presses", std::to_string(bytes));
}

TEST(PaintRecord, TruncateAndFoldKeepTheSizeTrue) {
  PaintRecord r = Sample();
  // Built by appending alone, without settings or base, so equal sizes show that Truncate takes
  // off exactly what the dropped steps had added.
  PaintRecord prefix;
  for (size_t i = 0; i < 3; ++i) prefix.Append(r.steps[i]);
  r.Truncate(3);
  EXPECT_EQ(r.steps.size(), 3u);
  EXPECT_EQ(r.stepBytes(), prefix.stepBytes());
  r.Fold({1, 2, 3});
  EXPECT_TRUE(r.steps.empty());
  EXPECT_EQ(r.stepBytes(), 0u);
  EXPECT_EQ(r.base, (std::vector<uint8_t>{1, 2, 3}));
}

TEST(PaintRecord, TheReplaysHistoryFollowsThePaintersRules) {
  using K = StepKind;
  struct Case {
    const char* what;
    int depth;
    bool redo, undoableClear;
    std::vector<K> steps;
    // One flag per step, true when the canvas saved at that step is put back later. In press,
    // press, undo the flag is on the second press, whose saved canvas the undo restores, and not
    // on the undo itself.
    std::vector<bool> restored;
    size_t undo, redoLeft;  // what the history holds at the end
  };
  const std::vector<Case> cases = {
      {"undo takes back the newest press",
       4,
       true,
       false,
       {K::Press, K::Press, K::Undo},
       {false, true, false},
       1,
       1},
      {"redo puts the undone canvas back, and can be undone",
       4,
       true,
       false,
       {K::Press, K::Press, K::Undo, K::Redo, K::Undo},
       {false, true, true, true, false},
       1,
       1},
      {"a press forgets what could be redone",
       4,
       true,
       false,
       {K::Press, K::Undo, K::Press, K::Redo},
       {true, false, false, false},
       1,
       0},
      {"the oldest step goes when the history is full",
       1,
       true,
       false,
       {K::Press, K::Press, K::Undo, K::Undo},
       {false, true, false, false},
       0,
       1},
      {"without redo an undo keeps nothing",
       4,
       false,
       false,
       {K::Press, K::Undo, K::Redo},
       {true, false, false},
       0,
       0},
      {"clear forgets the history",
       4,
       true,
       false,
       {K::Press, K::Clear, K::Undo},
       {false, false, false},
       0,
       0},
      {"an undoable clear is one more step",
       4,
       true,
       true,
       {K::Press, K::Clear, K::Undo},
       {false, true, false},
       1,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordSettings settings;
    settings.undoDepth = c.depth;
    settings.redo = c.redo;
    settings.undoableClear = c.undoableClear;
    std::vector<Step> steps;
    HistoryModel model(settings);
    for (K k : c.steps) {
      steps.push_back(Make(k));
      model.Apply(steps.back());
    }
    // A flag depends on steps that come later, so this takes the whole list, while the model above
    // is fed step by step. Both must agree with the same case.
    EXPECT_EQ(replay::RestoredSnapshots(steps, settings), c.restored);
    EXPECT_EQ(model.undoSteps(), c.undo);
    EXPECT_EQ(model.redoSteps(), c.redoLeft);
  }
}
