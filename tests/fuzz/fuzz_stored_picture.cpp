// A stored picture as the settings store gives it back: Base64 text, then PNG bytes decoded
// within the stored-picture reader's limit. Any text must be refused or decoded; never a crash, never an
// allocation beyond the limit (ASan's allocator limit catches one).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/log.h"
#include "platform/store/base64.h"
#include "platform/store/png_check.h"
#include "platform/store/png_codec.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::SetLogEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The text as a stored value, and the same bytes as a PNG that skipped Base64.
  const auto bytes = engine::Base64Decode(text);
  // The pixel count TextureStore::kMaxPixels allows (four times 1080 x 1920).
  const engine::PngLimits limits{.maxPixels = 4 * 1080 * 1920};
  if (bytes) {
    // Canonical text round-trips exactly.
    if (engine::Base64Encode(*bytes) != text) __builtin_trap();
    engine::DecodePng(*bytes, limits);
  }
  engine::PngDecodeResult raw = engine::DecodePng({data, size}, limits);
  const std::string problem = engine::PngProblem({data, size}, limits);
  engine::PngProblem({data, size}, limits, false);
  if (raw.ok()) {
    // The quick check may still refuse what the decoder takes: libpng lets a damaged or
    // misplaced ancillary chunk pass with a warning, the check does not (stricter is safe).
    (void)problem;
    // A decoded picture encodes again and decodes to the same size.
    const auto again = engine::DecodePng(engine::EncodePng(*raw.texture), limits);
    if (!again.ok() || again.texture->width() != raw.texture->width() ||
        again.texture->height() != raw.texture->height())
      __builtin_trap();
  }
  return 0;
}
