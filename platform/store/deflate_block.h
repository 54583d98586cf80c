// One deflate block with dynamic Huffman codes: the bit writer the painting writer's deflate
// stream goes through, the symbols its match search produces, and the block that codes them.
#pragma once

#include <cstdint>
#include <vector>

namespace engine::deflate {

inline constexpr int kMaxMatch = 258;  // deflate's longest match

// Bits go out least significant first; Huffman codes are stored bit-reversed to match.
class BitWriter {
public:
  explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}

  void Put(uint32_t bits, int count) {
    buffer_ |= uint64_t{bits} << used_;
    used_ += count;
    while (used_ >= 8) {
      out_.push_back(static_cast<uint8_t>(buffer_));
      buffer_ >>= 8;
      used_ -= 8;
    }
  }
  void Finish() {
    if (used_ > 0) out_.push_back(static_cast<uint8_t>(buffer_));
    buffer_ = 0;
    used_ = 0;
  }

private:
  std::vector<uint8_t>& out_;
  uint64_t buffer_ = 0;
  int used_ = 0;
};

// A literal byte (distance 0) or a match of length 3..258 at distance 1..32768.
struct Symbol {
  uint16_t literalOrLength;
  uint16_t distance;  // 0 for a literal
};

// Writes one block of symbols with Huffman codes fitted to them, ending in the end-of-block
// code; `last` marks the stream's final block.
void WriteBlock(BitWriter& bits, const std::vector<Symbol>& symbols, bool last);

}  // namespace engine::deflate
