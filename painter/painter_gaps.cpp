// The fills' copy of the line art with small outline gaps closed: made once per opening of a
// picture when CloseGaps is set, so that the lock and every fill read closed shapes at the
// cost of the plain art. The line art on screen stays as drawn.
#include "painter/gap_closing.h"
#include "painter/outline_scan.h"
#include "painter/painter.h"

void Painter::CloseLineArtGaps() {
  closedArt_ = {};
  if (CloseGaps <= 0 || Pixels.empty()) return;
  paint::CloseOutlineGaps(Pixels, texWidth, texHeight, paint::OutlineThreshold(tolerance),
                          CloseGaps, closedArt_);
}
