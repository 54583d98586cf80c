// The steps of the interface's draw list (ui_renderer.h), shared by the renderer and its region
// cache: the frame's quads in drawing order with their clips, those no pixel of which would
// show left out, and the batches they make.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/ui/graphic.h"
#include "platform/ui/ui_renderer.h"

namespace engine::UiRenderer {

struct Clip {
  bool on = false;
  RectInt rect;  // screen pixels
};

// Screen rectangle in pixels, as floats: [x0, x1) x [y0, y1).
struct Area {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  bool Contains(const Area& o) const {
    return o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1;
  }
  bool Overlaps(const Area& o) const { return !Intersect(o).empty(); }
  Area Intersect(const Area& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
};

// A quad to draw, the clip it draws under and the pixels it may touch (its corners' box within
// the screen and the clip).
struct Item {
  UiQuad quad;
  Clip clip;
  Area reach;
};

// Whether the quad's corners make a rectangle with sides along the screen's axes.
bool AxisAligned(const UiQuad& q);
// The frame's quads, back to front, without those that would change no pixel; what those drew
// with goes to hidden's hiddenTextures and hiddenMaterials.
std::vector<Item> CollectItems(DrawList& hidden);
// Adds the items' quads to the list as batches.
void AddBatches(const std::vector<Item>& items, DrawList& list);
// Counts what a left-out item drew with among the list's hidden textures and materials.
void AddHidden(const UiQuad& q, DrawList& list);

}  // namespace engine::UiRenderer
