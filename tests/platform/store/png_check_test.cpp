// PngProblem: whole pictures pass, and each way a file can be damaged is named.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>

#include "platform/store/png_check.h"

using namespace engine;

namespace {
// One intact PNG is damaged in several ways, and the text from PngProblem must name each kind of
// damage, or be empty for a whole file. This function makes that picture, a colour gradient whose
// largest values, 39 * 6 = 234 and 29 * 8 = 232, still fit in a byte. FirstData then finds where
// the compressed image data lies, so that the test can change bytes inside it and nowhere else.
std::vector<uint8_t> Picture() {
  PixelTexture t(40, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) t.SetPixel(x, y, Color8(uint8_t(x * 6), uint8_t(y * 8), 90, 255));
  return EncodePng(t, PngOptions::LibpngDefaults());
}

// Where the first IDAT chunk's data starts, and its length.
std::pair<size_t, uint32_t> FirstData(const std::vector<uint8_t>& png) {
  // Chunks start after the 8 signature bytes. Each has 4 bytes of length, 4 of type, the data and
  // 4 of checksum, so the next one is length + 12 further on: after an IHDR with 13 data bytes
  // that is 33.
  for (size_t at = 8; at + 12 <= png.size();) {
    const uint32_t length = (uint32_t{png[at]} << 24) | (uint32_t{png[at + 1]} << 16) |
                            (uint32_t{png[at + 2]} << 8) | png[at + 3];
    if (std::memcmp(&png[at + 4], "IDAT", 4) == 0) return {at + 8, length};
    at += length + 12;
  }
  return {0, 0};
}
}  // namespace

TEST(PngCheck, WholePicturesPassAndDamageIsNamed) {
  const std::vector<uint8_t> good = Picture();
  EXPECT_EQ(PngProblem(good), "");
  EXPECT_EQ(PngProblem(EncodePng(PixelTexture(3, 2))), "") << "our own writer";

  const auto [data, length] = FirstData(good);
  // Also stops the test when no IDAT chunk was found, since the length is then 0.
  ASSERT_GT(length, 20u);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* problem;
  };
  std::vector<Case> cases;
  cases.push_back({"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "not a PNG"});
  std::vector<uint8_t> cut(good.begin(), good.begin() + good.size() / 2);
  cases.push_back({"cut in half", cut, "PNG: cut off"});
  std::vector<uint8_t> flipped = good;
  flipped[data + length / 2] ^= 0x55;
  cases.push_back({"a flipped byte", flipped, "PNG: a damaged chunk"});
  // The same damage with the chunk's checksum made to fit: only inflating finds it.
  std::vector<uint8_t> resealed = flipped;
  // A PNG checksum covers the type and the data but not the length, so it starts 4 bytes before
  // the data and runs over length + 4 bytes.
  const uint32_t crc = static_cast<uint32_t>(crc32(0L, &resealed[data - 4], length + 4));
  // The checksum is stored with its highest byte first.
  for (int i = 0; i < 4; ++i) resealed[data + length + i] = uint8_t(crc >> (24 - 8 * i));
  cases.push_back({"damaged data, checksum fixed", resealed, "PNG: damaged image data"});
  // The end chunk carries no data, so it is exactly the last 12 bytes.
  std::vector<uint8_t> noEnd(good.begin(), good.end() - 12);
  cases.push_back({"no end chunk", noEnd, "PNG: cut off before its end"});
  // Only the start of the text is compared, so a message may go on with details.
  for (const Case& c : cases)
    EXPECT_EQ(PngProblem(c.bytes).rfind(c.problem, 0), 0u) << c.what << ": " << PngProblem(c.bytes);
  // The file is whole, but its width of 40 is over the limit of 20.
  EXPECT_NE(PngProblem(good, {.maxWidth = 20}), "");
}
