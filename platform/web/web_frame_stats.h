// Frame facts the page reads for its measurements (the browser test): when the first frame
// finished and how long each frame's work took, on the page's clock (performance.now()); while
// the page keeps an array in Module.cbFrameLog, each frame adds [start, milliseconds of work].
#pragma once

namespace engine {

struct WebFrameStats {
  // One frame's work began at start and ended at end (milliseconds of the page's clock).
  static void Record(double start, double end);

  static double firstFrameEnd;  // -1 before the first frame
  static double lastFrameMs;
  static double frames;
};

}  // namespace engine
