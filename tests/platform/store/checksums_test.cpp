// Crc32 and Adler32: published values, running over pieces, and zlib's results on buffers that
// reach every path (the tails of the wide steps, Adler's reduction runs, all-0xFF bytes).
#include <gtest/gtest.h>

#include <zlib.h>

#include <random>
#include <string_view>
#include <vector>

#include "platform/store/checksums.h"

using namespace engine;

namespace {
std::span<const uint8_t> Bytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

std::vector<uint8_t> Random(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> out(size);
  for (uint8_t& b : out) b = static_cast<uint8_t>(random());
  return out;
}
}  // namespace

TEST(Checksums, PublishedValues) {
  struct Case {
    std::string_view text;
    uint32_t crc, adler;
  };
  for (const Case& c : {
           Case{"", 0x00000000, 0x00000001},
           Case{"a", 0xE8B7BE43, 0x00620062},
           Case{"123456789", 0xCBF43926, 0x091E01DE},
           Case{"Wikipedia", 0xADAAC02E, 0x11E60398},
           Case{"IEND", 0xAE426082, 0x02D70121},  // every PNG's last chunk
           Case{"The quick brown fox jumps over the lazy dog", 0x414FA339, 0x5BDC0FDA},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Crc32(Bytes(c.text)), c.crc);
    EXPECT_EQ(Adler32(Bytes(c.text)), c.adler);
  }
}

TEST(Checksums, RunningOverPiecesEqualsTheWhole) {
  const std::vector<uint8_t> data = Random(20000, 7);
  const std::span<const uint8_t> all(data);
  for (size_t cut : {size_t{0}, size_t{1}, size_t{15}, size_t{16}, size_t{17}, size_t{5552},
                     size_t{5553}, size_t{12345}, data.size()}) {
    SCOPED_TRACE(cut);
    EXPECT_EQ(Crc32(all.subspan(cut), Crc32(all.first(cut))), Crc32(all));
    EXPECT_EQ(Adler32(all.subspan(cut), Adler32(all.first(cut))), Adler32(all));
  }
}

TEST(Checksums, MatchZlib) {
  std::vector<std::vector<uint8_t>> buffers;
  for (size_t size : {1, 7, 8, 15, 16, 17, 31, 100, 5551, 5552, 5553, 11105, 1 << 20})
    buffers.push_back(Random(size, static_cast<uint32_t>(size)));
  // The largest bytes make Adler's sums grow fastest between reductions.
  buffers.push_back(std::vector<uint8_t>(3 * 5552 + 5, 0xFF));
  for (const auto& b : buffers) {
    SCOPED_TRACE(b.size());
    const auto size = static_cast<uInt>(b.size());
    EXPECT_EQ(Crc32(b), crc32(0, b.data(), size));
    EXPECT_EQ(Adler32(b), adler32(1, b.data(), size));
    // From a value reached over earlier bytes.
    EXPECT_EQ(Crc32(b, 0x12345678), crc32(0x12345678, b.data(), size));
    EXPECT_EQ(Adler32(b, 0xFFF0FFF0), adler32(0xFFF0FFF0, b.data(), size));
  }
}
