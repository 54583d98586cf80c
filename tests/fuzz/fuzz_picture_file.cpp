// A picture file a grown-up hands the game (a dropped file, --add-picture, the browser's file
// input): any bytes must be refused with a reason or decoded within the limits; never a crash,
// never an allocation beyond them (ASan's allocator limit catches one).
#include <cstddef>
#include <cstdint>

#include "platform/core/log.h"
#include "platform/imaging/image_decode.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::SetLogEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Limits small enough that the fuzzer reaches the reduced decode and the refusals quickly.
  const engine::ImageLimits limits{.maxHeaderPixels = 1u << 22,
                                   .maxSide = 4096,
                                   .maxDecodedPixels = 1u << 18,
                                   .maxPngPixels = 1u << 18};
  const engine::ImageDecodeResult r = engine::DecodeImage({data, size}, limits);
  if (r.ok() == !r.error.empty()) __builtin_trap();
  if (r.ok()) {
    const uint64_t pixels = uint64_t(r.texture->width()) * uint64_t(r.texture->height());
    if (pixels == 0 || pixels > limits.maxDecodedPixels) __builtin_trap();
  }
  return 0;
}
