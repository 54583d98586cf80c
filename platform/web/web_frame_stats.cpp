#include "platform/web/web_frame_stats.h"

#include <emscripten.h>

namespace engine {

double WebFrameStats::firstFrameEnd = -1;
double WebFrameStats::lastFrameMs = 0;
double WebFrameStats::frames = 0;

void WebFrameStats::Record(double start, double end) {
  if (firstFrameEnd < 0) {
    firstFrameEnd = end;
    // The page's loader hides its message once the game has drawn.
    // clang-format off
    EM_ASM({ if (Module.onFirstFrame) Module.onFirstFrame($0); }, end);
    // clang-format on
  }
  lastFrameMs = end - start;
  frames += 1;
  // A measurement in the page sets Module.cbFrameLog to an array to have every frame logged.
  // clang-format off
  EM_ASM({ if (Module.cbFrameLog) Module.cbFrameLog.push([$0, $1]); }, start, end - start);
  // clang-format on
}

}  // namespace engine

// Read by the page (Module._cb_...); plain numbers so that no string crosses for them.
extern "C" {
EMSCRIPTEN_KEEPALIVE double cb_first_frame_end() {
  return engine::WebFrameStats::firstFrameEnd;
}
EMSCRIPTEN_KEEPALIVE double cb_last_frame_ms() {
  return engine::WebFrameStats::lastFrameMs;
}
EMSCRIPTEN_KEEPALIVE double cb_frames() {
  return engine::WebFrameStats::frames;
}
}
