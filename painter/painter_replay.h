// The painter's replay state (painter_replay.cpp): the record of the picture on the canvas as
// it grows, and while a replay plays, the painter as the replay found it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "painter/canvas_snapshot.h"
#include "painter/paint_modes.h"
#include "painter/replay_record.h"
#include "platform/core/color.h"
#include "platform/gfx/gpu_texture.h"
#include "platform/gfx/render_target.h"

struct PainterReplay {
  // --- recording ---
  bool recording = false;  // a picture is on the canvas and its steps are kept
  replay::PaintRecord record;
  // The canvas came from a stored painting the record does not lead to (none was kept, or it
  // could not be used): the first step takes the canvas as the record's start.
  bool startFromCanvas = false;
  int64_t lastFrame = -1;  // the frame of the step before
  bool paintKnown = false;
  replay::PaintState paint;  // the paint the record's last Paint step set
  bool pointKnown = false;
  engine::Vec2 point;                   // where the record's stroke is
  size_t pressAt = SIZE_MAX;            // the newest press's step, for a pinch that takes it back
  bool playWhenLoaded = false;          // the next picture put on the canvas replays at once
  bool announced = false;               // what onReplayReady said last
  size_t undoSteps = 0, redoSteps = 0;  // what a replay's own history would hold now
  // Steps beyond this many bytes are folded into a snapshot at the next press.
  size_t stepLimit = replay::PaintRecord::kMaxStepBytes;

  // --- playing ---
  struct Kept {
    engine::RenderTarget* canvas = nullptr;
    engine::TextureRef shown;
    std::vector<std::unique_ptr<CanvasSnapshot>> history, redo, redoBeforePress;
    std::unique_ptr<CanvasSnapshot> droppedAtPress;
    int savedElement = 0;
    bool paintedSinceSave = false, glitterOnCanvas = false, strokeOnCanvas = false;
    bool strokePainted = false, strokeStart = true;
    engine::Vec2 previousFrom, pixelUV, pixelUVOld;
    engine::ColorF colour;
    ::Mode mode = ::Mode::Brush;
    ::DrawMode drawMode = ::DrawMode::Default;
    float brushSize = 0;
    bool animationGlitter = false;
    float isBrush = 0, usePattern = 0;
    engine::TextureRef patternTex;
  };
  struct Playback {
    Kept kept;
    replay::PaintRecord record;  // what is played (the record as it was when it began)
    std::vector<bool> restored;  // per step: its history snapshot is put back later
    size_t next = 0;             // the next step to play
    double clock = 0;            // recorded frames played
    double due = 0;              // the recorded frame the next step is due at
    int holdFrames = 0;          // frames the finished picture has stood
  };
  std::unique_ptr<Playback> playing;
  std::unique_ptr<engine::RenderTarget> canvas;  // the replay's own canvas, kept for the next
};
