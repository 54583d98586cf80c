/*
 * Saves a texture as a new PNG in the user's pictures folder. ExportPicture finds the folder and
 * encodes in memory first, so either failure returns before the disk is touched. Only then does it
 * create the folder, choose a free name and write.
 */
#include "platform/services/picture_export.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

#include "platform/core/log.h"
#include "platform/store/png_codec.h"

namespace engine {
namespace fs = std::filesystem;

fs::path PicturesFolder() {
  // A variable set to an empty string counts as unset, so HOME still gets its turn.
  for (const char* name : {"XDG_PICTURES_DIR", "HOME"})
    if (const char* v = std::getenv(name); v && *v) return fs::path(v);
  return {};
}

fs::path ExportPicture(const std::string& stem, const PixelTexture& texture) {
  const fs::path folder = PicturesFolder();
  if (folder.empty()) {
    Log("ExportPicture: no pictures folder (XDG_PICTURES_DIR and HOME unset)");
    return {};
  }
  const std::vector<uint8_t> png = EncodePng(texture);
  if (png.empty()) {
    Log("ExportPicture: the picture could not be encoded");
    return {};
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  const std::string base = SafePictureStem(stem);
  fs::path file = folder / (base + ".png");
  // If a.png and a-2.png exist, n reaches 3 and a-3.png is used. The last name tried ends in -999.
  for (int n = 2; fs::exists(file, ec) && n < 1000; ++n)
    file = folder / (base + "-" + std::to_string(n) + ".png");
  if (fs::exists(file, ec)) {
    Log("ExportPicture: too many copies named " + base + " in " + folder.string());
    return {};
  }
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  out.close();
  // Closing first flushes buffered bytes, so a late write error shows here too; the partial file
  // is then removed.
  if (!out) {
    Log("ExportPicture: cannot write " + file.string());
    fs::remove(file, ec);
    return {};
  }
  return file;
}

}  // namespace engine
