// SVG pictures rasterised in-process (librsvg) into PixelTextures, at exactly the size asked.
// Limits: a request above SvgRasterLimits (each side, total pixels) is refused before any pixel
// memory is taken; a document that does not parse, or has no size when one side is left to its
// aspect ratio, is refused with a message. Never spawns a process, never writes a file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "platform/core/color.h"
#include "platform/core/pixel_texture.h"

namespace engine {

struct SvgRasterLimits {
  int maxSide = 8192;
  int64_t maxPixels = 64'000'000;  // below 8192 x 8192, so a square at the side limit is refused
};

struct SvgRasterResult {
  std::optional<PixelTexture> texture;  // set on success, row 0 at the bottom as usual
  std::string error;                    // set on failure

  bool ok() const { return texture.has_value(); }
};

// A width x height texture of the document, fitted in as its preserveAspectRatio says (centred,
// whole, by default). Zero on one side: that side follows the document's aspect ratio. The
// background is painted under the picture; transparent keeps the document's own transparency.
SvgRasterResult RasterizeSvg(std::span<const uint8_t> svg, int width, int height,
                             Color8 background = {0, 0, 0, 0}, SvgRasterLimits limits = {});
// The same for a file; a file that cannot be read is refused with its name in the message.
SvgRasterResult RasterizeSvgFile(const std::filesystem::path& svg, int width, int height,
                                 Color8 background = {0, 0, 0, 0}, SvgRasterLimits limits = {});

// A width x height texture of the background with the document drawn at the size and whole-
// pixel place FitInside (resample.h) gives for its own size, so that no line of it falls
// between two pixels. A document without a size of its own fills the texture as RasterizeSvg.
SvgRasterResult RasterizeSvgFitted(std::span<const uint8_t> svg, int width, int height,
                                   Color8 background, SvgRasterLimits limits = {});
SvgRasterResult RasterizeSvgFileFitted(const std::filesystem::path& svg, int width, int height,
                                       Color8 background, SvgRasterLimits limits = {});

// The document's own size in pixels (from its width and height, else its viewBox), or none
// when it does not parse or has no size; nothing is drawn.
std::optional<std::pair<double, double>> SvgDocumentSize(std::span<const uint8_t> svg);

// Whether this build draws SVG at all (the browser build has no SVG renderer).
bool SvgRasterAvailable();

// The file to draw a picture from: where SVG cannot be drawn, an SVG picture's PNG of the same
// name beside it (the build makes one for each built-in picture), when there is one; otherwise
// the picture itself.
std::filesystem::path DrawablePicture(const std::filesystem::path& picture);

}  // namespace engine
