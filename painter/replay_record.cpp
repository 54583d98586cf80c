// The record's binary form: "CBRP", a version byte, the settings, the base picture, the steps
// and a 64-bit checksum of everything before it. Numbers are little-endian; counts and
// positions are variable-length (7 bits a byte); positions are differences from the point
// before, in 1/8 pixel, zigzag-coded so that small moves either way take one byte.
#include "painter/replay_record.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace replay {
namespace {

// Turns a PaintRecord into bytes and back, and models the undo and redo stacks a replay will have.
// Encode and Decode walk the same fields in the same order through Writer and Reader. WriteStep
// and ReadStep carry the last positioned point along, so a step's bytes make sense only after
// those before them. Append and Truncate run the same WriteStep to keep stepBytes_ in line with
// the encoded steps. HistoryModel counts the entries of both stacks, while RestoredSnapshots
// follows which step each entry came from.
constexpr char kMagic[4] = {'C', 'B', 'R', 'P'};
constexpr int kKindBits = 4;  // a step's head: gap << kKindBits | kind
constexpr float kUnitsPerPixel = 8;

// The length goes into the starting value, and each byte is multiplied in and the high bits folded
// down before the next, so the count and the order of the bytes both matter.
uint64_t Checksum(std::span<const uint8_t> bytes) {
  uint64_t h = 0x9E3779B97F4A7C15ull ^ bytes.size();
  for (uint8_t b : bytes) {
    h = (h ^ b) * 0x100000001B3ull;
    h ^= h >> 31;
  }
  return h;
}

class Writer {
public:
  std::vector<uint8_t> out;
  void U8(uint8_t v) { out.push_back(v); }
  void U16(uint16_t v) { U8(v & 0xFF), U8(v >> 8); }
  void U64(uint64_t v) {
    for (int i = 0; i < 8; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
  }
  void F32(float f) {
    // memcpy: the browser build's standard library has no std::bit_cast.
    uint32_t v = 0;
    std::memcpy(&v, &f, sizeof v);
    for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
  }
  // Lowest 7 bits first, with the top bit set on each byte but the last: 300 becomes 0xAC 0x02.
  // Zero still takes one byte.
  void Var(uint64_t v) {
    while (v >= 0x80) {
      U8(static_cast<uint8_t>(v | 0x80));
      v >>= 7;
    }
    U8(static_cast<uint8_t>(v));
  }
  // Maps 0, -1, 1, -2 to 0, 1, 2, 3; the shift by 63 gives all ones for a negative value. A single
  // byte thus holds -64 to 63, just under 8 pixels either way.
  void Signed(int64_t v) { Var((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
};

// Reads past the end give zeros and clear ok_, which is never set again, so a caller may read
// several fields and test ok() once afterwards.
class Reader {
public:
  explicit Reader(std::span<const uint8_t> in) : in_(in) {}
  bool ok() const { return ok_; }
  size_t left() const { return in_.size() - at_; }
  uint8_t U8() {
    if (at_ >= in_.size()) return ok_ = false, 0;
    return in_[at_++];
  }
  uint16_t U16() {
    // The low byte is read in its own statement because the operands of | have no fixed order of
    // evaluation.
    const uint16_t lo = U8();
    return static_cast<uint16_t>(lo | U8() << 8);
  }
  float F32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t{U8()} << (8 * i);
    float f = 0;
    std::memcpy(&f, &v, sizeof f);
    return f;
  }
  uint64_t Var() {
    uint64_t v = 0;
    // At most ten bytes (shifts 0 to 63); a tenth that still has its top bit set fails the read.
    // At the end of the input U8 gives 0, which ends the loop with ok_ already false.
    for (int shift = 0; shift < 64; shift += 7) {
      const uint8_t b = U8();
      v |= uint64_t{b & 0x7Fu} << shift;
      if (!(b & 0x80)) return v;
    }
    return ok_ = false, 0;
  }
  int64_t Signed() {
    const uint64_t v = Var();
    // Undoes Writer::Signed: 5 gives 2 ^ -1, which is -3.
    return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
  }
  std::span<const uint8_t> Bytes(size_t n) {
    // Compared with what is left, not as at_ + n, which could wrap for a huge n read from the
    // input.
    if (n > left()) return ok_ = false, std::span<const uint8_t>();
    const auto s = in_.subspan(at_, n);
    at_ += n;
    return s;
  }

private:
  std::span<const uint8_t> in_;
  size_t at_ = 0;
  bool ok_ = true;
};

int64_t Units(float x) {
  return static_cast<int64_t>(std::lround(x * kUnitsPerPixel));
}

// One step; `last` is the point the step's position is counted from, moved on by it.
void WriteStep(Writer& w, const Step& s, engine::Vec2& last) {
  // A gap of 3 before a Press is 3 << 4 | 2 = 50. Gaps up to 7 fit one byte; a kind must stay
  // below 16 or it would spill into the gap.
  w.Var(uint64_t{s.gapFrames} << kKindBits | static_cast<uint8_t>(s.kind));
  const auto point = [&] {
    // Each end is rounded before subtracting, so rounding errors don't add up along a stroke: the
    // reader adds the difference to the very same whole number.
    w.Signed(Units(s.at.x) - Units(last.x));
    w.Signed(Units(s.at.y) - Units(last.y));
    last = s.at;
  };
  switch (s.kind) {
    case StepKind::Paint:
      w.U8(static_cast<uint8_t>(s.paint.mode));
      w.U8(static_cast<uint8_t>(s.paint.drawMode));
      w.U8((s.paint.brushLook ? 1 : 0) | (s.paint.tiled ? 2 : 0));
      // Stored one up so that -1, no tile, becomes 0.
      w.U8(static_cast<uint8_t>(std::clamp(s.paint.tile + 1, 0, 255)));
      w.F32(s.paint.colour.r), w.F32(s.paint.colour.g), w.F32(s.paint.colour.b);
      w.F32(s.paint.colour.a);
      w.F32(s.paint.brushSize);
      break;
    case StepKind::Press:
      w.U8(s.fill ? 1 : 0);
      // A negative value cast to unsigned would turn into a huge number of ten bytes, so it is
      // written as 0.
      w.Var(static_cast<uint64_t>(std::max(s.help, 0)));
      point();
      break;
    case StepKind::Line:
    case StepKind::Move:
      point();
      break;
    case StepKind::Sticker:
      w.Var(static_cast<uint64_t>(std::max(s.sticker, 0)));
      w.F32(s.size);
      point();
      break;
    case StepKind::Undo:
    case StepKind::Redo:
    case StepKind::Clear:
      break;
  }
}

// Must read each kind's fields in the order WriteStep wrote them. False means bad content; running
// out of bytes can still return true with zeros in the step, so the caller has to check r.ok()
// before keeping it.
bool ReadStep(Reader& r, Step& s, engine::Vec2& last, std::string& error) {
  const uint64_t head = r.Var();
  // Capped before narrowing, or a gap of 1 << 32 would wrap to 0. Append then lowers it to
  // kMaxGapFrames.
  s.gapFrames = static_cast<uint32_t>(std::min<uint64_t>(head >> kKindBits, 1u << 20));
  s.kind = static_cast<StepKind>(head & ((1u << kKindBits) - 1));
  // Positions stay within a canvas far larger than any (picture_canvas.h): a point beyond it
  // is no record of ours.
  constexpr int64_t kFarthest = int64_t{1} << 20;
  bool far = false;
  const auto point = [&] {
    const int64_t dx = r.Signed(), dy = r.Signed();
    // The differences are tested before they are added, so the sums below cannot overflow.
    far = far || dx > kFarthest || dx < -kFarthest || dy > kFarthest || dy < -kFarthest;
    if (far) return;
    const int64_t x = Units(last.x) + dx, y = Units(last.y) + dy;
    far = x > kFarthest || x < -kFarthest || y > kFarthest || y < -kFarthest;
    // Within kFarthest a float holds every multiple of 1/8 exactly, so Units(last) gives x and y
    // back unchanged for the next step.
    s.at = {static_cast<float>(x) / kUnitsPerPixel, static_cast<float>(y) / kUnitsPerPixel};
    last = s.at;
  };
  const auto placed = [&] {
    if (far) error = "a point off any canvas";
    return !far;
  };
  switch (s.kind) {
    case StepKind::Paint: {
      s.paint.mode = r.U8();
      s.paint.drawMode = r.U8();
      const uint8_t flags = r.U8();
      s.paint.brushLook = flags & 1;
      s.paint.tiled = flags & 2;
      s.paint.tile = static_cast<int>(r.U8()) - 1;
      s.paint.colour.r = r.F32(), s.paint.colour.g = r.F32(), s.paint.colour.b = r.F32();
      s.paint.colour.a = r.F32();
      s.paint.brushSize = r.F32();
      if (s.paint.mode > 5 || s.paint.drawMode > 3 || !std::isfinite(s.paint.brushSize)) {
        error = "a paint step names no tool or effect";
        return false;
      }
      return true;
    }
    case StepKind::Press:
      s.fill = r.U8() & 1;
      s.help = static_cast<int>(std::min<uint64_t>(r.Var(), 1u << 16));
      point();
      return placed();
    case StepKind::Line:
    case StepKind::Move:
      point();
      return placed();
    case StepKind::Sticker:
      s.sticker = static_cast<int>(std::min<uint64_t>(r.Var(), 1u << 16));
      s.size = r.F32();
      if (!std::isfinite(s.size)) {
        error = "a sticker step of no size";
        return false;
      }
      point();
      return placed();
    case StepKind::Undo:
    case StepKind::Redo:
    case StepKind::Clear:
      return true;
  }
  error = "a step of unknown kind " + std::to_string(head & 15);
  return false;
}

}  // namespace

std::vector<uint8_t> Sealed(std::vector<uint8_t> body) {
  Writer w;
  w.out = std::move(body);
  w.U64(Checksum(w.out));
  // The move is spelled out because out is a member, which a plain return would copy.
  return std::move(w.out);
}

float PaintRecord::Snap(float x) {
  return static_cast<float>(std::lround(x * kUnitsPerPixel)) / kUnitsPerPixel;
}

void PaintRecord::Append(Step step) {
  step.gapFrames = std::min(step.gapFrames, kMaxGapFrames);
  // The step's size depends on the point before it: the last positioned step.
  engine::Vec2 last;
  // The kinds listed must be the ones that call point() in WriteStep; the others leave its `last`
  // alone and are passed over here.
  for (auto it = steps.rbegin(); it != steps.rend(); ++it)
    if (it->kind == StepKind::Press || it->kind == StepKind::Line || it->kind == StepKind::Move ||
        it->kind == StepKind::Sticker) {
      last = it->at;
      break;
    }
  Writer w;
  WriteStep(w, step, last);
  stepBytes_ += w.out.size();
  steps.push_back(step);
}

// Sizes are not kept per step, so the remaining steps are encoded again to count their bytes.
void PaintRecord::Truncate(size_t from) {
  if (from >= steps.size()) return;
  steps.resize(from);
  Writer w;
  engine::Vec2 last;
  for (const Step& s : steps) WriteStep(w, s, last);
  stepBytes_ = w.out.size();
}

void PaintRecord::Fold(std::vector<uint8_t> canvas) {
  base = std::move(canvas);
  steps.clear();
  stepBytes_ = 0;
}

std::vector<uint8_t> PaintRecord::Encode() const {
  Writer w;
  for (char c : kMagic) w.U8(static_cast<uint8_t>(c));
  w.U8(kVersion);
  w.U16(static_cast<uint16_t>(settings.width));
  w.U16(static_cast<uint16_t>(settings.height));
  w.U8(static_cast<uint8_t>(std::clamp(settings.undoDepth, 0, 255)));
  w.U8((settings.redo ? 1 : 0) | (settings.undoableClear ? 2 : 0) | (settings.touchHelp ? 4 : 0));
  w.U8(static_cast<uint8_t>(std::clamp(settings.closeGaps, 0, 255)));
  w.F32(settings.hardness);
  w.F32(settings.tolerance);
  w.Var(base.size());
  w.out.insert(w.out.end(), base.begin(), base.end());
  w.Var(steps.size());
  engine::Vec2 last;
  for (const Step& s : steps) WriteStep(w, s, last);
  return Sealed(std::move(w.out));
}

std::optional<PaintRecord> PaintRecord::Decode(std::span<const uint8_t> bytes, std::string& error) {
  // Magic, version and checksum make 13 bytes, which the fixed offsets below rely on.
  if (bytes.size() < sizeof kMagic + 1 + 8 || std::memcmp(bytes.data(), kMagic, 4) != 0) {
    error = "not a paint record";
    return std::nullopt;
  }
  // Tested before the checksum, so another version is reported as such.
  if (bytes[4] != kVersion) {
    error = "a paint record of version " + std::to_string(bytes[4]);
    return std::nullopt;
  }
  const auto body = bytes.first(bytes.size() - 8);
  uint64_t stored = 0;
  for (int i = 0; i < 8; ++i) stored |= uint64_t{bytes[bytes.size() - 8 + i]} << (8 * i);
  if (Checksum(body) != stored) {
    error = "a damaged paint record (checksum)";
    return std::nullopt;
  }
  Reader r(body.subspan(5));
  PaintRecord record;
  record.settings.width = r.U16();
  record.settings.height = r.U16();
  record.settings.undoDepth = r.U8();
  const uint8_t flags = r.U8();
  record.settings.redo = flags & 1;
  record.settings.undoableClear = flags & 2;
  record.settings.touchHelp = flags & 4;
  record.settings.closeGaps = r.U8();
  record.settings.hardness = r.F32();
  record.settings.tolerance = r.F32();
  // A length beyond the input gives an empty span and clears ok(), which is caught below before
  // any step is read.
  const std::span<const uint8_t> base = r.Bytes(r.Var());
  record.base.assign(base.begin(), base.end());
  const uint64_t count = r.Var();
  // Every step takes a byte at least: a count beyond what is left is a lie.
  if (!r.ok() || count > r.left()) {
    error = "a paint record cut short";
    return std::nullopt;
  }
  engine::Vec2 last;
  for (uint64_t i = 0; i < count; ++i) {
    // A fresh Step each time, so fields its kind does not store keep their defaults.
    Step s;
    if (!ReadStep(r, s, last, error)) return std::nullopt;
    if (!r.ok()) break;
    // Append, not a plain push_back, so that the gap is capped and stepBytes_ is counted.
    record.Append(s);
  }
  // Bytes left over after the last step are refused as well.
  if (!r.ok() || r.left() != 0) {
    error = "a paint record cut short";
    return std::nullopt;
  }
  return record;
}

void HistoryModel::Apply(const Step& step) {
  // With a depth of 0 this stays at 0: min(0 + 1, 0).
  const auto pushed = [this](size_t n) { return std::min(n + 1, depth_); };
  switch (step.kind) {
    case StepKind::Press:
    case StepKind::Sticker:
      redo_ = 0;
      undo_ = pushed(undo_);
      break;
    case StepKind::Undo:
      if (undo_ == 0) break;
      // Without redo the undone step is simply lost; the undo count drops either way.
      if (redoEnabled_) redo_ = pushed(redo_);
      --undo_;
      break;
    case StepKind::Redo:
      if (redo_ == 0) break;
      --redo_;
      undo_ = pushed(undo_);
      break;
    case StepKind::Clear:
      redo_ = 0;
      undo_ = undoableClear_ ? pushed(undo_) : 0;
      break;
    default:
      break;
  }
}

// With redo on and a depth of 2 or more, Press, Press, Undo, Redo gives false, true, true, false:
// the Undo restores the second Press's snapshot, and the Redo restores the copy the Undo kept.
std::vector<bool> RestoredSnapshots(std::span<const Step> steps, const RecordSettings& settings) {
  std::vector<bool> restored(steps.size(), false);
  std::vector<size_t> history, redo;  // the steps whose snapshots each stack holds, newest last
  const size_t depth = static_cast<size_t>(std::max(settings.undoDepth, 0));
  // As Painter::PushHistory and KeepForRedo: full, the oldest goes first.
  const auto push = [depth](std::vector<size_t>& stack, size_t i) {
    // Needed before the next line, which would otherwise erase from an empty stack.
    if (depth == 0) return;
    if (stack.size() >= depth) stack.erase(stack.begin());
    stack.push_back(i);
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    switch (steps[i].kind) {
      case StepKind::Press:
      case StepKind::Sticker:
        redo.clear();
        push(history, i);
        break;
      case StepKind::Undo:
        if (history.empty()) break;
        // Filed under the Undo's own index, as the redo copy is made at that step.
        if (settings.redo) push(redo, i);
        restored[history.back()] = true;
        history.pop_back();
        break;
      case StepKind::Redo:
        if (redo.empty()) break;
        restored[redo.back()] = true;
        redo.pop_back();
        push(history, i);
        break;
      case StepKind::Clear:
        redo.clear();
        if (settings.undoableClear)
          push(history, i);
        else
          history.clear();
        break;
      default:
        break;
    }
  }
  return restored;
}

}  // namespace replay
