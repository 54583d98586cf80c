// CanvasSnapshot: one picture of a canvas target kept for undo. The canvas is read in bands of
// rows and each band is kept compressed (platform/store's BlockCompressor) (flat colour paintings
// shrink many times over), so neither taking nor restoring a snapshot needs a buffer of the whole
// canvas: the rows of one band pass through small Buffers reused from snapshot to snapshot.
//
// Limits: a band that compression does not shrink (noise, or a compressor failure) is kept as
// it was read, so every snapshot restores exactly. Each band carries a checksum of what is kept;
// a snapshot that fails it, was taken at another size, or holds nothing is refused with a log
// line before any row is written, and the canvas stays as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/pixel_texture.h"

namespace engine {
class RenderTarget;
}

class CanvasSnapshot {
public:
  // Whether the canvas held animated glitter when the snapshot was taken (its owner sets it),
  // so that an undo knows whether the canvas must animate again.
  bool animatedGlitter = false;

  // The rows of one band on their way between the target and the compressor, and the
  // compressor's output: kept by the owner of a history and handed to Capture and Restore,
  // which size them as they need.
  struct Buffers {
    engine::PixelTexture rows;  // one band: canvas width x band rows
    std::vector<char> packed;   // the compressor's output for one band
  };

  // At most this many rows a band, and fewer on very wide canvases so that a band stays
  // within kMaxBandBytes; a row is never split.
  static constexpr int kMaxBandRows = 64;
  static constexpr size_t kMaxBandBytes = size_t{1} << 20;
  static int BandRows(int width);

  explicit CanvasSnapshot(std::string name = {}) : name_(std::move(name)) {}

  // Reads the whole of canvas band by band and keeps the compressed bands, replacing anything
  // held before. False (the snapshot then holds nothing, logged) when the target cannot be read.
  // The active target is left as it was.
  bool Capture(engine::RenderTarget& canvas, Buffers& buffers);
  // Writes the picture back into canvas's colour texture, band by band. False, with a log line
  // and the canvas unchanged, when the snapshot holds nothing, the canvas has another size or a
  // band fails its checksum.
  bool Restore(engine::RenderTarget& canvas, Buffers& buffers) const;

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return bands_.empty(); }
  size_t bandCount() const { return bands_.size(); }
  // Bytes the bands take (their compressed rows), not counting the bookkeeping.
  size_t compressedBytes() const;

private:
  friend class CanvasSnapshotAccess;  // tests damage bands through it

  // A 64-bit mix of a band's kept bytes: enough to tell a damaged band from a sound one (the
  // bytes are our own memory, nobody forges them).
  static uint64_t Checksum(const std::vector<char>& bytes);

  struct Band {
    std::vector<char> bytes;  // a compressed block, or the rows themselves when stored raw
    bool raw = false;
    uint64_t checksum = 0;  // of bytes
  };

  std::string name_;
  int width_ = 0, height_ = 0;
  int bandRows_ = 0;
  std::vector<Band> bands_;  // bottom band first
};
