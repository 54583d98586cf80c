// The paint textures: glitter and pattern images that tile seamlessly, their round swatches, and
// the sparkle map the animated glitter can twinkle with.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/paintgen/image.h"

namespace paintgen {

inline constexpr int kTileSize = 256;
inline constexpr int kSwatchSize = 128;

struct Texture {
  std::string name;  // file name without the extension
  std::function<Image()> make;
};

// Every texture the generator can write: glitters, patterns, their swatches, the sparkle map.
const std::vector<Texture>& textures();

// A round swatch of a tileable texture: its centre cut out as an anti-aliased disc on transparency.
Image roundSwatch(const Image& tile, int size);

}  // namespace paintgen
