// The record of a painting. While ReplayEnabled, every press, segment, fill, undo, redo and
// clear that changes the canvas is appended to the picture's PaintRecord, which is stored with
// the painting under "<key>.replay"; painter_replay_play.cpp plays it back.
#include <algorithm>
#include <string>
#include <utility>

#include "catalogue/texture_store.h"
#include "painter/painter.h"
#include "painter/painter_replay.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/material.h"
#include "platform/store/base64.h"
#include "platform/store/png_codec.h"
#include "platform/store/settings_store.h"

using replay::PaintRecord;
using replay::Step;
using replay::StepKind;

namespace {
Step StepOf(StepKind kind, int64_t gapFrames, engine::Vec2 at = {}) {
  Step s;
  s.kind = kind;
  s.gapFrames = static_cast<uint32_t>(std::clamp<int64_t>(gapFrames, 0, 1 << 20));
  s.at = at;
  return s;
}

}  // namespace

bool Painter::replaying() const {
  return replay_ && replay_->playing;
}

bool Painter::canReplay() const {
  return ReplayEnabled && replay_ && replay_->recording && !replay_->record.steps.empty();
}

engine::Vec2 Painter::RecordedPoint(engine::Vec2 p) const {
  // The record keeps 1/8 pixel: painting at exactly those positions lets a replay match.
  return ReplayEnabled && replay_ && replay_->recording ? PaintRecord::Snap(p) : p;
}

namespace {
replay::RecordSettings SettingsOf(int w, int h, int depth, bool redo, bool undoableClear,
                                  int closeGaps, bool touchHelp, float hardness, float tolerance) {
  return {w, h, depth, redo, undoableClear, closeGaps, touchHelp, hardness, tolerance};
}
}  // namespace

void Painter::LoadRecord(bool canvasFromStore) {
  if (!ReplayEnabled) return;
  if (!replay_) replay_ = std::make_unique<PainterReplay>();
  PainterReplay& r = *replay_;
  StopReplay();
  r.recording = TextureStore::Keeps(picture_.id) && texWidth > 0 && texHeight > 0;
  r.record = {};
  r.record.settings = SettingsOf(texWidth, texHeight, MaxElement, RedoEnabled, UndoableClear,
                                 CloseGaps, TouchHelp, Hardness, tolerance);
  r.startFromCanvas = canvasFromStore;
  r.lastFrame = -1;
  r.paintKnown = r.pointKnown = false;
  r.pressAt = SIZE_MAX;
  r.undoSteps = r.redoSteps = 0;
  if (r.recording && canvasFromStore) {
    // The record kept with the painting leads from the line art to it; one that is damaged,
    // missing or made under other settings is left alone: the next step starts a new record
    // from the canvas as it is, and the next save replaces it.
    const std::string key = TextureStore::ReplayKeyFor(TextureStore::KeyFor(picture_.id));
    const std::string text = engine::SettingsStore::Current().GetString(key, "");
    std::string error;
    std::optional<PaintRecord> stored;
    if (text.size() > PaintRecord::kMaxStoredBytes / 3 * 4) {
      error = "too large";
    } else if (!text.empty()) {
      if (auto bytes = engine::Base64Decode(text))
        stored = PaintRecord::Decode(*bytes, error);
      else
        error = "not Base64";
    }
    if (stored && stored->settings != r.record.settings) {
      error = "made under other settings";
      stored.reset();
    }
    if (stored) {
      r.record = std::move(*stored);
      r.startFromCanvas = false;
      replay::HistoryModel model(r.record.settings);
      for (const Step& s : r.record.steps) model.Apply(s);
      r.undoSteps = model.undoSteps();
      r.redoSteps = model.redoSteps();
    } else if (!text.empty()) {
      engine::Log("Replay: the record of " + TextureStore::KeyFor(picture_.id) +
                  " is not played (" + error + ")");
    }
  }
  r.announced = canReplay();
  onReplayReady.Invoke(r.announced);
  if (std::exchange(r.playWhenLoaded, false)) PlayReplay();
}

void Painter::PlayWhenOpened() {
  if (!ReplayEnabled) return;
  if (!replay_) replay_ = std::make_unique<PainterReplay>();
  replay_->playWhenLoaded = true;
}

bool Painter::HasRecordToPlay(int id) {
  if (!TextureStore::Keeps(id)) return false;
  const std::string text = engine::SettingsStore::Current().GetString(
      TextureStore::ReplayKeyFor(TextureStore::KeyFor(id)), "");
  if (text.empty() || text.size() > PaintRecord::kMaxStoredBytes / 3 * 4) return false;
  const auto bytes = engine::Base64Decode(text);
  std::string error;
  const std::optional<PaintRecord> record =
      bytes ? PaintRecord::Decode(*bytes, error) : std::nullopt;
  return record && !record->steps.empty();
}

namespace {
// The canvas as PNG bytes, for a record to start from; empty when it cannot be read.
std::vector<uint8_t> CanvasPng(engine::RenderTarget* canvas) {
  if (!canvas || canvas->width() <= 0 || canvas->height() <= 0) return {};
  engine::PixelTexture pixels(canvas->width(), canvas->height());
  engine::RenderTarget* was = engine::RenderTarget::active();
  engine::RenderTarget::SetActive(canvas);
  const bool read =
      engine::Graphics::ReadPixels({0, 0, canvas->width(), canvas->height()}, pixels, 0, 0);
  engine::RenderTarget::SetActive(was);
  return read ? engine::EncodePng(pixels) : std::vector<uint8_t>();
}
}  // namespace

namespace {
// Starts the record again from the canvas as it is now; false (the record is dropped, and the
// painting keeps no record) when the canvas cannot be read.
bool FoldInto(PainterReplay& r, engine::RenderTarget* canvas) {
  std::vector<uint8_t> png = CanvasPng(canvas);
  r.paintKnown = r.pointKnown = false;
  r.pressAt = SIZE_MAX;
  r.undoSteps = r.redoSteps = 0;
  r.startFromCanvas = false;
  if (png.empty()) {
    engine::Log("Replay: the canvas could not be read; the painting keeps no record");
    r.recording = false;
    r.record.Fold({});
    return false;
  }
  r.record.Fold(std::move(png));
  return true;
}
}  // namespace

void Painter::RecordPress(engine::Vec2 at, bool fill) {
  if (!replay_ || !replay_->recording || replaying()) return;
  PainterReplay& r = *replay_;
  // The press has not painted yet: a record that must start from the canvas, or has grown past
  // its bound, starts here.
  if (r.startFromCanvas || r.record.stepBytes() >= r.stepLimit) {
    if (!FoldInto(r, FinalRendererTexture)) return;
  }
  RecordSegment(at, at);  // the paint, when it changed
  const int64_t frame = scene().frameCount();
  Step s = StepOf(StepKind::Press, r.lastFrame < 0 ? 0 : frame - r.lastFrame);
  s.at = at;
  s.fill = fill;
  s.help = TouchHelp ? HelpRadius() : 0;
  r.lastFrame = frame;
  r.pressAt = r.record.steps.size();
  r.record.Append(s);
  r.point = at;
  r.pointKnown = true;
  r.redoSteps = 0;
  r.undoSteps = std::min<size_t>(r.undoSteps + 1, static_cast<size_t>(std::max(MaxElement, 0)));
  if (!r.announced) {
    r.announced = true;
    onReplayReady.Invoke(true);
  }
}

void Painter::RecordSticker(int sticker, engine::Vec2 at, float sizePx) {
  if (!replay_ || !replay_->recording || replaying()) return;
  PainterReplay& r = *replay_;
  if (r.startFromCanvas || r.record.stepBytes() >= r.stepLimit) {
    if (!FoldInto(r, FinalRendererTexture)) return;
  }
  const int64_t frame = scene().frameCount();
  Step s = StepOf(StepKind::Sticker, r.lastFrame < 0 ? 0 : frame - r.lastFrame, at);
  s.sticker = sticker;
  s.size = sizePx;
  r.lastFrame = frame;
  r.record.Append(s);
  r.pressAt = SIZE_MAX;  // laid whole: no pinch takes it back
  r.pointKnown = false;  // the next stroke's first point is recorded, not assumed
  r.redoSteps = 0;
  r.undoSteps = std::min<size_t>(r.undoSteps + 1, static_cast<size_t>(std::max(MaxElement, 0)));
  if (!r.announced) {
    r.announced = true;
    onReplayReady.Invoke(true);
  }
}

void Painter::RecordSegment(engine::Vec2 from, engine::Vec2 to) {
  if (!replay_ || !replay_->recording || replaying()) return;
  PainterReplay& r = *replay_;
  replay::PaintState paint{.mode = static_cast<int32_t>(mode),
                           .drawMode = static_cast<int32_t>(DrawMode),
                           .colour = PaintColor,
                           .brushSize = BrushSize};
  if (Mat) {
    paint.brushLook = Mat->GetFloat("_isBrush") > 0.5f;
    paint.tiled = Mat->GetFloat("_UsePattern") > 0.5f;
    const engine::TextureRef tile = Mat->GetTexture("_PatternTex");
    const auto found = std::find(ReplayTiles.begin(), ReplayTiles.end(), tile);
    if (paint.tiled && found != ReplayTiles.end())
      paint.tile = static_cast<int>(found - ReplayTiles.begin());
  }
  const int64_t frame = scene().frameCount();
  const auto gap = [&] {
    const int64_t g = r.lastFrame < 0 ? 0 : frame - r.lastFrame;
    r.lastFrame = frame;
    return g;
  };
  if (!r.paintKnown || !(paint == r.paint)) {
    Step s = StepOf(StepKind::Paint, gap());
    s.paint = paint;
    r.record.Append(s);
    r.paint = paint;
    r.paintKnown = true;
  }
  if (from == to) return;  // a press's paint only
  if (!r.pointKnown || !(from == r.point)) r.record.Append(StepOf(StepKind::Move, gap(), from));
  r.record.Append(StepOf(StepKind::Line, gap(), to));
  r.point = to;
  r.pointKnown = true;
}

bool Painter::RecordBefore(int kind) {
  // Whether a replay's own history can follow this undo or redo: after the record started from
  // a canvas, the painting's history may reach further back than the record does.
  if (!replay_ || !replay_->recording || replaying()) return false;
  const PainterReplay& r = *replay_;
  switch (static_cast<StepKind>(kind)) {
    case StepKind::Undo:
      return r.undoSteps > 0;
    case StepKind::Redo:
      return r.redoSteps > 0;
    default:
      return true;
  }
}

void Painter::RecordAfter(int kind, bool replayFollows) {
  if (!replay_ || !replay_->recording || replaying()) return;
  PainterReplay& r = *replay_;
  if (r.startFromCanvas) {
    // Nothing recorded yet on a canvas from the store: the record starts after this step.
    FoldInto(r, FinalRendererTexture);
    return;
  }
  if (!replayFollows) {
    FoldInto(r, FinalRendererTexture);
    return;
  }
  const int64_t frame = scene().frameCount();
  const StepKind k = static_cast<StepKind>(kind);
  r.record.Append(StepOf(k, r.lastFrame < 0 ? 0 : frame - r.lastFrame));
  r.lastFrame = frame;
  r.pressAt = SIZE_MAX;
  replay::HistoryModel model(r.record.settings, r.undoSteps, r.redoSteps);
  model.Apply(r.record.steps.back());
  r.undoSteps = model.undoSteps();
  r.redoSteps = model.redoSteps();
  if (!r.announced) {
    r.announced = true;
    onReplayReady.Invoke(true);
  }
}

void Painter::ForgetPress() {
  if (!replay_ || !replay_->recording || replay_->pressAt == SIZE_MAX) return;
  PainterReplay& r = *replay_;
  // The pinch puts the history back as the press found it.
  r.record.Truncate(r.pressAt);
  r.pressAt = SIZE_MAX;
  r.paintKnown = r.pointKnown = false;
  replay::HistoryModel model(r.record.settings);
  for (const Step& s : r.record.steps) model.Apply(s);
  r.undoSteps = model.undoSteps();
  r.redoSteps = model.redoSteps();
}

std::function<void()> Painter::StageRecord(const std::string& key) {
  if (!ReplayEnabled || !replay_ || !replay_->recording || replay_->startFromCanvas) return {};
  engine::SettingsStore& store = engine::SettingsStore::Current();
  const std::string recordKey = TextureStore::ReplayKeyFor(key);
  const bool had = store.HasKey(recordKey);
  std::string before = had ? store.GetString(recordKey, "") : std::string();
  store.SetString(recordKey, engine::Base64Encode(replay_->record.Encode()));
  return [recordKey, had, before = std::move(before)] {
    engine::SettingsStore& s = engine::SettingsStore::Current();
    if (had)
      s.SetString(recordKey, before);
    else
      s.DeleteKey(recordKey);
  };
}
