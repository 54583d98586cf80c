// A photo's Exif orientation: the tag read from both byte orders, the picture turned as each of
// the eight values says, and a camera's JPEG decoded upright.
#include "platform/imaging/photo_orientation.h"

#include <gtest/gtest.h>

#include "platform/imaging/image_decode.h"
#include "tests/platform/imaging/photo_fixtures.h"

using engine::Color8;
using engine::PixelTexture;
namespace orient = engine::photo_orientation;

namespace {
// Corners named as they are seen (top-down): top-left, top-right, bottom-left, bottom-right.
enum Corner { TL, TR, BL, BR };
const Color8 kCorner[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};

// A 3 x 2 picture whose corners have the colours above (row 0 is the bottom row).
PixelTexture Corners() {
  PixelTexture p(3, 2);
  p.Fill(Color8{128, 128, 128, 255});
  p.SetPixel(0, 1, kCorner[TL]);
  p.SetPixel(2, 1, kCorner[TR]);
  p.SetPixel(0, 0, kCorner[BL]);
  p.SetPixel(2, 0, kCorner[BR]);
  return p;
}
}  // namespace

TEST(PhotoOrientation, EachValueTurnsThePictureAsExifDefinesIt) {
  // Which of the picture's corners is seen at the top-left, top-right, bottom-left and
  // bottom-right under each orientation.
  const struct {
    int orientation;
    Corner seen[4];
  } cases[] = {
      {1, {TL, TR, BL, BR}}, {2, {TR, TL, BR, BL}}, {3, {BR, BL, TR, TL}}, {4, {BL, BR, TL, TR}},
      {5, {TL, BL, TR, BR}}, {6, {BL, TL, BR, TR}}, {7, {BR, TR, BL, TL}}, {8, {TR, BR, TL, BL}},
      {0, {TL, TR, BL, BR}}, {9, {TL, TR, BL, BR}},  // not Exif values: as it is
  };
  const PixelTexture picture = Corners();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.orientation);
    const PixelTexture seen = orient::Oriented(picture, c.orientation);
    const bool turned = c.orientation >= 5 && c.orientation <= 8;
    ASSERT_EQ(seen.width(), turned ? 2 : 3);
    ASSERT_EQ(seen.height(), turned ? 3 : 2);
    const int r = seen.width() - 1, t = seen.height() - 1;
    EXPECT_EQ(seen.GetPixel(0, t), kCorner[c.seen[0]]);
    EXPECT_EQ(seen.GetPixel(r, t), kCorner[c.seen[1]]);
    EXPECT_EQ(seen.GetPixel(0, 0), kCorner[c.seen[2]]);
    EXPECT_EQ(seen.GetPixel(r, 0), kCorner[c.seen[3]]);
  }
}

TEST(PhotoOrientation, TheTagIsReadInBothByteOrdersAndAnythingElseIsUpright) {
  EXPECT_EQ(orient::FromExif(photo_fixtures::ExifWithOrientation(6, true)), 6);
  EXPECT_EQ(orient::FromExif(photo_fixtures::ExifWithOrientation(8, false)), 8);
  EXPECT_EQ(orient::FromExif(photo_fixtures::ExifWithOrientation(9, true)), 1) << "no such value";
  std::vector<uint8_t> cut = photo_fixtures::ExifWithOrientation(6, true);
  cut.resize(cut.size() - 8);  // the directory ends inside the orientation's entry
  EXPECT_EQ(orient::FromExif(cut), 1);
  const std::vector<uint8_t> other = {'h', 't', 't', 'p', ':', '/', '/', 'n', 's', '.',
                                      'a', 'd', 'o', 'b', 'e', '.', 'c', 'o', 'm'};
  EXPECT_EQ(orient::FromExif(other), 1) << "an APP1 segment that is not Exif (XMP)";
  EXPECT_EQ(orient::FromExif({}), 1);
}

TEST(PhotoOrientation, APhoneHeldUprightGivesAnUprightPicture) {
  // The sensor's picture: red above blue; the camera says to turn it a quarter clockwise.
  PixelTexture sensor(64, 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      sensor.SetPixel(x, y, y >= 24 ? Color8{230, 20, 20, 255} : Color8{20, 20, 230, 255});
  const engine::ImageDecodeResult r = engine::DecodeImage(photo_fixtures::Jpeg(sensor, 90, 6));
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.texture->width(), 48);
  ASSERT_EQ(r.texture->height(), 64);
  // The sensor's top (red) is now on the right, its bottom (blue) on the left.
  EXPECT_GT(r.texture->GetPixel(40, 32).r, 180);
  EXPECT_GT(r.texture->GetPixel(8, 32).b, 180);
}
