// The browser's picture source: the page's file input (#picture-input, which offers the
// phone's camera), its file decoded by the browser itself (createImageBitmap, then a canvas's
// pixels), so whatever the camera writes (HEIC on iOS included) is read. A picture larger than
// the decoded limit is scaled down by the browser while it decodes; the pixels are copied into
// the program and delivered as on the desktop (picture_delivery.cpp).
#include "platform/services/picture_source.h"

#include <emscripten.h>

#include <cstdint>
#include <cstring>

#include "platform/imaging/image_decode.h"

namespace engine::picture_source {
namespace {
// The page side is JavaScript, which clang-format does not know.
// clang-format off
EM_JS(int, OpenFileInput, (double maxPixels, double maxFileBytes), {
  const input = document.getElementById("picture-input");
  if (!input) return 0;
  if (!input.colorbookBound) {
    input.colorbookBound = true;
    input.addEventListener("change", async () => {
      const file = input.files && input.files[0];
      // The same file chosen again is a new choice.
      input.value = "";
      if (!file) return;
      const refuse = (text) => {
        const size = lengthBytesUTF8(text) + 1, at = _malloc(size);
        stringToUTF8(text, at, size);
        const name = lengthBytesUTF8(file.name) + 1, nameAt = _malloc(name);
        stringToUTF8(file.name, nameAt, name);
        _cb_picture_refused(at, nameAt);
        _free(at);
        _free(nameAt);
      };
      if (file.size === 0) return refuse("The file is empty.");
      if (file.size > maxFileBytes) return refuse("The file is too large.");
      let bitmap;
      try {
        bitmap = await createImageBitmap(file);
      } catch (e) {
        return refuse("This file is not a picture the browser can read.");
      }
      let w = bitmap.width, h = bitmap.height;
      if (w === 0 || h === 0) return refuse("The picture has no pixels.");
      if (w * h > maxPixels) {
        // Decoded again at a size within the limit, in its own proportions.
        const k = Math.sqrt(maxPixels / (w * h));
        w = Math.max(1, Math.floor(w * k));
        h = Math.max(1, Math.floor(h * k));
        bitmap.close();
        bitmap = await createImageBitmap(file, {resizeWidth: w, resizeHeight: h, resizeQuality: "high"});
      }
      const canvas = typeof OffscreenCanvas !== "undefined" ? new OffscreenCanvas(w, h)
                                                             : Object.assign(document.createElement("canvas"), {width: w, height: h});
      const context = canvas.getContext("2d");
      context.drawImage(bitmap, 0, 0);
      bitmap.close();
      const rgba = context.getImageData(0, 0, w, h).data;
      const at = _malloc(rgba.length);
      if (!at) return refuse("The picture is too large.");
      HEAPU8.set(rgba, at);
      const name = lengthBytesUTF8(file.name) + 1, nameAt = _malloc(name);
      stringToUTF8(file.name, nameAt, name);
      _cb_picture_picked(at, w, h, nameAt);
      _free(at);
      _free(nameAt);
    });
  }
  input.click();
  return 1;
});
// clang-format on
}  // namespace

bool Request() {
  const ImageLimits limits;
  return OpenFileInput(static_cast<double>(limits.maxDecodedPixels),
                       static_cast<double>(limits.maxFileBytes)) != 0;
}

}  // namespace engine::picture_source

extern "C" {
// The page's decoded picture: width x height RGBA pixels, top row first.
EMSCRIPTEN_KEEPALIVE void cb_picture_picked(const uint8_t* rgba, int width, int height,
                                            const char* name) {
  engine::picture_source::Picked picked;
  picked.name = name ? name : "";
  engine::PixelTexture texture(width, height, "photo");
  if (texture.width() != width || texture.height() != height || !rgba) {
    picked.error = "The picture is too large.";
  } else {
    std::span<uint8_t> out = texture.bytes();
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    // The page's rows run top down; a texture's row 0 is its bottom.
    for (int y = 0; y < height; ++y)
      std::memcpy(out.data() + static_cast<size_t>(height - 1 - y) * rowBytes,
                  rgba + static_cast<size_t>(y) * rowBytes, rowBytes);
    picked.picture = std::move(texture);
  }
  engine::picture_source::Deliver(std::move(picked));
}

EMSCRIPTEN_KEEPALIVE void cb_picture_refused(const char* why, const char* name) {
  engine::picture_source::Deliver({std::nullopt, why ? why : "", name ? name : ""});
}
}
