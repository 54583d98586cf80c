// Point and bilinear rescaling in place, the result's rows split among worker threads.
#include "imaging/texture_scale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/core/log.h"

using engine::Color8;
using engine::ColorF;
using engine::PixelTexture;

namespace {
// Byte to float channel, the same values as Color8::ToColorF without a division per read.
const std::array<float, 256> kByteToFloat = [] {
  std::array<float, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = i / 255.f;
  return t;
}();

ColorF ToFloat(Color8 c) {
  return {kByteToFloat[c.r], kByteToFloat[c.g], kByteToFloat[c.b], kByteToFloat[c.a]};
}

bool ValidSide(int side) {
  return side >= 1 && side <= PixelTexture::kMaxSide;
}
}  // namespace

// What one scaling shares with its workers. The workers read the source and write disjoint
// rows of the result, so nothing here needs a lock; the caller joins them before it goes on.
struct TextureScale::Job {
  const Color8* texColors;  // the source, row by row from the bottom row
  Color8* newColors;        // the result (the texture's own pixels, already resized)
  int w;                    // source width
  int h;                    // source height
  int w2;                   // result width
  float ratioX;             // source x step per result column
  float ratioY;             // source y step per result row
  // Bilinear: per result column, the two source columns and the blend between them, worked
  // out once instead of on every row.
  struct Column {
    int x0, x1;
    float lerp;
  };
  std::vector<Column> columns;
};

int TextureScale::ProcessorCount() {
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

std::vector<ThreadData> TextureScale::Slices(int processors, int newHeight) {
  std::vector<ThreadData> slices;
  if (newHeight < 1) return slices;
  const int cores = std::clamp(processors, 1, newHeight);
  const int slice = newHeight / cores;
  for (int i = 0; i < cores - 1; ++i) slices.emplace_back(slice * i, slice * (i + 1));
  slices.emplace_back(slice * (cores - 1), newHeight);
  return slices;
}

bool TextureScale::Point(PixelTexture& tex, int newWidth, int newHeight, int processors) {
  return ThreadedScale(tex, newWidth, newHeight, false, processors);
}

bool TextureScale::Bilinear(PixelTexture& tex, int newWidth, int newHeight, int processors) {
  return ThreadedScale(tex, newWidth, newHeight, true, processors);
}

bool TextureScale::ThreadedScale(PixelTexture& tex, int newWidth, int newHeight, bool useBilinear,
                                 int processors) {
  if (tex.empty() || !ValidSide(newWidth) || !ValidSide(newHeight)) {
    engine::Log("TextureScale: cannot scale " + std::to_string(tex.width()) + "x" +
                std::to_string(tex.height()) + " to " + std::to_string(newWidth) + "x" +
                std::to_string(newHeight));
    return false;
  }
  const int width = tex.width(), height = tex.height();
  // The result goes into a texture of its own and replaces tex at the end, so the workers read
  // tex's pixels where they are instead of from a copy.
  PixelTexture result(newWidth, newHeight, tex.name());
  result.SetFilterMode(tex.filterMode());
  result.SetWrapMode(tex.wrapMode());
  Job job{std::as_const(tex).pixels().data(),
          result.pixels().data(),
          width,
          height,
          newWidth,
          0,
          0,
          {}};
  const float fw = static_cast<float>(width), fh = static_cast<float>(height);
  const float nw = static_cast<float>(newWidth), nh = static_cast<float>(newHeight);
  if (useBilinear) {
    // A one-pixel side has no neighbour to blend with: every sample takes that pixel.
    job.ratioX = width > 1 ? 1.f / (nw / (fw - 1)) : 0.f;
    job.ratioY = height > 1 ? 1.f / (nh / (fh - 1)) : 0.f;
  } else {
    job.ratioX = fw / nw;
    job.ratioY = fh / nh;
  }
  if (useBilinear) {
    job.columns.resize(newWidth);
    for (int x = 0; x < newWidth; ++x) {
      const float fx = x * job.ratioX;
      const int xFloor = static_cast<int>(std::floor(fx));
      job.columns[x] = {xFloor, std::min(xFloor + 1, width - 1), fx - xFloor};
    }
  }
  auto work = useBilinear ? &TextureScale::BilinearScale : &TextureScale::PointScale;

  const int cores = processors > 0 ? processors : ProcessorCount();
  const std::vector<ThreadData> slices = Slices(cores, newHeight);
  std::vector<std::thread> workers;
  workers.reserve(slices.size() - 1);
  for (size_t i = 0; i + 1 < slices.size(); ++i) {
    try {
      workers.emplace_back(work, std::cref(job), slices[i]);
    } catch (const std::system_error&) {
      work(job, slices[i]);  // no thread to be had: this slice runs here instead
    }
  }
  // The calling thread does the last slice itself instead of idling.
  work(job, slices.back());
  for (std::thread& t : workers) t.join();
  tex = std::move(result);
  tex.Apply();
  return true;
}

void TextureScale::PointScale(const Job& job, ThreadData rows) {
  for (int y = rows.start; y < rows.end; ++y) {
    const int sourceRow = std::min(static_cast<int>(job.ratioY * y), job.h - 1);
    const Color8* in = job.texColors + static_cast<size_t>(sourceRow) * job.w;
    Color8* out = job.newColors + static_cast<size_t>(y) * job.w2;
    for (int x = 0; x < job.w2; ++x)
      out[x] = in[std::min(static_cast<int>(job.ratioX * x), job.w - 1)];
  }
}

void TextureScale::BilinearScale(const Job& job, ThreadData rows) {
  for (int y = rows.start; y < rows.end; ++y) {
    const float fy = y * job.ratioY;
    const int yFloor = static_cast<int>(std::floor(fy));
    const float yLerp = fy - yFloor;
    const Color8* row1 = job.texColors + static_cast<size_t>(yFloor) * job.w;
    const Color8* row2 =
        job.texColors + static_cast<size_t>(std::min(yFloor + 1, job.h - 1)) * job.w;
    Color8* out = job.newColors + static_cast<size_t>(y) * job.w2;
    for (int x = 0; x < job.w2; ++x) {
      const Job::Column& c = job.columns[x];
      const ColorF a = ColorLerpUnclamped(ToFloat(row1[c.x0]), ToFloat(row1[c.x1]), c.lerp);
      const ColorF b = ColorLerpUnclamped(ToFloat(row2[c.x0]), ToFloat(row2[c.x1]), c.lerp);
      out[x] = ColorLerpUnclamped(a, b, yLerp).ToColor8();
    }
  }
}

ColorF TextureScale::ColorLerpUnclamped(ColorF c1, ColorF c2, float value) {
  return {c1.r + (c2.r - c1.r) * value, c1.g + (c2.g - c1.g) * value, c1.b + (c2.b - c1.b) * value,
          c1.a + (c2.a - c1.a) * value};
}
