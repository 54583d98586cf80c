// The painting writer: PNG files of painted pictures from our own deflate encoder (unfiltered
// rows, a match search tuned for flat colour) and our own checksums.
#include "platform/store/painting_png_writer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <span>
#include <utility>

#include "platform/store/checksums.h"
#include "platform/store/deflate_block.h"

namespace engine {
namespace {

using deflate::BitWriter;
using deflate::kMaxMatch;
using deflate::Symbol;
using deflate::WriteBlock;

// A deflate encoder for unfiltered RGBA scanlines (each row is its filter byte 0, then the
// pixels). Flat colour is found by two fixed candidates before any search: the bytes 64 back
// (inside a run of one colour, the copy starts 16 pixels behind) and the row above. Other repeats
// (outlines, shading, glitter) come from a hash chain over 4-byte strings. A later candidate
// replaces an earlier one only when strictly longer, which keeps long runs on the fixed far
// distances. zlib's inflate copies a match byte by byte, and from close behind every byte read is
// one just written: a run of white copied from 1 byte back (what a nearest-first search picks,
// white being four equal bytes) inflates about 5 times slower per byte than one from 64 back.

constexpr size_t kWindow = 32768;    // deflate's farthest distance
constexpr int kMinMatch = 4;         // one pixel; shorter repeats are left to the literal codes
constexpr size_t kRunDistance = 64;  // 16 pixels, a multiple of the pixel size
constexpr int kChainDepth = 16;
// Every position inside a match up to this long is indexed; inside longer ones (flat runs, found
// again through the fixed candidates anyway) only the first, which keeps the search fast.
constexpr int kIndexedMatch = 64;
constexpr int kHashBits = 15;
constexpr size_t kBlockSymbols = 32767;  // each block has Huffman codes fitted to its symbols
constexpr size_t kIdatBytes = 1 << 16;   // the zlib stream is cut into IDAT chunks of this size
constexpr uint8_t kColorTypeRgba = 6;    // PNG colour type: RGB with alpha

// How many bytes from a and b agree, at most `max`.
int MatchLength(const uint8_t* a, const uint8_t* b, int max) {
  int n = 0;
  for (uint64_t x, y; n + 8 <= max; n += 8) {
    std::memcpy(&x, a + n, 8);
    std::memcpy(&y, b + n, 8);
    if (x != y) break;
  }
  while (n < max && a[n] == b[n]) ++n;
  return n;
}

// The scanlines (each row its filter byte 0, then the pixels, top row first) as the deflate
// encoder walks them, made a band of rows at a time: the encoder looks back at most kWindow
// bytes and ahead at most kMaxMatch, so only those and the band ahead are ever held, never the
// whole picture a second time. Positions are offsets in the whole stream.
class ScanlineWindow {
public:
  ScanlineWindow(uint32_t width, uint32_t height, const PngRowSource& rows)
      : rows_(rows), height_(height), rowBytes_(size_t{width} * 4 + 1), size_(rowBytes_ * height) {}

  size_t size() const { return size_; }
  size_t rowBytes() const { return rowBytes_; }
  // The byte at stream position p; valid from kWindow bytes before the last Reach to its end.
  const uint8_t* at(size_t p) const { return buffer_.data() + (p - base_); }
  // How far the bytes are made.
  size_t end() const { return base_ + buffer_.size(); }

  // Makes sure the bytes up to p + ahead (or the end) are made, and keeps kWindow behind p.
  void Reach(size_t p, size_t ahead) {
    if (end() >= std::min(size_, p + ahead)) return;
    // Keep what a match may still copy from, with a little to spare for the hash's 4 bytes.
    const size_t keepFrom = p > kWindow + 8 ? p - kWindow - 8 : 0;
    if (keepFrom > base_) {
      buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<ptrdiff_t>(keepFrom - base_));
      base_ = keepFrom;
    }
    while (end() < std::min(size_, p + ahead)) {
      const uint32_t rows = std::min<uint32_t>(kBandRows, height_ - nextRow_);
      const size_t start = buffer_.size();
      buffer_.resize(start + rows * rowBytes_);
      for (uint32_t i = 0; i < rows; ++i) {
        uint8_t* row = buffer_.data() + start + i * rowBytes_;
        row[0] = 0;  // filter: none
        rows_(nextRow_ + i, row + 1);
      }
      adler_ = Adler32({buffer_.data() + start, rows * rowBytes_}, adler_);
      nextRow_ += rows;
    }
  }

  uint32_t adler() const { return adler_; }

private:
  static constexpr uint32_t kBandRows = 32;
  const PngRowSource& rows_;
  uint32_t height_;
  size_t rowBytes_;
  size_t size_;
  std::vector<uint8_t> buffer_;
  size_t base_ = 0;  // stream position of buffer_[0]
  uint32_t nextRow_ = 0;
  uint32_t adler_ = kAdler32Start;
};

class MatchFinder {
public:
  explicit MatchFinder(const ScanlineWindow& data)
      : data_(data),
        rowBytes_(data.rowBytes()),
        head_(size_t{1} << kHashBits, -1),
        prev_(kWindow, -1) {}

  // The longest match for position p (its length, 0 if under kMinMatch, and distance). The
  // window must hold kMaxMatch bytes from p, or up to the end.
  int Find(size_t p, size_t* distance) const {
    const int max = static_cast<int>(std::min<size_t>(kMaxMatch, data_.size() - p));
    if (max < kMinMatch) return 0;
    const uint8_t* here = data_.at(p);
    int best = 0;
    for (size_t d : {kRunDistance, rowBytes_}) {
      if (d > p || d > kWindow) continue;
      const int len = MatchLength(here, here - d, max);
      if (len > best) {
        best = len;
        *distance = d;
      }
    }
    int64_t candidate = head_[Hash(p)];
    for (int step = 0; step < kChainDepth && candidate >= 0 && best < max; ++step) {
      const size_t d = p - static_cast<size_t>(candidate);
      if (d > kWindow) break;
      // A candidate that differs from here at index `best` cannot beat the best.
      if (here[best] == here[best - static_cast<ptrdiff_t>(d)]) {
        const int len = MatchLength(here, here - d, max);
        if (len > best) {
          best = len;
          *distance = d;
        }
      }
      candidate = prev_[candidate & (kWindow - 1)];
    }
    return best >= kMinMatch ? best : 0;
  }

  void Insert(size_t p) {
    if (p + 4 > data_.size()) return;
    int32_t& head = head_[Hash(p)];
    prev_[p & (kWindow - 1)] = head;
    head = static_cast<int32_t>(p);
  }

private:
  uint32_t Hash(size_t p) const {
    uint32_t v;
    std::memcpy(&v, data_.at(p), 4);
    return (v * 2654435761u) >> (32 - kHashBits);
  }

  const ScanlineWindow& data_;
  size_t rowBytes_;
  std::vector<int32_t> head_;  // per hash, the latest position
  std::vector<int32_t> prev_;  // per position in the window, the one before with its hash
};

// The zlib stream of the scanlines.
std::vector<uint8_t> DeflateScanlines(ScanlineWindow& data) {
  std::vector<uint8_t> out = {0x78, 0x01};  // deflate, 32 KiB window, no dictionary
  BitWriter bits(out);
  MatchFinder finder(data);
  std::vector<Symbol> symbols;
  symbols.reserve(kBlockSymbols);
  // Ahead of p: a whole match, and the 4 bytes the hash reads at each of its positions.
  constexpr size_t kAhead = kMaxMatch + 4;
  for (size_t p = 0; p < data.size();) {
    data.Reach(p, kAhead);
    size_t distance = 0;
    const int length = finder.Find(p, &distance);
    finder.Insert(p);
    if (length) {
      symbols.push_back({static_cast<uint16_t>(length), static_cast<uint16_t>(distance)});
      if (length <= kIndexedMatch)
        for (int i = 1; i < length; ++i) finder.Insert(p + i);
      p += length;
    } else {
      symbols.push_back({*data.at(p), 0});
      ++p;
    }
    if (symbols.size() == kBlockSymbols) {
      WriteBlock(bits, symbols, false);
      symbols.clear();
    }
  }
  WriteBlock(bits, symbols, true);
  bits.Finish();

  const uint32_t adler = data.adler();
  for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<uint8_t>(adler >> shift));
  return out;
}

void PutBigEndian32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<uint8_t>(v >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t size) {
  PutBigEndian32(out, static_cast<uint32_t>(size));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + size);
  PutBigEndian32(out, Crc32({out.data() + start, out.size() - start}));
}

}  // namespace

std::vector<uint8_t> WritePaintingPng(uint32_t width, uint32_t height, const PngRowSource& rows) {
  ScanlineWindow scanlines(width, height, rows);
  const std::vector<uint8_t> stream = DeflateScanlines(scanlines);

  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  out.reserve(out.size() + 25 + stream.size() + (stream.size() / kIdatBytes + 1) * 12 + 12);
  std::vector<uint8_t> header;
  PutBigEndian32(header, width);
  PutBigEndian32(header, height);
  header.insert(header.end(), {8, kColorTypeRgba, 0, 0, 0});  // no interlacing
  PutChunk(out, "IHDR", header.data(), header.size());
  for (size_t i = 0; i < stream.size(); i += kIdatBytes)
    PutChunk(out, "IDAT", stream.data() + i, std::min(kIdatBytes, stream.size() - i));
  PutChunk(out, "IEND", nullptr, 0);
  return out;
}

std::vector<uint8_t> WritePaintingPng(const PixelTexture& texture) {
  const uint32_t width = texture.width(), height = texture.height();
  const size_t stride = size_t{width} * 4;
  const uint8_t* pixels = texture.bytes().data();
  return WritePaintingPng(width, height, [&](uint32_t i, uint8_t* row) {
    std::memcpy(row, pixels + (height - 1 - i) * stride, stride);
  });
}

std::vector<uint8_t> EncodePngRows(uint32_t width, uint32_t height, const PngRowSource& rows) {
  if (width == 0 || height == 0 || width > uint32_t(PixelTexture::kMaxSide) ||
      height > uint32_t(PixelTexture::kMaxSide))
    return {};
  try {
    return WritePaintingPng(width, height, rows);
  } catch (const std::bad_alloc&) {
    return {};
  }
}

}  // namespace engine
