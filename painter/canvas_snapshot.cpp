// Canvas snapshots: the banded read-back, the compression of each band and the checked
// write-back into the canvas texture.
#include "painter/canvas_snapshot.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "platform/core/log.h"
#include "platform/gfx/render_target.h"
#include "platform/store/block_compressor.h"

using engine::Color8;
using engine::RenderTarget;
namespace BlockCompressor = engine::BlockCompressor;

namespace {

size_t RowBytes(int width) {
  return static_cast<size_t>(width) * sizeof(Color8);
}

// Room for bands of width x rows pixels and for the compressor's output of one of them.
void Fit(CanvasSnapshot::Buffers& buffers, int width, int rows) {
  // The pixel buffer is remade only when the band size changes and the packed one only grows, so
  // repeated snapshots of one canvas size reuse both.
  if (buffers.rows.width() != width || buffers.rows.height() != rows)
    buffers.rows.Reinitialize(width, rows);
  const size_t bound = BlockCompressor::CompressBound(RowBytes(width) * rows);
  if (buffers.packed.size() < bound) buffers.packed.resize(bound);
}

}  // namespace

// Eight bytes at a time, then the tail.
uint64_t CanvasSnapshot::Checksum(const std::vector<char>& bytes) {
  // The length goes into the seed because the tail is padded with zeros: without it, bytes that
  // differ only by a few trailing zeros could give the same sum.
  uint64_t h = 0x9E3779B97F4A7C15ull ^ bytes.size();
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + i, 8);
    h = (h ^ word) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 29;
  }
  uint64_t tail = 0;
  // With 19 bytes the loop takes 16 and the last 3 land here. The test also keeps memcpy away from
  // an empty vector's pointer.
  if (i < bytes.size()) std::memcpy(&tail, bytes.data() + i, bytes.size() - i);
  h = (h ^ tail) * 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 32);
}

int CanvasSnapshot::BandRows(int width) {
  // Returns before the division below, which a width of 0 would turn into a division by zero.
  if (width <= 0) return kMaxBandRows;
  // A row larger than the byte limit divides to 0 and is raised to 1, so a band holds at least one
  // row and the loop in Capture moves on.
  return static_cast<int>(std::clamp<size_t>(kMaxBandBytes / RowBytes(width), 1, kMaxBandRows));
}

size_t CanvasSnapshot::compressedBytes() const {
  size_t total = 0;
  for (const Band& band : bands_) total += band.bytes.size();
  return total;
}

// Reads the canvas band by band from row 0 and stores each band packed or raw. The old picture is
// dropped first, so after a failure the snapshot is empty and Restore refuses it.
bool CanvasSnapshot::Capture(RenderTarget& canvas, Buffers& buffers) {
  bands_.clear();
  width_ = height_ = bandRows_ = 0;
  const int w = canvas.width(), h = canvas.height();
  if (w <= 0 || h <= 0 || w > engine::PixelTexture::kMaxSide ||
      h > engine::PixelTexture::kMaxSide || !canvas.Create()) {
    engine::Log("CanvasSnapshot " + name_ + ": the canvas " + canvas.name() + " cannot be read");
    return false;
  }
  const int rows = std::min(BandRows(w), h);
  Fit(buffers, w, rows);
  // Rounds up to count a short last band: 150 rows in bands of 64 make (150 + 63) / 64 = 3 bands,
  // of 64, 64 and 22 rows.
  bands_.reserve(static_cast<size_t>((h + rows - 1) / rows));
  for (int y = 0; y < h; y += rows) {
    const int n = std::min(rows, h - y);
    if (!canvas.ReadPixels({0, y, w, n}, buffers.rows, 0, 0)) {
      engine::Log("CanvasSnapshot " + name_ + ": reading rows " + std::to_string(y) + ".." +
                  std::to_string(y + n - 1) + " of " + canvas.name() + " failed");
      bands_.clear();
      return false;
    }
    const char* read = reinterpret_cast<const char*>(buffers.rows.bytes().data());
    const size_t readBytes = RowBytes(w) * n;
    const size_t packed = BlockCompressor::Compress({read, readBytes},
                                                    {buffers.packed.data(), buffers.packed.size()});
    Band band;
    // A band that does not shrink (or that the compressor gave up on) is kept as read.
    band.raw = packed == 0 || packed >= readBytes;
    if (band.raw)
      band.bytes.assign(read, read + readBytes);
    else
      band.bytes.assign(buffers.packed.data(), buffers.packed.data() + packed);
    // The sum covers the bytes as stored, packed or raw, so Restore can check a band without
    // decompressing it.
    band.checksum = Checksum(band.bytes);
    bands_.push_back(std::move(band));
  }
  // The sizes are set only once all bands are in.
  width_ = w;
  height_ = h;
  bandRows_ = rows;
  return true;
}

// Needs a canvas of the captured size, as bands are cut by that width. Refusals before the write
// loop leave the canvas untouched; a failure inside it leaves the bands already written in place.
bool CanvasSnapshot::Restore(RenderTarget& canvas, Buffers& buffers) const {
  const std::string what = "CanvasSnapshot " + name_ + ": ";
  if (bands_.empty()) {
    engine::Log(what + "holds no picture; the canvas is left as it was");
    return false;
  }
  if (canvas.width() != width_ || canvas.height() != height_) {
    engine::Log(what + "taken at " + std::to_string(width_) + "x" + std::to_string(height_) +
                ", the canvas is " + std::to_string(canvas.width()) + "x" +
                std::to_string(canvas.height()) + "; it is left as it was");
    return false;
  }
  // Every band is checked before the first is written, so a damaged snapshot changes nothing.
  bool sound =
      bandRows_ > 0 && bands_.size() == static_cast<size_t>((height_ + bandRows_ - 1) / bandRows_);
  for (size_t i = 0; sound && i < bands_.size(); ++i) {
    const Band& band = bands_[i];
    const int n = std::min(bandRows_, height_ - static_cast<int>(i) * bandRows_);
    // A raw band must also have its exact size, because the write loop copies that many bytes from
    // it unchecked.
    sound = Checksum(band.bytes) == band.checksum &&
            (!band.raw || band.bytes.size() == RowBytes(width_) * n);
    if (!sound) engine::Log(what + "band " + std::to_string(i) + " is damaged");
  }
  if (!sound) {
    engine::Log(what + "cannot be restored; the canvas is left as it was");
    return false;
  }
  Fit(buffers, width_, bandRows_);
  // Taken after Fit, which may have remade the pixel buffer.
  char* rows = reinterpret_cast<char*>(buffers.rows.bytes().data());
  for (size_t i = 0; i < bands_.size(); ++i) {
    const Band& band = bands_[i];
    const int y = static_cast<int>(i) * bandRows_;
    const int n = std::min(bandRows_, height_ - y);
    const size_t bytes = RowBytes(width_) * n;
    if (band.raw) {
      std::memcpy(rows, band.bytes.data(), bytes);
    } else if (!BlockCompressor::Decompress(band.bytes, {rows, bytes})) {
      // Damage that still matches its checksum: the bands below this one are already back.
      engine::Log(what + "band " + std::to_string(i) + " does not decompress; rows from " +
                  std::to_string(y) + " up are left as they were");
      return false;
    }
    // Only the first n rows belong to this band; after a short last band's rows the buffer still
    // holds older pixels.
    const std::span<const Color8> pixels =
        std::span<const Color8>(buffers.rows.pixels()).first(static_cast<size_t>(width_) * n);
    if (!canvas.WritePixels({0, y, width_, n}, pixels)) {
      engine::Log(what + "writing rows from " + std::to_string(y) + " into " + canvas.name() +
                  " failed");
      return false;
    }
  }
  return true;
}
