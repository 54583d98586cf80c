// The browser build's picture copies: the PNG is handed to the page as a download (a Blob
// behind a link with a download name, clicked), since a page has no pictures folder of its own.
// The browser decides where the file lands and what to do with a name it already has.
#include "platform/services/picture_export.h"

#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/png_codec.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// The page side is JavaScript, which clang-format does not know.
// clang-format off
EM_JS(int, OfferDownload, (const uint8_t* bytes, uint32_t size, const char* name), {
  try {
    // A copy: the program's memory may move when it grows.
    const blob = new Blob([HEAPU8.slice(bytes, bytes + size)], {type: "image/png"});
    const url = URL.createObjectURL(blob);
    const link = document.createElement("a");
    link.href = url;
    link.download = UTF8ToString(name);
    link.style.display = "none";
    document.body.appendChild(link);
    link.click();
    link.remove();
    // The browser reads the Blob after the click has returned; it is let go a minute later.
    setTimeout(() => URL.revokeObjectURL(url), 60000);
    return 1;
  } catch (e) {
    console.warn("the picture could not be offered as a download: " + e);
    return 0;
  }
});
// clang-format on
}  // namespace

fs::path PicturesFolder() {
  return {};
}

fs::path ExportPicture(const std::string& stem, const PixelTexture& texture) {
  const std::vector<uint8_t> png = EncodePng(texture);
  if (png.empty()) {
    Log("ExportPicture: the picture could not be encoded");
    return {};
  }
  const std::string name = SafePictureStem(stem) + ".png";
  if (!OfferDownload(png.data(), static_cast<uint32_t>(png.size()), name.c_str())) {
    Log("ExportPicture: the page did not take the download of " + name);
    return {};
  }
  return name;
}

}  // namespace engine
