// AudioBuffer: a sound loaded into the audio device, named by an id the device hands out. What
// it holds (decoded samples, an open music stream, a buffer of the page's decoder) is the
// backend's; clips and players only pass the handle on.
#pragma once

#include <cstdint>

namespace engine {

struct AudioBuffer {
  uint32_t id = 0;  // 0: no buffer (nothing could be loaded, or there is no device)

  explicit operator bool() const { return id != 0; }
  friend bool operator==(AudioBuffer, AudioBuffer) = default;
};

}  // namespace engine
