#include "painter/outline_scan.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace paint {
namespace {

#if defined(__SSE2__)
// The subtrahend of the outline test: threshold - 1 in the red, green and blue bytes, 255 in
// alpha. After a saturating byte subtraction a pixel's lane is zero exactly when its three
// colour bytes are below the threshold (alpha always drops to zero: it never counts).
inline __m128i OutlineCut(int threshold) {
  const uint32_t t = static_cast<uint32_t>(threshold - 1);
  return _mm_set1_epi32(static_cast<int>(t * 0x010101u | 0xFF000000u));
}

// All-ones lanes where the pixel is an outline.
inline __m128i OutlineLanes(const engine::Color8* p, __m128i cut) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return _mm_cmpeq_epi32(_mm_subs_epu8(v, cut), _mm_setzero_si128());
}

// Bit k set when pixel k of the sixteen at p is an outline.
inline unsigned OutlineBits16(const engine::Color8* p, __m128i cut) {
  const __m128i a = _mm_packs_epi32(OutlineLanes(p, cut), OutlineLanes(p + 4, cut));
  const __m128i b = _mm_packs_epi32(OutlineLanes(p + 8, cut), OutlineLanes(p + 12, cut));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(a, b)));
}

// Bit k set when pixel k of the four at p is an outline.
inline unsigned OutlineBits4(const engine::Color8* p, __m128i cut) {
  return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(OutlineLanes(p, cut))));
}

// Bit k set when marks[k] of the sixteen at m is set.
inline unsigned MarkBits16(const bool* m) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m));
  return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128()))) &
         0xFFFFu;
}

// Bit k set when marks[k] of the four at m is set.
inline unsigned MarkBits4(const bool* m) {
  int32_t w;
  std::memcpy(&w, m, 4);
  const __m128i v = _mm_cvtsi32_si128(w);
  return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128()))) & 0xFu;
}

inline int HighBit(unsigned bits) {
  return 31 - __builtin_clz(bits);
}
#endif

// The stop scans, rightwards and leftwards, at outlines and, with kMarks, at set marks. The
// threshold is in 1 .. 255.
template <bool kMarks>
int StopRight(const engine::Color8* row, const bool* marks, int x, int end, int threshold) {
#if defined(__SSE2__)
  const __m128i cut = OutlineCut(threshold);
  for (; x + 16 <= end; x += 16) {
    unsigned bits = OutlineBits16(row + x, cut);
    if (kMarks) bits |= MarkBits16(marks + x);
    if (bits) return x + __builtin_ctz(bits);
  }
  for (; x + 4 <= end; x += 4) {
    unsigned bits = OutlineBits4(row + x, cut);
    if (kMarks) bits |= MarkBits4(marks + x);
    if (bits) return x + __builtin_ctz(bits);
  }
#endif
  for (; x < end; ++x)
    if (!IsPaintable(row[x], threshold) || (kMarks && marks[x])) return x;
  return end;
}

template <bool kMarks>
int StopLeft(const engine::Color8* row, const bool* marks, int x, int lo, int threshold) {
#if defined(__SSE2__)
  const __m128i cut = OutlineCut(threshold);
  for (; x - 15 >= lo; x -= 16) {
    unsigned bits = OutlineBits16(row + x - 15, cut);
    if (kMarks) bits |= MarkBits16(marks + x - 15);
    if (bits) return x - 15 + HighBit(bits);
  }
  for (; x - 3 >= lo; x -= 4) {
    unsigned bits = OutlineBits4(row + x - 3, cut);
    if (kMarks) bits |= MarkBits4(marks + x - 3);
    if (bits) return x - 3 + HighBit(bits);
  }
#endif
  for (; x >= lo; --x)
    if (!IsPaintable(row[x], threshold) || (kMarks && marks[x])) return x;
  return lo - 1;
}

// First set mark in [x, end), or end.
int FirstMark(const bool* marks, int x, int end) {
  if (x >= end) return end;
  const void* p = std::memchr(marks + x, 1, static_cast<size_t>(end - x));
  return p ? static_cast<int>(static_cast<const bool*>(p) - marks) : end;
}

// Last set mark in [lo, x], or lo - 1.
int LastMark(const bool* marks, int x, int lo) {
  if (x < lo) return lo - 1;
  const void* p = memrchr(marks + lo, 1, static_cast<size_t>(x - lo + 1));
  return p ? static_cast<int>(static_cast<const bool*>(p) - marks) : lo - 1;
}

}  // namespace

int FindOutline(const engine::Color8* row, int x, int end, int threshold) {
  if (threshold <= 0) return end;
  if (threshold > 255) return x < end ? x : end;
  return StopRight<false>(row, nullptr, x, end, threshold);
}

int FindOutlineLeft(const engine::Color8* row, int x, int lo, int threshold) {
  if (threshold <= 0) return lo - 1;
  if (threshold > 255) return x >= lo ? x : lo - 1;
  return StopLeft<false>(row, nullptr, x, lo, threshold);
}

int FindOutlineOrMark(const engine::Color8* row, const bool* marks, int x, int end, int threshold) {
  if (threshold <= 0) return FirstMark(marks, x, end);
  if (threshold > 255) return x < end ? x : end;
  return StopRight<true>(row, marks, x, end, threshold);
}

int FindOutlineOrMarkLeft(const engine::Color8* row, const bool* marks, int x, int lo,
                          int threshold) {
  if (threshold <= 0) return LastMark(marks, x, lo);
  if (threshold > 255) return x >= lo ? x : lo - 1;
  return StopLeft<true>(row, marks, x, lo, threshold);
}

int FindPaintable(const engine::Color8* row, int x, int end, int threshold) {
  if (threshold > 255) return end;
  if (threshold <= 0) return x < end ? x : end;
#if defined(__SSE2__)
  const __m128i cut = OutlineCut(threshold);
  for (; x + 16 <= end; x += 16) {
    const unsigned bits = ~OutlineBits16(row + x, cut) & 0xFFFFu;
    if (bits) return x + __builtin_ctz(bits);
  }
  for (; x + 4 <= end; x += 4) {
    const unsigned bits = ~OutlineBits4(row + x, cut) & 0xFu;
    if (bits) return x + __builtin_ctz(bits);
  }
#endif
  for (; x < end; ++x)
    if (IsPaintable(row[x], threshold)) return x;
  return end;
}

}  // namespace paint
