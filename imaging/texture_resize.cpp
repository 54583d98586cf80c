// ResizeTexture: a scaled copy of a texture by nearest, bilinear or box-average sampling, on
// the calling thread.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "imaging/texture_scale.h"
#include "platform/core/log.h"

using engine::ColorF;
using engine::PixelTexture;

// Walks the result pixel by pixel, maps each pixel back to a spot in the source and fills it by
// the chosen filter. The source is only read, and a refused request comes back as an empty
// texture.
PixelTexture TextureScale::ResizeTexture(const PixelTexture& pSource, ImageFilterMode pFilterMode,
                                         float pScale) {
  // The sides stay floats until the range check has passed, so no out-of-range value is cast to
  // int. A 5x3 source at 0.5 gives 2.5 and 1.5, and both round to 2.
  const float sx = static_cast<float>(pSource.width()), sy = static_cast<float>(pSource.height());
  // Halves round to even (the default rounding mode).
  const float W = std::nearbyint(sx * pScale), H = std::nearbyint(sy * pScale);
  const float maxSide = static_cast<float>(PixelTexture::kMaxSide);
  if (pSource.empty() || !std::isfinite(pScale) || !(W >= 1 && H >= 1) || W > maxSide ||
      H > maxSide) {
    engine::Log("TextureScale: cannot resize " + std::to_string(pSource.width()) + "x" +
                std::to_string(pSource.height()) + " by " + std::to_string(pScale));
    return {};
  }
  const std::vector<ColorF> src = pSource.GetPixelsF();
  const int width = pSource.width(), height = pSource.height();
  const int rw = static_cast<int>(W), rh = static_cast<int>(H);
  // Size of one result pixel in source pixels.
  const float px = sx / W, py = sy / H;
  // Clamps because a filter may ask for one column or row past the end: doubling 4 columns puts
  // result column 7 at 3.5, which Nearest rounds to 4 and this brings back to 3.
  auto at = [&](int x, int y) {
    return src[static_cast<size_t>(std::clamp(y, 0, height - 1)) * width +
               std::clamp(x, 0, width - 1)];
  };
  auto lerp = [](ColorF a, ColorF b, float t) {
    return ColorF::Lerp(a, b, std::clamp(t, 0.f, 1.f));
  };

  std::vector<ColorF> colors(static_cast<size_t>(rw) * rh, ColorF::Clear());
  for (int y = 0; y < rh; ++y) {
    for (int x = 0; x < rw; ++x) {
      // The result pixel's lower-left corner in source pixels.
      const float cx = x / W * sx, cy = y / H * sy;
      ColorF& out = colors[static_cast<size_t>(y) * rw + x];
      switch (pFilterMode) {
        case ImageFilterMode::Nearest:
          out = at(static_cast<int>(std::nearbyint(cx)), static_cast<int>(std::nearbyint(cy)));
          break;
        case ImageFilterMode::Biliner: {
          // On a whole coordinate floor and ceil name the same column or row and the blend is 0,
          // so the source pixel passes through unmixed.
          const float fx = std::floor(cx), fy = std::floor(cy);
          const int x0 = static_cast<int>(fx), x1 = static_cast<int>(std::ceil(cx));
          const int y0 = static_cast<int>(fy), y1 = static_cast<int>(std::ceil(cy));
          const ColorF top = lerp(at(x0, y0), at(x1, y0), cx - fx);
          const ColorF bottom = lerp(at(x0, y1), at(x1, y1), cx - fx);
          out = lerp(top, bottom, cy - fy);
          break;
        }
        case ImageFilterMode::Average: {
          // The window is one result pixel in size, centred on (cx, cy), widened to whole source
          // pixels and cut at the edges. Halving 8 columns gives px = 2: result column 1 has cx =
          // 2 and averages columns 1 and 2, while result column 0 keeps column 0 alone.
          const int xFrom = static_cast<int>(std::max(std::floor(cx - px * 0.5f), 0.f));
          const int xTo = static_cast<int>(std::min(std::ceil(cx + px * 0.5f), sx));
          const int yFrom = static_cast<int>(std::max(std::floor(cy - py * 0.5f), 0.f));
          const int yTo = static_cast<int>(std::min(std::ceil(cy + py * 0.5f), sy));
          ColorF sum = ColorF::Clear();
          float count = 0;
          for (int iy = yFrom; iy < yTo; ++iy)
            for (int ix = xFrom; ix < xTo; ++ix) {
              sum = sum + src[static_cast<size_t>(iy) * width + ix];
              count += 1;
            }
          // The divisor is the number of pixels summed, so a window cut at an edge is not
          // darkened.
          if (count > 0) out = {sum.r / count, sum.g / count, sum.b / count, sum.a / count};
          break;
        }
        default:
          break;  // an unknown filter leaves the pixel transparent black
      }
    }
  }
  PixelTexture result(rw, rh, pSource.name());
  result.SetPixels(colors);
  result.Apply();
  return result;
}
