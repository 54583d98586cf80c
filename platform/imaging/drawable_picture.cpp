// Which file a picture is drawn from: an SVG, or where no SVG can be drawn, the PNG made of it.
#include <cctype>
#include <string>
#include <system_error>

#include "platform/imaging/svg_raster.h"

namespace engine {

std::filesystem::path DrawablePicture(const std::filesystem::path& picture) {
  std::string ext = picture.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext != ".svg" || SvgRasterAvailable()) return picture;
  std::filesystem::path png = picture;
  png.replace_extension(".png");
  std::error_code ec;
  return std::filesystem::is_regular_file(png, ec) ? png : picture;
}

}  // namespace engine
