// Fast lossless compression of memory blocks (LZ4 underneath), for data kept in memory for a
// while and read back whole, such as undo pictures. The compressed form is not a file format:
// it is read back only by this build, with the block's original size known to the caller.
#pragma once

#include <cstddef>
#include <span>

namespace engine::BlockCompressor {

// The largest block Compress takes (a little under 2 GiB).
size_t maxInputSize();

// Room Compress may need for a block of size bytes; 0 when size is beyond maxInputSize().
size_t CompressBound(size_t size);

// Compresses source into dest; the compressed size, or 0 when it did not fit into dest or the
// source is too large.
size_t Compress(std::span<const char> source, std::span<char> dest);

// Restores a compressed block into dest, which must be exactly the original size. False when
// the block is damaged or does not give exactly dest.size() bytes; dest may then hold anything.
bool Decompress(std::span<const char> block, std::span<char> dest);

}  // namespace engine::BlockCompressor
