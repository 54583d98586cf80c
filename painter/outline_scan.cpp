#include "painter/outline_scan.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace paint {
namespace {

#if defined(__SSE2__)
// A 4-bit mask, bit k set when pixel k of the four at p is paintable.
inline int PaintableMask4(const engine::Color8* p, __m128i threshold) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  // Byte 0 of each 32-bit lane becomes max(r, g, b).
  __m128i m = _mm_max_epu8(v, _mm_srli_epi32(v, 8));
  m = _mm_max_epu8(m, _mm_srli_epi32(v, 16));
  // max(m, t) == m exactly when m >= t, byte by byte.
  const __m128i ge = _mm_cmpeq_epi8(_mm_max_epu8(m, threshold), m);
  const int bytes = _mm_movemask_epi8(ge);
  // Keep the bit of byte 0 of each lane: bits 0, 4, 8, 12.
  return (bytes & 1) | ((bytes >> 3) & 2) | ((bytes >> 6) & 4) | ((bytes >> 9) & 8);
}

// True when all sixteen pixels at p are paintable (the fast path of long runs).
inline bool AllPaintable16(const engine::Color8* p, __m128i threshold) {
  __m128i all = _mm_set1_epi8(-1);
  for (int k = 0; k < 4; ++k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4 * k));
    __m128i m = _mm_max_epu8(v, _mm_srli_epi32(v, 8));
    m = _mm_max_epu8(m, _mm_srli_epi32(v, 16));
    all = _mm_and_si128(all, _mm_cmpeq_epi8(_mm_max_epu8(m, threshold), m));
  }
  return (_mm_movemask_epi8(all) & 0x1111) == 0x1111;
}

// True when none of the sixteen pixels at p is paintable (the fast path of thick outlines).
inline bool NonePaintable16(const engine::Color8* p, __m128i threshold) {
  __m128i any = _mm_setzero_si128();
  for (int k = 0; k < 4; ++k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4 * k));
    __m128i m = _mm_max_epu8(v, _mm_srli_epi32(v, 8));
    m = _mm_max_epu8(m, _mm_srli_epi32(v, 16));
    any = _mm_or_si128(any, _mm_cmpeq_epi8(_mm_max_epu8(m, threshold), m));
  }
  return (_mm_movemask_epi8(any) & 0x1111) == 0;
}
#endif

}  // namespace

int FindOutline(const engine::Color8* row, int x, int end, int threshold) {
  if (threshold <= 0) return end;
#if defined(__SSE2__)
  if (threshold <= 255) {
    const __m128i t = _mm_set1_epi8(static_cast<char>(threshold));
    while (x + 16 <= end && AllPaintable16(row + x, t)) x += 16;
    for (; x + 4 <= end; x += 4) {
      const int m = PaintableMask4(row + x, t);
      if (m != 0xF) return x + __builtin_ctz(~m & 0xF);
    }
  }
#endif
  for (; x < end; ++x)
    if (!IsPaintable(row[x], threshold)) return x;
  return end;
}

int FindPaintable(const engine::Color8* row, int x, int end, int threshold) {
  if (threshold > 255) return end;
#if defined(__SSE2__)
  if (threshold > 0) {
    const __m128i t = _mm_set1_epi8(static_cast<char>(threshold));
    while (x + 16 <= end && NonePaintable16(row + x, t)) x += 16;
    for (; x + 4 <= end; x += 4) {
      const int m = PaintableMask4(row + x, t);
      if (m != 0) return x + __builtin_ctz(m);
    }
  }
#endif
  for (; x < end; ++x)
    if (IsPaintable(row[x], threshold)) return x;
  return end;
}

int FindOutlineLeft(const engine::Color8* row, int x, int lo, int threshold) {
  if (threshold <= 0) return lo - 1;
#if defined(__SSE2__)
  if (threshold <= 255) {
    const __m128i t = _mm_set1_epi8(static_cast<char>(threshold));
    // Pixels x-3 .. x; the highest clear bit is the nearest outline.
    while (x - 15 >= lo && AllPaintable16(row + x - 15, t)) x -= 16;
    for (; x - 3 >= lo; x -= 4) {
      const int m = PaintableMask4(row + x - 3, t);
      if (m != 0xF) return x - 3 + (31 - __builtin_clz(~m & 0xF));
    }
  }
#endif
  for (; x >= lo; --x)
    if (!IsPaintable(row[x], threshold)) return x;
  return lo - 1;
}

}  // namespace paint
