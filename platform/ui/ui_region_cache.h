// RegionCache: the parts of the interface that stay the same from frame to frame, served as a
// copy of their pixels. A region is a large opaque rectangle (a toolbar's bar) with everything
// drawn over it inside it: its pixels depend on those quads alone, since the bar replaces
// whatever was under it. When a region's quads, their textures' pixels and their materials are
// what they were the frame before, its pixels as drawn on the screen are copied into a
// screen-sized target, and from then on copied back, byte for byte, instead of drawing its
// quads, until something in it changes. Regions holding a render target's texture (its pixels
// change unseen) or a material that follows the time are always drawn.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/gfx/render_target.h"
#include "platform/ui/ui_draw_items.h"

namespace engine::UiRenderer {

class RegionCache {
public:
  // Takes out of items the quads of the regions it will copy, before the list is drawn; what
  // they draw with goes to hidden.
  void Serve(std::vector<Item>& items, DrawList& hidden);
  // After the list was drawn onto the active target: copies the served regions onto it (a list
  // that draw draws there), and keeps the pixels of those that stood still for a frame.
  void AfterDraw(const std::function<void(const DrawList&)>& draw);
  // Regions served from the cache by the last Serve.
  int served() const { return static_cast<int>(served_.size()); }
  // Lets the target go (its pixels are then drawn again when needed).
  void Clear();

private:
  struct Region {
    Area area;                   // the opaque rectangle's pixels
    size_t first = 0;            // its item
    std::vector<size_t> inside;  // the later items drawn over it
    std::vector<uint32_t> key;   // what its pixels depend on
  };
  struct Kept {
    std::vector<uint32_t> key;
    Area area;
    bool inTarget = false;
  };

  std::vector<Region> FindRegions(const std::vector<Item>& items) const;
  bool Describe(const std::vector<Item>& items, Region& region) const;

  std::unique_ptr<RenderTarget> target_;
  std::vector<Kept> kept_;       // this frame's regions
  std::vector<RectInt> served_;  // copied from the target this frame
  std::vector<size_t> toKeep_;   // kept_ entries whose pixels go into the target
  int idleFrames_ = 0;
};

}  // namespace engine::UiRenderer
