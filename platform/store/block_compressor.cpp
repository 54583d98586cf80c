// BlockCompressor over LZ4's block API (no frame format: the caller keeps the sizes).
#include "platform/store/block_compressor.h"

#include <lz4.h>

#include <algorithm>
#include <cstdint>

namespace engine::BlockCompressor {

size_t maxInputSize() {
  return LZ4_MAX_INPUT_SIZE;
}

size_t CompressBound(size_t size) {
  // Checked before the cast, since LZ4 takes sizes as int.
  if (size > maxInputSize()) return 0;
  return static_cast<size_t>(LZ4_compressBound(static_cast<int>(size)));
}

size_t Compress(std::span<const char> source, std::span<char> dest) {
  if (source.size() > maxInputSize()) return 0;
  // A larger dest is still usable, so its size is capped to what an int holds instead of being
  // refused.
  const int room = static_cast<int>(std::min<size_t>(dest.size(), INT32_MAX));
  const int packed =
      LZ4_compress_default(source.data(), dest.data(), static_cast<int>(source.size()), room);
  return packed > 0 ? static_cast<size_t>(packed) : 0;
}

bool Decompress(std::span<const char> block, std::span<char> dest) {
  // Both sizes must fit an int before the casts below.
  if (block.size() > INT32_MAX || dest.size() > INT32_MAX) return false;
  const int size = static_cast<int>(dest.size());
  // LZ4 returns the number of bytes written, or a negative value for a damaged block, so this one
  // comparison rejects both errors and short output.
  return LZ4_decompress_safe(block.data(), dest.data(), static_cast<int>(block.size()), size) ==
         size;
}

}  // namespace engine::BlockCompressor
