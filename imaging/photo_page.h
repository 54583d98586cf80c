// A colouring page made from a photo: the photo's outlines as dark lines on white paper, with
// closed regions a child can fill. Everything runs here, on the device, with no outside service.
//
// The steps (each in its own file): greys at a working size of at most kWorkSide pixels a side
// (photo_grey), edge-keeping smoothing (photo_smoothing), lines where the photo is darker than
// its surroundings (photo_lines), specks removed (photo_regions), faded gaps bridged from line
// ends (photo_bridges) and closed with a disc, every line redrawn along its centre with one
// round pen of a visible width and soft rims (photo_strokes), and islands under half a
// fingertip filled. A photo that gives too many regions is simplified harder, step by step;
// one still too busy after the last step is refused.
//
// Limits: page sides kMinPageSide .. kMaxPageSide; a page is refused with fewer than
// kMinRegions or more than kMaxRegions regions of at least a fingertip's area.
#pragma once

#include <string>

#include "platform/core/pixel_texture.h"

namespace photo_page {

constexpr int kMinPageSide = 32;
constexpr int kMaxPageSide = 4096;
// The longest side the lines are found at: a page is drawn from it, scaled up with soft edges.
constexpr int kWorkSide = 1024;
// Regions of at least a fingertip's area a page may have: at least an inside and an outside,
// and no more than a small child colours without giving up.
constexpr int kMinRegions = 2;
constexpr int kMaxRegions = 60;

struct PageSize {
  int width = 0;  // the page's size in pixels: the photo is fitted inside it, centred, on white
  int height = 0;
  float fingertip = 40;  // a fingertip's width in page pixels: smaller specks are removed
};

struct Result {
  engine::PixelTexture page;  // opaque RGBA, dark lines on white; empty when refused
  std::string error;          // why the photo gives no page, when `page` is empty
  int regions = 0;            // regions of at least a fingertip's area, when made
  int simplified = 0;         // how many times the photo was simplified harder to get there
};

// Makes a page from a decoded photo (row 0 at the bottom, as every PixelTexture). Refuses, with
// a reason a parent can read, an empty photo, a size out of range, a photo with no usable lines
// (a blank wall, a photo of fog) and one too busy to colour even when simplified.
Result MakePage(const engine::PixelTexture& photo, const PageSize& size);

}  // namespace photo_page
