// TextureScale: rescales a PixelTexture in place by point sampling or bilinear filtering, the
// rows of the result split among worker threads, and makes scaled copies (nearest, bilinear or
// box average) on the calling thread. Every call keeps its working state to itself, so scalings
// may run at the same time on different textures.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/pixel_texture.h"

// One worker's share of the result: rows [start, end).
struct ThreadData {
  int start = 0;
  int end = 0;
  ThreadData(int s, int e) : start(s), end(e) {}
  bool operator==(const ThreadData&) const = default;
};

enum class ImageFilterMode : int32_t { Nearest = 0, Biliner = 1, Average = 2 };

class TextureScale {
public:
  // Rescale tex in place to newWidth x newHeight (each 1 .. PixelTexture::kMaxSide). processors
  // is how many slices to cut (0: the machine's processor count). False, with a log line and
  // the texture unchanged, for an empty texture or a size out of range.
  static bool Point(engine::PixelTexture& tex, int newWidth, int newHeight, int processors = 0);
  static bool Bilinear(engine::PixelTexture& tex, int newWidth, int newHeight, int processors = 0);

  // A copy of pSource scaled by pScale (each side rounded to the nearest integer, halves to
  // even). Reads beyond the last column or row take the edge. An empty texture, with a log
  // line, when the scale is not a finite positive number or the size leaves 1 .. kMaxSide.
  static engine::PixelTexture ResizeTexture(const engine::PixelTexture& pSource,
                                            ImageFilterMode pFilterMode, float pScale);

  // The row slices for newHeight rows on `processors` processors: one per processor, at most
  // one per row; the last takes the remainder and runs on the calling thread.
  static std::vector<ThreadData> Slices(int processors, int newHeight);
  // The machine's processor count, at least 1.
  static int ProcessorCount();

private:
  struct Job;
  static bool ThreadedScale(engine::PixelTexture& tex, int newWidth, int newHeight,
                            bool useBilinear, int processors);
  static void BilinearScale(const Job& job, ThreadData rows);
  static void PointScale(const Job& job, ThreadData rows);
  static engine::ColorF ColorLerpUnclamped(engine::ColorF c1, engine::ColorF c2, float value);
};
