// Decoding the pictures a grown-up hands the game: JPEG and PNG come out right side up and
// within the decoded limit (a large JPEG at a reduced scale), and every bad file is refused
// with a sentence that says why, from fixtures made here.
#include "platform/imaging/image_decode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/store/checksums.h"
#include "platform/store/png_codec.h"
#include "tests/harness/temp_dir.h"
#include "tests/platform/imaging/photo_fixtures.h"

using engine::Color8;
using engine::DecodeImage;
using engine::PixelTexture;

namespace {

// Red above, blue below (a texture's row 0 is its bottom).
PixelTexture RedOverBlue(int w, int h) {
  PixelTexture t(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      t.SetPixel(x, y, y >= h / 2 ? Color8{220, 20, 20, 255} : Color8{20, 20, 220, 255});
  return t;
}

void PutBigEndian(std::vector<uint8_t>& b, size_t at, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * (bytes - 1 - i)));
}

// The signature and a header chunk (with its right checksum) claiming that size, no pixels.
std::vector<uint8_t> PngHeader(uint32_t w, uint32_t h) {
  std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D',
                            'R',  0,   0,   0,   0,    0,    0,    0,    0, 8, 6, 0,  0,   0};
  PutBigEndian(b, 16, w, 4);
  PutBigEndian(b, 20, h, 4);
  b.resize(33);
  PutBigEndian(b, 29, engine::Crc32(std::span(b).subspan(12, 17)), 4);
  return b;
}

// A JPEG whose frame header claims another size.
std::vector<uint8_t> JpegClaiming(uint16_t w, uint16_t h) {
  std::vector<uint8_t> b = photo_fixtures::Jpeg(RedOverBlue(64, 48));
  for (size_t i = 2; i + 8 < b.size(); ++i)
    if (b[i] == 0xFF && b[i + 1] == 0xC0) {
      PutBigEndian(b, i + 5, h, 2);
      PutBigEndian(b, i + 7, w, 2);
      break;
    }
  return b;
}

std::vector<uint8_t> Cut(std::vector<uint8_t> b, size_t size) {
  b.resize(size);
  return b;
}

}  // namespace

TEST(ImageDecode, RefusesEveryBadFileWithItsReason) {
  const std::vector<uint8_t> jpeg = photo_fixtures::Jpeg(photo_fixtures::House(320, 240));
  std::vector<uint8_t> png = engine::EncodePng(RedOverBlue(64, 48));
  std::vector<uint8_t> flipped = png;
  flipped[flipped.size() - 20] ^= 0x5A;  // inside the image data, its checksum now wrong
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* says;
  } cases[] = {
      {"an empty file", {}, "empty"},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "not a picture"},
      {"a JPEG cut in half", Cut(jpeg, jpeg.size() / 2), "damaged"},
      {"a JPEG cut inside its header", Cut(jpeg, 40), "damaged"},
      {"a PNG with a damaged byte", flipped, "damaged"},
      {"a PNG cut short", Cut(png, png.size() - 30), "damaged"},
      {"a huge JPEG", JpegClaiming(30000, 30000), "too large"},
      {"a JPEG beyond the pixel count", JpegClaiming(12000, 12000), "too large"},
      {"a huge PNG", PngHeader(40000, 40000), "too large"},
      {"a PNG beyond the decoded limit", PngHeader(5000, 5000), "too large"},
      {"a PNG of no pixels", PngHeader(0, 48), "no pixels"},
      {"a JPEG of no rows", JpegClaiming(64, 0), "no pixels"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const engine::ImageDecodeResult r = DecodeImage(c.bytes);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
  }
}

TEST(ImageDecode, JpegAndPngComeOutRightSideUp) {
  const PixelTexture picture = RedOverBlue(64, 48);
  for (bool jpeg : {true, false}) {
    SCOPED_TRACE(jpeg ? "JPEG" : "PNG");
    const engine::ImageDecodeResult r =
        DecodeImage(jpeg ? photo_fixtures::Jpeg(picture) : engine::EncodePng(picture));
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.texture->width(), 64);
    ASSERT_EQ(r.texture->height(), 48);
    const Color8 top = r.texture->GetPixel(32, 40), bottom = r.texture->GetPixel(32, 8);
    EXPECT_GT(top.r, 180);
    EXPECT_LT(top.b, 60);
    EXPECT_GT(bottom.b, 180);
    EXPECT_LT(bottom.r, 60);
    EXPECT_EQ(top.a, 255);
  }
}

TEST(ImageDecode, ALargeJpegIsDecodedAtTheLargestScaleWithinTheLimit) {
  const std::vector<uint8_t> jpeg = photo_fixtures::Jpeg(photo_fixtures::House(800, 600));
  // 3/8 is the largest eighth that brings 800 x 600 within 100 000 pixels.
  const engine::ImageDecodeResult r = DecodeImage(jpeg, {.maxDecodedPixels = 100000});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.texture->width(), 300);
  EXPECT_EQ(r.texture->height(), 225);
  // Within the limit as it is, a JPEG keeps its size.
  const engine::ImageDecodeResult whole = DecodeImage(jpeg);
  ASSERT_TRUE(whole.ok()) << whole.error;
  EXPECT_EQ(whole.texture->width(), 800);
}

TEST(ImageDecode, AFileIsReadWithinItsLimit) {
  harness::TempDir dir;
  const auto file = dir.file("photo.jpg");
  photo_fixtures::Write(file, photo_fixtures::Jpeg(RedOverBlue(64, 48)));
  EXPECT_TRUE(engine::DecodeImageFile(file).ok());
  const engine::ImageDecodeResult big = engine::DecodeImageFile(file, {.maxFileBytes = 100});
  EXPECT_NE(big.error.find("too large"), std::string::npos) << big.error;
  EXPECT_NE(engine::DecodeImageFile(dir.file("none.jpg")).error.find("no file"), std::string::npos);
  EXPECT_NE(engine::DecodeImageFile(dir.path()).error.find("not a file"), std::string::npos);
}
