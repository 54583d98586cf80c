// The browser build has no SVG renderer: the game's own pictures come with PNGs made when the
// assets are built (DrawablePicture picks them), so only an edition's SVG files would come
// here, and they are refused with a message (the caller then shows its missing-picture sprite).
#include "platform/imaging/svg_raster.h"

namespace engine {

SvgRasterResult RasterizeSvg(std::span<const uint8_t>, int, int, Color8, SvgRasterLimits) {
  return {std::nullopt, "SVG pictures are not drawn in the browser build; use PNG"};
}

SvgRasterResult RasterizeSvgFile(const std::filesystem::path& svg, int, int, Color8,
                                 SvgRasterLimits) {
  return {std::nullopt, "'" + svg.string() + "': SVG pictures are not drawn in the browser build"};
}

SvgRasterResult RasterizeSvgFitted(std::span<const uint8_t>, int, int, Color8, SvgRasterLimits) {
  return {std::nullopt, "SVG pictures are not drawn in the browser build; use PNG"};
}

SvgRasterResult RasterizeSvgFileFitted(const std::filesystem::path& svg, int, int, Color8,
                                       SvgRasterLimits) {
  return {std::nullopt, "'" + svg.string() + "': SVG pictures are not drawn in the browser build"};
}

std::optional<std::pair<double, double>> SvgDocumentSize(std::span<const uint8_t>) {
  return std::nullopt;
}

bool SvgRasterAvailable() {
  return false;
}

}  // namespace engine
