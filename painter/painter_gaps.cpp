// The fills' copy of the line art with small outline gaps closed: made once per opening of a
// picture when CloseGaps is set, so that the lock and every fill read closed shapes at the
// cost of the plain art. The line art on screen stays as drawn. Then the outline planes the
// rim walks over and how far it reaches on this picture.
#include "painter/gap_closing.h"
#include "painter/outline_scan.h"
#include "painter/painter.h"

void Painter::CloseLineArtGaps() {
  closedArt_ = {};
  if (CloseGaps > 0 && !Pixels.empty())
    paint::CloseOutlineGaps(Pixels, texWidth, texHeight, paint::OutlineThreshold(tolerance),
                            CloseGaps, closedArt_);
  PrepareFillArt();
}

void Painter::PrepareFillArt() {
  fillPlanesOf_ = nullptr;
  rimReach_ = paint::kCrispRimReach;
  const LineArt art = Art();
  if (!art.Pixels) return;
  fillPlanes_.Build(art);
  fillPlanesOf_ = art.Pixels;
  // An enlarged picture's soft edges are as wide as it was enlarged: the rim goes that far.
  rimReach_ = MeasureRimReach(fillPlanes_);
}
