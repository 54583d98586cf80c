// PaintRecord: every step that changed a painting, in order, with what the painter needs to
// repeat it exactly, so that a replay through the same stroke and fill code ends on the same
// pixels. It is kept with the painting (under "<key>.replay") as a compact binary value.
//
// A step is one of a small set of kinds (StepKind); each kind has one Write and one Read case in
// replay_record.cpp. A new kind (a sticker placed on the painting, say) gets a new enum value,
// its fields in Step, and a case in each of the two; older values keep their meaning.
//
// Limits: points are kept in 1/8 canvas pixel (the recording painter paints at those positions,
// so nothing is lost), times in frames, each gap capped at kMaxGapFrames (a replay has no pauses
// longer than that). The steps stay within kMaxStepBytes: beyond it the painter folds them into
// a snapshot (base, a PNG of the canvas they led to) and the record starts again from it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/vec.h"

namespace replay {

enum class StepKind : uint8_t {
  Paint = 1,  // the tool, colour and effect from here on
  Press = 2,  // a press on the canvas: its lock, undo step and (fill) the bucket's fill
  Line = 3,   // a segment of the stroke, from the previous point to this one
  Move = 4,   // the stroke comes back onto the canvas here (no paint; the marker caps again)
  Undo = 5,
  Redo = 6,
  Clear = 7,
  Sticker = 8,  // a sticker laid on the painting: its own undo step, as a press is
};

// The paint a step paints with: what the tool buttons and the palette set on the painter.
struct PaintState {
  int32_t mode = 0;      // ::Mode
  int32_t drawMode = 0;  // ::DrawMode
  engine::ColorF colour{1, 0, 0, 1};
  float brushSize = 0;
  bool brushLook = false;  // the brush's soft edge (the brush material's "_isBrush")
  bool tiled = false;      // glitter or a pattern: the brush repeats a tile
  int tile = -1;           // which tile (Painter::ReplayTiles), -1 for none
  bool operator==(const PaintState&) const = default;
};

struct Step {
  StepKind kind = StepKind::Line;
  uint32_t gapFrames = 0;  // frames since the step before (at most kMaxGapFrames)
  PaintState paint;        // Paint
  engine::Vec2 at;         // Press, Line, Move: canvas pixels, multiples of 1/8
  bool fill = false;       // Press: the bucket fills from `at`
  int help = 0;            // Press: how far (canvas pixels) help for small fingers reached
  int sticker = 0;         // Sticker: which one (Painter::Stickers), centred on `at`
  float size = 0;          // Sticker: its side in canvas pixels
};

// What the record was made under: a replay under other settings could go another way.
struct RecordSettings {
  int width = 0, height = 0;  // the canvas
  int undoDepth = 0;
  bool redo = false;
  bool undoableClear = false;
  int closeGaps = 0;
  bool touchHelp = false;
  float hardness = 0;
  float tolerance = 0;
  bool operator==(const RecordSettings&) const = default;
};

struct PaintRecord {
  static constexpr uint8_t kVersion = 1;
  static constexpr uint32_t kMaxGapFrames = 30;
  // The encoded steps stay below this (a busy painting of 200 presses takes about a third).
  static constexpr size_t kMaxStepBytes = 64 * 1024;
  // A stored value larger than this is refused unread: the base plus the steps.
  static constexpr size_t kMaxStoredBytes = 48u << 20;

  RecordSettings settings;
  // The canvas the steps start from, as PNG bytes; empty: the bare line art.
  std::vector<uint8_t> base;
  std::vector<Step> steps;

  // The position a recording painter paints at: x rounded to 1/8 pixel.
  static float Snap(float x);
  static engine::Vec2 Snap(engine::Vec2 p) { return {Snap(p.x), Snap(p.y)}; }

  // Bytes the steps take encoded (kept up to date by Append, not recomputed).
  size_t stepBytes() const { return stepBytes_; }
  // Adds a step, its gap capped.
  void Append(Step step);
  // Drops the steps from index `from` on (a stroke taken back before it counted).
  void Truncate(size_t from);
  // Forgets every step: the record now starts from `canvas` (PNG bytes, empty: line art).
  void Fold(std::vector<uint8_t> canvas);

  std::vector<uint8_t> Encode() const;
  // The record in bytes, or none (and why) when they are not one of ours, of a later version,
  // damaged (checksum) or cut short.
  static std::optional<PaintRecord> Decode(std::span<const uint8_t> bytes, std::string& error);

private:
  size_t stepBytes_ = 0;
};

// Bytes with the checksum Decode expects appended: for tools that build or change a record by
// hand (the fuzzer reaches past the checksum with it).
std::vector<uint8_t> Sealed(std::vector<uint8_t> body);

// How many undo and redo steps a replay's own history holds after each step, by the painter's
// rules (Painter::PushHistory, KeepForRedo): at most undoDepth each, the oldest going first.
class HistoryModel {
public:
  explicit HistoryModel(const RecordSettings& settings, size_t undo = 0, size_t redo = 0)
      : depth_(static_cast<size_t>(std::max(settings.undoDepth, 0))),
        redoEnabled_(settings.redo),
        undoableClear_(settings.undoableClear),
        undo_(undo),
        redo_(redo) {}
  void Apply(const Step& step);
  size_t undoSteps() const { return undo_; }
  size_t redoSteps() const { return redo_; }

private:
  size_t depth_;
  bool redoEnabled_, undoableClear_;
  size_t undo_, redo_;
};

// Which history steps a replay of `steps` will restore: for each step, whether the undo
// snapshot it pushes (Press, Redo, an undoable Clear) or the redo copy an Undo keeps is ever
// put back on the canvas. A replay takes only those (each costs a read-back of the canvas).
// Follows the painter's history rules: at most undoDepth snapshots, the oldest going first.
std::vector<bool> RestoredSnapshots(std::span<const Step> steps, const RecordSettings& settings);

}  // namespace replay
