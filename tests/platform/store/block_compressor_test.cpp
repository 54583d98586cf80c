// BlockCompressor: round trips of flat and noisy blocks, and refusals of damaged blocks, wrong
// sizes and too little room.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/store/block_compressor.h"

using namespace engine;

namespace {
// Blocks are packed and unpacked in memory, and results are checked by size and content. This
// helper makes the packed input for the tests: it reserves the largest size that CompressBound
// allows, then shrinks the buffer to the count Compress returns. A return of 0 means failure and
// so leaves an empty vector.
std::vector<char> Compressed(const std::vector<char>& source) {
  std::vector<char> out(BlockCompressor::CompressBound(source.size()));
  out.resize(BlockCompressor::Compress(source, out));
  return out;
}
}  // namespace

TEST(BlockCompressor, FlatAndNoisyBlocksRoundTrip) {
  std::vector<char> flat(64 * 1024, 'w');
  std::vector<char> noise(4096);
  // The fixed seed gives the same noise on every run. Such bytes hardly shrink, which tests the
  // room that CompressBound reserves.
  std::mt19937 random(7);
  for (char& c : noise) c = static_cast<char>(random());
  for (const std::vector<char>* source : {&flat, &noise}) {
    const std::vector<char> packed = Compressed(*source);
    ASSERT_FALSE(packed.empty());
    std::vector<char> back(source->size());
    EXPECT_TRUE(BlockCompressor::Decompress(packed, back));
    EXPECT_EQ(back, *source);
  }
  // 65536 / 100 is 655, so the packed block must be smaller than 655 bytes.
  EXPECT_LT(Compressed(flat).size(), flat.size() / 100) << "flat colour shrinks many times over";
}

TEST(BlockCompressor, RefusesDamageWrongSizesAndTooLittleRoom) {
  const std::vector<char> source(10000, 'a');
  std::vector<char> packed = Compressed(source);
  std::vector<char> back(source.size());
  std::vector<char> shorter(source.size() - 1), longer(source.size() + 1);
  // The target must have exactly the original size: 9999 and 10001 bytes are both refused for a
  // block of 10000.
  EXPECT_FALSE(BlockCompressor::Decompress(packed, shorter));
  EXPECT_FALSE(BlockCompressor::Decompress(packed, longer));
  EXPECT_FALSE(BlockCompressor::Decompress(std::span(packed).first(packed.size() / 2), back));
  EXPECT_FALSE(BlockCompressor::Decompress({}, back));

  std::vector<char> tiny(4);
  EXPECT_EQ(BlockCompressor::Compress(source, tiny), 0u);
  // An input above the maximum has no bound, so 0 is returned in place of a size.
  EXPECT_EQ(BlockCompressor::CompressBound(BlockCompressor::maxInputSize() + 1), 0u);
  EXPECT_GE(BlockCompressor::CompressBound(100), 100u);
}
