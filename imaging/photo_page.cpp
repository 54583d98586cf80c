// The page from a photo: the steps in order, the simplification when a photo is too busy, and
// the drawing of the page from the working-size strokes.
#include "imaging/photo_page.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "imaging/photo_bridges.h"
#include "imaging/photo_grey.h"
#include "imaging/photo_lines.h"
#include "imaging/photo_regions.h"
#include "imaging/photo_smoothing.h"
#include "imaging/photo_strokes.h"

namespace photo_page {
namespace {

// Each harder step reaches this much further when smoothing, blurring and removing specks.
constexpr float kSimplerStep = 1.4f;
constexpr int kSimplerSteps = 5;
// A photo whose greys spread over less than this (fog, a blank wall) has no outlines to find.
constexpr float kMinSpread = 0.04f;
// The least working side, so that a small photo's strokes still keep their shape.
constexpr int kMinWorkSide = 384;
// Sizes as fractions of the working size's longer side: how far smoothing reaches, the blur
// that sets how fine a line is found, the widest gap closed and the longest bridged.
constexpr float kReach = 0.02f;
constexpr float kBlurDiv = 500;
constexpr float kCloseDiv = 120;
constexpr float kBridgeDiv = 24;
// The pen's half width, at least: lines stay visible on a phone held at arm's length.
constexpr float kPenDiv = 200;
// The grey step the smoothing stops at, and how much darker than its surroundings a pixel must
// be to start a line (strong) and to carry one on (a fraction of strong).
constexpr float kEdge = 0.12f;
constexpr float kStrong = 0.01f;
constexpr float kWeak = 0.5f;

struct Layout {
  int fittedW, fittedH;   // the photo fitted inside the page, in page pixels
  int workW, workH;       // the working size
  bool marginX, marginY;  // paper beside / above and below the photo on the page
  float fingertip;        // in working pixels
};

// Lines of the working greys, simplified `level` steps harder, shaped into strokes; regions
// counts the regions of at least a fingertip.
Plane Strokes(const Plane& grey, const Layout& l, int level, int& regions) {
  const float harder = std::pow(kSimplerStep, static_cast<float>(level));
  const float f = l.fingertip;
  const float side = static_cast<float>(std::max(l.workW, l.workH));
  Plane smooth = grey;
  SmoothKeepingEdges(smooth, side * kReach * harder, kEdge);
  LineSettings settings;
  settings.blur = std::max(1.0f, side / kBlurDiv) * harder;
  settings.strong = kStrong * (1 + 0.2f * level);
  settings.weak = settings.strong * kWeak;
  Mask lines = ExtractLines(smooth, settings);
  RemoveSpecks(lines, static_cast<int>(f * 0.8f * harder));
  BridgeGaps(lines, side / kBridgeDiv);
  CloseGaps(lines, std::max(1.5f, side / kCloseDiv));
  // Every line drawn with one pen along its centre: dark patches become outlines of even
  // width rather than blots, and short whiskers that close nothing go.
  lines = Skeleton(lines);
  PruneWhiskers(lines, static_cast<int>(f * 0.5f));
  Plane coverage = Thicken(lines, std::max(f / 16, side / kPenDiv));
  // Regions are counted, and tiny islands filled, with the page's paper around the photo, so
  // that regions reaching the photo's edge join the margin as they do on the page.
  const int padX = l.marginX, padY = l.marginY;
  Mask padded(l.workW + 2 * padX, l.workH + 2 * padY);
  for (int y = 0; y < l.workH; ++y)
    std::copy_n(&lines.v[static_cast<size_t>(y) * l.workW], l.workW, &padded.at(padX, y + padY));
  const auto fingertipArea = static_cast<int64_t>(std::numbers::pi_v<float> * f * f / 4);
  // Islands under half a fingertip are filled; those a little larger stay, to be tapped with
  // care, but only regions of a whole fingertip count towards the colourable range.
  FillSmallIslands(padded, fingertipArea / 2);
  for (int y = 0; y < l.workH; ++y)
    for (int x = 0; x < l.workW; ++x)
      if (padded.at(x + padX, y + padY)) coverage.at(x, y) = 1;
  regions = CountRegions(padded, fingertipArea);
  return coverage;
}

// The page: white paper, the strokes scaled up to the fitted photo's size in its middle.
engine::PixelTexture Draw(const Plane& coverage, const Layout& l, const PageSize& size) {
  engine::PixelTexture page(size.width, size.height);
  page.Fill(engine::Color8{255, 255, 255, 255});
  const int x0 = (size.width - l.fittedW) / 2, y0 = (size.height - l.fittedH) / 2;
  const float sx = static_cast<float>(l.workW) / l.fittedW;
  const float sy = static_cast<float>(l.workH) / l.fittedH;
  auto pixels = page.pixels();
  for (int y = 0; y < l.fittedH; ++y) {
    const float fy = std::clamp((y + 0.5f) * sy - 0.5f, 0.0f, l.workH - 1.0f);
    const int cy0 = static_cast<int>(fy), cy1 = std::min(cy0 + 1, l.workH - 1);
    const float ty = fy - cy0;
    engine::Color8* row = pixels.data() + static_cast<size_t>(y0 + y) * size.width + x0;
    for (int x = 0; x < l.fittedW; ++x) {
      const float fx = std::clamp((x + 0.5f) * sx - 0.5f, 0.0f, l.workW - 1.0f);
      const int cx0 = static_cast<int>(fx), cx1 = std::min(cx0 + 1, l.workW - 1);
      const float tx = fx - cx0;
      const float bottom =
          coverage.at(cx0, cy0) + (coverage.at(cx1, cy0) - coverage.at(cx0, cy0)) * tx;
      const float top =
          coverage.at(cx0, cy1) + (coverage.at(cx1, cy1) - coverage.at(cx0, cy1)) * tx;
      const float c = bottom + (top - bottom) * ty;
      const auto grey = static_cast<uint8_t>(std::lround(255.0f * (1.0f - c)));
      row[x] = engine::Color8{grey, grey, grey, 255};
    }
  }
  page.Apply();
  return page;
}

}  // namespace

Result MakePage(const engine::PixelTexture& photo, const PageSize& size) {
  Result r;
  if (photo.empty() || photo.height() == 0) {
    r.error = "the picture holds no pixels";
    return r;
  }
  if (size.width < kMinPageSide || size.height < kMinPageSide || size.width > kMaxPageSide ||
      size.height > kMaxPageSide) {
    r.error = "the page size is out of range";
    return r;
  }
  if (!std::isfinite(size.fingertip) || size.fingertip < 1 ||
      size.fingertip > std::min(size.width, size.height) / 2) {
    r.error = "the fingertip size is out of range";
    return r;
  }
  const double fit = std::min(static_cast<double>(size.width) / photo.width(),
                              static_cast<double>(size.height) / photo.height());
  Layout l;
  l.fittedW = std::clamp(static_cast<int>(std::lround(photo.width() * fit)), 1, size.width);
  l.fittedH = std::clamp(static_cast<int>(std::lround(photo.height() * fit)), 1, size.height);
  // Lines are found at no more detail than the photo has (an upscaled photo has only blurred
  // edges to give), but at enough for strokes to keep their shape, and at most kWorkSide.
  const int photoSide = std::max(photo.width(), photo.height());
  const int workSide = std::clamp(photoSide, kMinWorkSide, kWorkSide);
  const double work = std::min(1.0, static_cast<double>(workSide) / std::max(l.fittedW, l.fittedH));
  l.workW = std::max(1, static_cast<int>(std::lround(l.fittedW * work)));
  l.workH = std::max(1, static_cast<int>(std::lround(l.fittedH * work)));
  l.marginX = l.fittedW < size.width;
  l.marginY = l.fittedH < size.height;
  l.fingertip = static_cast<float>(size.fingertip * work);

  Plane grey = GreyAtSize(photo, l.workW, l.workH);
  if (StretchContrast(grey, 2.5f) < kMinSpread) {
    r.error = "no lines could be found in the picture";
    return r;
  }
  for (int level = 0; level < kSimplerSteps; ++level) {
    int regions = 0;
    const Plane coverage = Strokes(grey, l, level, regions);
    // Simplified until nothing was left: it was busy all over, with no outline standing out.
    if (regions < kMinRegions) {
      r.error = level == 0 ? "no lines could be found in the picture"
                           : "the picture has too many details to colour";
      return r;
    }
    if (regions <= kMaxRegions) {
      r.page = Draw(coverage, l, size);
      r.regions = regions;
      r.simplified = level;
      return r;
    }
  }
  r.error = "the picture has too many details to colour";
  return r;
}

}  // namespace photo_page
