// Saved pictures round-trip through the settings store; anything unusable reads as none; every
// size the game stores is read, absurd ones are refused from the header; an unreadable value
// is kept aside once per picture.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "catalogue/lock_list.h"
#include "catalogue/picture_canvas.h"
#include "catalogue/texture_store.h"
#include "platform/core/log.h"
#include "platform/store/base64.h"
#include "platform/store/png_codec.h"
#include "platform/store/settings_store.h"
#include "tests/harness/temp_dir.h"

namespace fs = std::filesystem;
using engine::Color8;
using engine::PixelTexture;
using engine::SettingsStore;

namespace {
// Opens a real store in its own temporary folder for each test and makes it the current one,
// because the TextureStore calls below are given only a key and no store.
struct StoreFixture : ::testing::Test {
  harness::TempDir temp{"colorbook-texture-store"};
  fs::path dir = temp.path();
  SettingsStore store;
  void SetUp() override {
    ASSERT_TRUE(store.Open(dir));
    SettingsStore::SetCurrent(&store);
  }
  // The current pointer is cleared before the store closes, so that it never refers to a closed or
  // destroyed store.
  void TearDown() override {
    SettingsStore::SetCurrent(nullptr);
    store.Close();
  }
};

// Colour and alpha vary with the position, so swapped axes, flipped rows or a lost alpha channel
// would change some pixel. With seed 1, pixel (3, 2) is (181, 100, 1, 252). The casts wrap, so
// larger sizes stay valid but repeat values.
PixelTexture Pattern(int w, int h, uint8_t seed) {
  PixelTexture t(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      t.SetPixel(x, y,
                 Color8(uint8_t(x * 60 + seed), uint8_t(y * 50), uint8_t(seed), uint8_t(255 - x)));
  return t;
}

// Sizes are compared first, which also keeps every GetPixel below inside both textures.
bool SamePixels(const PixelTexture& a, const PixelTexture& b) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (!(a.GetPixel(x, y) == b.GetPixel(x, y))) return false;
  return true;
}
}  // namespace

TEST_F(StoreFixture, RoundTripAndOverwrite) {
  TextureStore::WriteTextureToStore("image_3", Pattern(4, 4, 1));
  std::optional<PixelTexture> back = TextureStore::ReadTextureFromStore("image_3");
  ASSERT_TRUE(back);
  EXPECT_TRUE(SamePixels(*back, Pattern(4, 4, 1)));

  // The second picture differs in shape as well as in colour, so a width or height left over from
  // the first would show.
  TextureStore::WriteTextureToStore("image_3", Pattern(6, 2, 9));
  back = TextureStore::ReadTextureFromStore("image_3");
  ASSERT_TRUE(back);
  EXPECT_TRUE(SamePixels(*back, Pattern(6, 2, 9))) << "the second picture, at its own size";

  // Saved at once: a fresh store on the same folder sees it.
  SettingsStore reopened;
  // The fixture's store is still open here, so the value must have reached the folder without
  // waiting for Close().
  ASSERT_TRUE(reopened.Open(dir));
  EXPECT_FALSE(reopened.GetString("image_3").empty());
}

TEST_F(StoreFixture, UnusableValuesReadAsNone) {
  engine::LogCapture log;
  EXPECT_FALSE(TextureStore::ReadTextureFromStore("image_9"));
  store.SetString("image_1", "");
  EXPECT_FALSE(TextureStore::ReadTextureFromStore("image_1"));
  store.SetString("image_2", "not base64 at all!");
  EXPECT_FALSE(TextureStore::ReadTextureFromStore("image_2"));
  store.SetString("image_4", "aGVsbG8gd29ybGQ=");  // valid Base64 of text, not a PNG
  EXPECT_FALSE(TextureStore::ReadTextureFromStore("image_4"));
  EXPECT_TRUE(log.Contains("image_4 does not decode"));
}

TEST_F(StoreFixture, AnEmptyTextureNeverReplacesASavedPicture) {
  TextureStore::WriteTextureToStore("image_0", Pattern(4, 4, 1));
  TextureStore::WriteTextureToStore("image_0", PixelTexture());
  ASSERT_TRUE(TextureStore::ReadTextureFromStore("image_0"));
}

namespace {
// Bitwise CRC-32 as PNG chunks use it. The term 0u - (c & 1u) is all ones when the low bit is set
// and zero otherwise, so the polynomial is applied without a branch.
uint32_t Crc32(const uint8_t* p, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return c ^ 0xFFFFFFFFu;
}

// A small PNG whose header claims width x height.
std::vector<uint8_t> PngClaiming(uint32_t width, uint32_t height) {
  // Starting from a valid 2 x 2 picture leaves everything but the claimed size well formed.
  std::vector<uint8_t> png = engine::EncodePng(Pattern(2, 2, 0));
  // PNG integers are big-endian: the shifts run 24, 16, 8, 0, so 8192 is written as 00 00 20 00.
  auto put = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) png[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
  };
  put(16, width);
  put(20, height);
  // Must come after both sizes are written. The header chunk's checksum covers its 4 type bytes
  // and 13 data bytes, 17 in all from offset 12, and sits right behind them at 29. With a stale
  // checksum the file could be refused as corrupt instead of as too large.
  put(29, Crc32(png.data() + 12, 17));
  return png;
}
}  // namespace

TEST_F(StoreFixture, ReadsEveryPictureTheGameStoresAndRefusesAbsurdSizesFromTheHeader) {
  const picture_canvas::Size largest = picture_canvas::SizeFor(1080, 1280);
  const picture_canvas::Size widest = picture_canvas::SizeFor(1e6, 1);
  const picture_canvas::Size square = picture_canvas::SizeFor(9000, 9000);
  // The last case isolates the pixel limit from the side limit: 8192 x 1025 is 8,396,800 pixels
  // and is refused, while 6827 x 1092 is 7,455,084 and is read.
  const struct {
    const char* what;
    int width, height;
    bool readable;
  } cases[] = {
      {"the largest canvas", largest.width, largest.height, true},
      {"the widest canvas", widest.width, widest.height, true},
      {"a square canvas", square.width, square.height, true},
      // Earlier versions stored the drawing area: 3413 x 1092 on a 16:9 window turned
      // sideways, 6827 x 1092 on a 32:9 one.
      {"an earlier version's 16:9 landscape picture", 3413, 1092, true},
      {"an earlier version's 32:9 landscape picture", 6827, 1092, true},
      {"8192 x 8192", 8192, 8192, false},
      {"100000 x 100000", 100000, 100000, false},
      {"each side within 8192, one row more than the pixels allowed", 8192, 1025, false},
  };
  for (const auto& c : cases) {
    engine::LogCapture log;
    if (c.readable) {
      PixelTexture picture(c.width, c.height);
      picture.Fill(Color8{10, 200, 30, 255});
      ASSERT_TRUE(TextureStore::WriteTextureToStore("image_5", picture)) << c.what;
    } else {
      // Only the header is forged, so a claim of 10,000,000,000 pixels costs the test no such
      // memory.
      store.SetString("image_5", engine::Base64Encode(PngClaiming(c.width, c.height)));
    }
    const TextureStore::Read read = TextureStore::ReadStored("image_5");
    EXPECT_EQ(read.texture.has_value(), c.readable) << c.what;
    EXPECT_EQ(read.unreadable, !c.readable) << c.what;
    if (read.texture) {
      EXPECT_EQ(read.texture->width(), c.width) << c.what;
      EXPECT_EQ(read.texture->height(), c.height) << c.what;
    } else {
      // The message ties the refusal to the size check; a failure while decoding the 2 x 2 data
      // would not satisfy it.
      EXPECT_TRUE(log.Contains("than the limit")) << c.what;
    }
  }
  // Were the store's limit below the canvas limit, a picture painted at full size could be saved
  // but not read back.
  EXPECT_GE(TextureStore::kMaxPixels, static_cast<uint64_t>(picture_canvas::kMaxPixels));
}

TEST_F(StoreFixture, AnUnreadableValueIsKeptAsideOncePerPicture) {
  engine::LogCapture log;
  store.SetString("image_2", "first");
  EXPECT_EQ(TextureStore::KeepAside("image_2"), "image_2.unreadable");
  store.SetString("image_2", "second");
  TextureStore::KeepAside("image_2");
  EXPECT_EQ(store.GetString("image_2.unreadable"), "second") << "the newer replaces the older";
  EXPECT_FALSE(store.HasKey("image_2.unreadable-2"));

  // Copies an earlier version kept under numbered keys: the newest stays, under the side key.
  store.SetString("image_7.unreadable", "oldest");
  store.SetString("image_7.unreadable-2", "older");
  store.SetString("image_7.unreadable-3", "newest");
  // The result tells whether anything was tidied: true here, false on the second call below and
  // for image_2, which has no numbered copies. The highest number counts as the newest.
  EXPECT_TRUE(TextureStore::TidyKeptAside("image_7"));
  EXPECT_EQ(store.GetString("image_7.unreadable"), "newest");
  EXPECT_FALSE(store.HasKey("image_7.unreadable-2"));
  EXPECT_FALSE(store.HasKey("image_7.unreadable-3"));
  EXPECT_FALSE(TextureStore::TidyKeptAside("image_7")) << "nothing more to tidy";
  EXPECT_FALSE(TextureStore::TidyKeptAside("image_2"));
  EXPECT_EQ(store.GetString("image_2.unreadable"), "second");
  // Keeping a value aside also clears numbered leftovers.
  store.SetString("image_7", "latest");
  // Unlike in tidying, the numbered copy does not win here: the value being set aside is newer
  // than any leftover.
  store.SetString("image_7.unreadable-2", "leftover");
  TextureStore::KeepAside("image_7");
  EXPECT_EQ(store.GetString("image_7.unreadable"), "latest");
  EXPECT_FALSE(store.HasKey("image_7.unreadable-2"));
}

TEST(PictureCanvas, APictureKeepsItsOwnSizeWithinTheRangeAndItsProportionsOutsideIt) {
  using picture_canvas::Size;
  using picture_canvas::SizeFor;
  // Shrinking rounds down and enlarging rounds up, so rounding cannot push a canvas out of the
  // range. 1080 x 1600 scales by the root of 1,382,400 / 1,728,000, about 0.894, to 965.98 x
  // 1431.08 and gives 965 x 1431. 300 x 200 scales by about 3.394 to 1018.2 x 678.8 and gives 1019
  // x 679. For the strip the length cap outranks the fewest pixels.
  const struct {
    const char* what;
    double width, height;
    Size canvas;
  } cases[] = {
      {"the built-in pictures, shrunk", 1080, 1600, {965, 1431}},
      {"the most pixels", 1080, 1280, {1080, 1280}},
      {"the fewest pixels", 1080, 640, {1080, 640}},
      {"a large scan, shrunk", 4000, 3000, {1357, 1018}},
      {"a small picture, enlarged", 300, 200, {1019, 679}},
      {"a thin strip, at most 2048 long", 100000, 10, {2048, 1}},
      {"a document of a fraction of pixels", 1000.4, 1000, {1001, 1000}},
      {"no size: a square", 0, 0, {832, 832}},
      {"not a number: a square", std::nan(""), 5, {832, 832}},
  };
  for (const auto& c : cases) {
    const Size got = SizeFor(c.width, c.height);
    EXPECT_EQ(got, c.canvas) << c.what << ": " << got.width << " x " << got.height;
    // A result fed back in must not change, or a picture would be resampled each time its canvas
    // size is worked out again.
    EXPECT_EQ(SizeFor(got.width, got.height), got) << c.what << ": a canvas keeps its size";
    EXPECT_LE(int64_t{got.width} * got.height, picture_canvas::kMaxPixels) << c.what;
  }
}

TEST(LockList, FormatAndParse) {
  EXPECT_EQ(FormatLockList({2, 5, 7}), "2;5;7");
  EXPECT_EQ(FormatLockList({4}), "4");
  EXPECT_EQ(FormatLockList({}), "");
  EXPECT_EQ(ParseLockList("1;3;4"), (std::vector<int32_t>{1, 3, 4}));
  EXPECT_EQ(ParseLockList("12"), (std::vector<int32_t>{12}));
  engine::LogCapture log;
  // The x, the empty entry and 3a are each dropped with one log line, and the valid numbers around
  // them are kept. 3a is not read as 3, which would lock a picture the list never named.
  EXPECT_EQ(ParseLockList("1;x;;3a;4"), (std::vector<int32_t>{1, 4}));
  EXPECT_EQ(log.lines().size(), 3u);
}
