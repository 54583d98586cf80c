#include "painter/outline_rim.h"

#include <algorithm>
#include <bit>

#include "painter/outline_scan.h"

using engine::Color8;

namespace {
// Bits x0 & 63 .. 63 and 0 .. x1 & 63 of a word.
uint64_t From(int x0) {
  return ~uint64_t{0} << (x0 & 63);
}
uint64_t UpTo(int x1) {
  return ~uint64_t{0} >> (63 - (x1 & 63));
}

// The planes' bits for pixels x0..x1 of row y.
void MakeRow(const LineArt& art, int threshold, int y, int x0, int x1, uint64_t* outline,
             uint64_t* pale, uint64_t* soft) {
  const Color8* row = art.Pixels + static_cast<size_t>(y) * art.texWidth;
  for (int x = x0; x <= x1;) {
    // Paper is most of a picture: whole runs of it are stepped over by the vectorised scan.
    x = paint::FindOutline(row, x, x1 + 1, threshold);
    if (x > x1) break;
    const int end = paint::FindPaintable(row, x + 1, x1 + 1, threshold);
    for (; x < end; ++x) {
      const uint64_t bit = uint64_t{1} << (x & 63);
      outline[x >> 6] |= bit;
      if (paint::IsPaintable(row[x], paint::kPaleValue)) pale[x >> 6] |= bit;
      if (paint::IsPaintable(row[x], paint::kSoftEdgeValue)) soft[x >> 6] |= bit;
    }
  }
}
}  // namespace

void OutlinePlanes::Build(const LineArt& art) {
  width = std::max(art.texWidth, 0);
  height = std::max(art.texHeight, 0);
  threshold = paint::OutlineThreshold(art.tolerance);
  stride = (static_cast<size_t>(width) + 63) / 64;
  outline.assign(stride * height, 0);
  pale.assign(stride * height, 0);
  soft.assign(stride * height, 0);
  if (!art.Pixels || width == 0) return;
  for (int y = 0; y < height; ++y)
    MakeRow(art, threshold, y, 0, width - 1, outline.data() + y * stride, pale.data() + y * stride,
            soft.data() + y * stride);
}

bool OutlinePlanes::Fit(const LineArt& art, int t) const {
  return width == art.texWidth && height == art.texHeight && threshold == t;
}

void OutlineRim::SetBits(uint64_t* row, int x0, int x1) {
  const int a = x0 >> 6, b = x1 >> 6;
  if (a == b) {
    row[a] |= From(x0) & UpTo(x1);
    return;
  }
  row[a] |= From(x0);
  for (int w = a + 1; w < b; ++w) row[w] = ~uint64_t{0};
  row[b] |= UpTo(x1);
}

void OutlineRim::Begin(const LineArt& art, int threshold, Box box, int seed) {
  width_ = art.texWidth;
  box_ = box;
  seed_ = seed;
  reach_ = std::clamp(art.rimReach, 1, paint::kMaxRimReach);
  stride_ = (static_cast<size_t>(std::max(art.texWidth, 0)) + 63) / 64;
  const size_t words = stride_ * static_cast<size_t>(std::max(art.texHeight, 0));
  // The rows the last fill wrote to are cleared whole: every row is clear between fills, and
  // a fill costs by the rows its rim touches, not by its box.
  for (const int y : usedRows_) {
    const size_t at = static_cast<size_t>(y) * stride_;
    if (at + stride_ <= reached_.size()) {
      std::fill_n(reached_.begin() + at, stride_, 0);
      std::fill_n(covered_.begin() + at, stride_, 0);
    }
  }
  usedRows_.clear();
  if (reached_.size() != words || rows_.size() != static_cast<size_t>(art.texHeight)) {
    reached_.assign(words, 0);
    covered_.assign(words, 0);
    front_.assign(words, 0);
    rows_.assign(static_cast<size_t>(std::max(art.texHeight, 0)), 0);
  }
  std::fill(rows_.begin(), rows_.end(), 0);
  if (box.lo > box.hi || box.rowLo > box.rowHi) return;
  w0_ = static_cast<size_t>(box.lo >> 6);
  w1_ = static_cast<size_t>(box.hi >> 6);
  columns_.assign(w1_ - w0_ + 1, ~uint64_t{0});
  columns_.front() &= From(box.lo);
  columns_.back() &= UpTo(box.hi);
  const size_t n = w1_ - w0_ + 1;
  planes_ = art.planes;
  if (planes_ && planes_->Fit(art, threshold) && art.Pixels) {
    passable_ = reach_ > paint::kCrispRimReach ? &planes_->soft : &planes_->pale;
    return;
  }
  // Art without its planes (a test's, a tool's): the box's are made now.
  own_.width = art.texWidth;
  own_.height = art.texHeight;
  own_.threshold = threshold;
  own_.stride = stride_;
  own_.outline.resize(std::max(own_.outline.size(), words));
  own_.pale.resize(std::max(own_.pale.size(), words));
  own_.soft.resize(std::max(own_.soft.size(), words));
  for (int y = box.rowLo; y <= box.rowHi; ++y) {
    const size_t at = static_cast<size_t>(y) * stride_;
    std::fill_n(own_.outline.begin() + at + w0_, n, 0);
    std::fill_n(own_.pale.begin() + at + w0_, n, 0);
    std::fill_n(own_.soft.begin() + at + w0_, n, 0);
    MakeRow(art, threshold, y, box.lo, box.hi, own_.outline.data() + at, own_.pale.data() + at,
            own_.soft.data() + at);
  }
  planes_ = &own_;
  passable_ = reach_ > paint::kCrispRimReach ? &own_.soft : &own_.pale;
}

void OutlineRim::NoteSpanEnds(int L, int R, int y) {
  Use(y, 0);
  const size_t at = static_cast<size_t>(y) * stride_;
  const uint64_t* pale = passable_->data() + at;
  for (const int x : {L - 1, R + 1}) {
    if (x < box_.lo || x > box_.hi) continue;
    const uint64_t bit = uint64_t{1} << (x & 63);
    covered_[at + (x >> 6)] |= bit;
    // A pale end is on the rim (under the line) and leads on.
    if (pale[x >> 6] & bit) {
      reached_[at + (x >> 6)] |= bit;
      Use(y, kReached);
    }
  }
}

void OutlineRim::Step(const uint64_t* outline, const uint64_t* pale) {
  // The front's passable pixels of rows y - 1, y and y + 1 (as they were before this step) are
  // kept in three rolling rows, so each row's new front is found from the old one. Rows with
  // no front near them are passed over.
  const size_t n = w1_ - w0_ + 1;
  std::vector<uint64_t>& rows = scratch_;
  rows.assign(3 * (n + 2), 0);
  uint64_t* below = rows.data() + 1;
  uint64_t* here = below + n + 2;
  uint64_t* above = here + n + 2;
  auto front = [&](int y) { return y >= box_.rowLo && y <= box_.rowHi && (rows_[y] & kFront); };
  auto load = [&](uint64_t* into, int y) {
    if (!front(y)) {
      std::fill_n(into, n, 0);
      return;
    }
    const size_t at = static_cast<size_t>(y) * stride_ + w0_;
    for (size_t w = 0; w < n; ++w) into[w] = front_[at + w] & pale[at + w];
  };
  load(here, box_.rowLo);
  const int seedY = seed_ >= 0 ? seed_ / width_ : -1;
  for (int y = box_.rowLo; y <= box_.rowHi; ++y) {
    const bool near = front(y - 1) || front(y) || front(y + 1);
    load(above, y + 1);
    if (near) {
      const size_t at = static_cast<size_t>(y) * stride_ + w0_;
      uint64_t any = 0, leads = 0;
      for (size_t w = 0; w < n; ++w) {
        const uint64_t f = here[w];
        uint64_t next =
            below[w] | above[w] | f << 1 | here[w - 1] >> 63 | f >> 1 | here[w + 1] << 63;
        next &= outline[at + w] & ~reached_[at + w] & columns_[w];
        front_[at + w] = next;
        reached_[at + w] |= next;
        any |= next;
        leads |= next & pale[at + w];
      }
      if (y == seedY) {
        const int sx = seed_ % width_;
        const size_t s = static_cast<size_t>(y) * stride_ + (sx >> 6);
        const uint64_t keep = ~(uint64_t{1} << (sx & 63));
        front_[s] &= keep;
        reached_[s] &= keep;
      }
      // Only rows whose new pixels are passable lead on.
      if (any) Use(y, leads ? kReached | kNextFront : kReached);
    }
    uint64_t* old = below;
    below = here;
    here = above;
    above = old;
  }
  // The new front takes the old one's place.
  for (int y = box_.rowLo; y <= box_.rowHi; ++y)
    rows_[y] = static_cast<uint8_t>((rows_[y] & ~(kFront | kNextFront)) |
                                    (rows_[y] & kNextFront ? kFront : 0));
}

void OutlineRim::Send(SpanSink& sink) {
  if (box_.lo > box_.hi || box_.rowLo > box_.rowHi) return;
  const size_t n = w1_ - w0_ + 1;
  // The seed is painted by its span or by nothing; a run may have passed over it.
  if (seed_ >= 0) {
    const int sx = seed_ % width_, sy = seed_ / width_;
    reached_[static_cast<size_t>(sy) * stride_ + (sx >> 6)] &= ~(uint64_t{1} << (sx & 63));
  }
  if (reach_ > 1) {
    const uint64_t* outline = planes_->outline.data();
    const uint64_t* pale = passable_->data();
    for (int y = box_.rowLo; y <= box_.rowHi; ++y) {
      if (!(rows_[y] & kReached)) continue;
      const size_t at = static_cast<size_t>(y) * stride_ + w0_;
      // Rows without passable rim pixels start no walk.
      uint64_t leads = 0;
      for (size_t w = 0; w < n; ++w) leads |= reached_[at + w] & pale[at + w];
      if (!leads) continue;
      std::copy_n(reached_.begin() + at, n, front_.begin() + at);
      rows_[y] |= kFront;
    }
    for (int step = 1; step < reach_; ++step) Step(outline, pale);
  }
  for (int y = box_.rowLo; y <= box_.rowHi; ++y) {
    if (!(rows_[y] & kReached)) continue;
    const uint64_t* reached = reached_.data() + static_cast<size_t>(y) * stride_;
    const uint64_t* covered = covered_.data() + static_cast<size_t>(y) * stride_;
    int first = -1, last = -2;
    for (size_t w = w0_; w <= w1_; ++w) {
      uint64_t bits = reached[w] & ~covered[w];
      while (bits) {
        const int b = std::countr_zero(bits);
        const uint64_t rest = ~(bits >> b);
        const int len = rest ? std::countr_zero(rest) : 64 - b;
        const int x = static_cast<int>(w) * 64 + b;
        if (x != last + 1) {
          if (first >= 0) sink.DrawRim(first, last, y);
          first = x;
        }
        last = x + len - 1;
        const uint64_t ones = len >= 64 ? ~uint64_t{0} : (uint64_t{1} << len) - 1;
        bits &= ~(ones << b);
      }
    }
    if (first >= 0) sink.DrawRim(first, last, y);
  }
}

int MeasureRimReach(const OutlinePlanes& planes) {
  const int W = planes.width, H = planes.height;
  const size_t S = planes.stride;
  if (W <= 0 || H <= 0) return paint::kCrispRimReach;
  auto bit = [&](const std::vector<uint64_t>& p, int x, int y) {
    return (p[static_cast<size_t>(y) * S + (x >> 6)] >> (x & 63)) & 1;
  };
  // Steps from the paint of each pale outline pixel (4-neighbour, through pale pixels only),
  // by one sweep down the rows and one back up; paintable pixels are 0, the dark core never
  // passed.
  constexpr uint8_t kFar = 255;
  std::vector<uint8_t> steps(static_cast<size_t>(W) * H, 0);
  const std::vector<uint64_t>& soft = planes.soft;
  auto at = [&](int x, int y) -> int {
    if (x < 0 || x >= W || y < 0 || y >= H) return kFar;
    if (!bit(planes.outline, x, y)) return 0;
    return bit(soft, x, y) ? steps[static_cast<size_t>(y) * W + x] : kFar;
  };
  auto forEachPale = [&](int y, bool backwards, auto&& f) {
    const uint64_t* row = soft.data() + static_cast<size_t>(y) * S;
    for (size_t k = 0; k < S; ++k) {
      const size_t w = backwards ? S - 1 - k : k;
      uint64_t bits = row[w];
      while (bits) {
        const int b = backwards ? 63 - std::countl_zero(bits) : std::countr_zero(bits);
        bits &= ~(uint64_t{1} << b);
        f(static_cast<int>(w) * 64 + b);
      }
    }
  };
  for (int y = 0; y < H; ++y)
    forEachPale(y, false, [&](int x) { steps[static_cast<size_t>(y) * W + x] = kFar; });
  for (int y = 0; y < H; ++y)
    forEachPale(y, false, [&](int x) {
      uint8_t& s = steps[static_cast<size_t>(y) * W + x];
      s = static_cast<uint8_t>(std::min({int(s), at(x - 1, y) + 1, at(x, y - 1) + 1, int(kFar)}));
    });
  for (int y = H - 1; y >= 0; --y)
    forEachPale(y, true, [&](int x) {
      uint8_t& s = steps[static_cast<size_t>(y) * W + x];
      s = static_cast<uint8_t>(std::min({int(s), at(x + 1, y) + 1, at(x, y + 1) + 1, int(kFar)}));
    });
  // For each core pixel beside a pale one: the steps the rim needs to reach it.
  std::vector<size_t> needed(paint::kMaxRimReach + 2, 0);
  size_t edges = 0;
  const std::vector<uint64_t> none(S, 0);
  for (int y = 0; y < H; ++y) {
    const size_t row = static_cast<size_t>(y) * S;
    const uint64_t* pale = soft.data() + row;
    const uint64_t* below = y > 0 ? pale - S : none.data();
    const uint64_t* above = y + 1 < H ? pale + S : none.data();
    for (size_t w = 0; w < S; ++w) {
      // Core pixels of this word with a pale neighbour.
      const uint64_t side = pale[w] << 1 | pale[w] >> 1 | (w > 0 ? pale[w - 1] >> 63 : 0) |
                            (w + 1 < S ? pale[w + 1] << 63 : 0);
      uint64_t bits = planes.outline[row + w] & ~pale[w] & (side | below[w] | above[w]);
      while (bits) {
        const int b = std::countr_zero(bits);
        bits &= bits - 1;
        const int x = static_cast<int>(w) * 64 + b;
        int nearest = kFar;
        const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (auto [nx, ny] : next)
          if (nx >= 0 && nx < W && ny >= 0 && ny < H && bit(soft, nx, ny))
            nearest = std::min(nearest, int(steps[static_cast<size_t>(ny) * W + nx]));
        if (nearest >= kFar) continue;  // pale neighbours cut off from the paint
        ++needed[std::min(nearest + 1, paint::kMaxRimReach + 1)];
        ++edges;
      }
    }
  }
  // Crisp art unless most edges are wide; then nine edges in ten are reached, so a few odd
  // corners do not set the reach of the whole picture.
  size_t count = 0;
  bool wide = false;
  for (int reach = 1; reach <= paint::kMaxRimReach; ++reach) {
    count += needed[reach];
    if (count * 2 >= edges && !wide) {
      if (reach <= paint::kCrispRimReach) return paint::kCrispRimReach;
      wide = true;
    }
    if (count * 10 >= edges * 9) return reach;
  }
  return paint::kMaxRimReach;
}
