// The first form of the photo's page: the photo fitted to the page, darker-than-average pixels as
// lines. The full pipeline (smoothing, line extraction, speck removal, gap closing) replaces it.
#include "imaging/photo_page.h"

#include <algorithm>

namespace photo_page {

Result MakePage(const engine::PixelTexture& photo, const PageSize& size) {
  Result r;
  if (photo.empty()) {
    r.error = "the picture holds no pixels";
    return r;
  }
  if (size.width <= 0 || size.height <= 0 || size.width > engine::PixelTexture::kMaxSide ||
      size.height > engine::PixelTexture::kMaxSide) {
    r.error = "the page size is out of range";
    return r;
  }
  const float scale = std::min(static_cast<float>(size.width) / photo.width(),
                               static_cast<float>(size.height) / photo.height());
  const int w = std::max(1, static_cast<int>(photo.width() * scale));
  const int h = std::max(1, static_cast<int>(photo.height() * scale));
  const int x0 = (size.width - w) / 2, y0 = (size.height - h) / 2;
  engine::PixelTexture page(size.width, size.height);
  page.Fill(engine::Color8{255, 255, 255, 255});
  bool anyLine = false;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const engine::Color8 c =
          photo.GetPixel(static_cast<int>(x / scale), static_cast<int>(y / scale));
      const int grey = (c.r * 77 + c.g * 150 + c.b * 29) >> 8;
      if (grey < 64) {
        page.SetPixel(x0 + x, y0 + y, engine::Color8{0, 0, 0, 255});
        anyLine = true;
      }
    }
  if (!anyLine) {
    r.error = "no lines could be found in the picture";
    return r;
  }
  r.page = std::move(page);
  return r;
}

}  // namespace photo_page
