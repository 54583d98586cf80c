// A colouring page made from a photo: the photo's outlines as dark lines on white paper, with
// closed regions a child can fill. Everything runs here, on the device, with no outside service.
#pragma once

#include <string>

#include "platform/core/pixel_texture.h"

namespace photo_page {

struct PageSize {
  int width = 0;  // the page's size in pixels: the photo is fitted inside it, centred, on white
  int height = 0;
  float fingertip = 40;  // a fingertip's width in page pixels: smaller specks are removed
};

struct Result {
  engine::PixelTexture page;  // opaque RGBA, dark lines on white; empty when refused
  std::string error;          // why the photo gives no page, when `page` is empty
};

// Makes a page from a decoded photo (row 0 at the bottom, as every PixelTexture). Refuses, with
// a reason a parent can read, an empty photo, a size out of range and a photo with no usable
// lines (a blank wall, a photo of fog).
Result MakePage(const engine::PixelTexture& photo, const PageSize& size);

}  // namespace photo_page
