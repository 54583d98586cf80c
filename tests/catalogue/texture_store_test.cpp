// Saved pictures round-trip through the settings store; anything unusable reads as none.
#include <gtest/gtest.h>

#include <filesystem>

#include "catalogue/lock_list.h"
#include "catalogue/texture_store.h"
#include "platform/core/log.h"
#include "platform/store/settings_store.h"

namespace fs = std::filesystem;
using engine::Color8;
using engine::PixelTexture;
using engine::SettingsStore;

namespace {
// Runs pictures through TextureStore on top of a real settings store in a temporary folder, and
// checks the text form of the lock list without any store. TextureStore's calls name only a key,
// so the fixture must open its store and make it current before a test body runs. The process id
// in the folder name keeps parallel runs apart, and removing the folder afterwards gives the next
// test an empty store.
struct StoreFixture : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("texture-store-" + std::to_string(::getpid()));
  SettingsStore store;
  void SetUp() override {
    ASSERT_TRUE(store.Open(dir));
    SettingsStore::SetCurrent(&store);
  }
  void TearDown() override {
    // Cleared first, so that the current store is never one that is closed or destroyed.
    SettingsStore::SetCurrent(nullptr);
    store.Close();
    fs::remove_all(dir);
  }
};

// Values wrap at 256: with seed 9, red at x = 5 is 309, stored as 53. Alpha falls by one per
// column, so a round trip that loses transparency shows up.
PixelTexture Pattern(int w, int h, uint8_t seed) {
  PixelTexture t(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      t.SetPixel(x, y,
                 Color8(uint8_t(x * 60 + seed), uint8_t(y * 50), uint8_t(seed), uint8_t(255 - x)));
  return t;
}

// Sizes are compared first, which keeps the pixel reads inside both textures.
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

  TextureStore::WriteTextureToStore("image_3", Pattern(6, 2, 9));
  back = TextureStore::ReadTextureFromStore("image_3");
  ASSERT_TRUE(back);
  EXPECT_TRUE(SamePixels(*back, Pattern(6, 2, 9))) << "the second picture, at its own size";

  // Saved at once: a fresh store on the same folder sees it.
  SettingsStore reopened;
  // The first store is still open here, so the picture can't owe its place on disk to closing.
  ASSERT_TRUE(reopened.Open(dir));
  EXPECT_FALSE(reopened.GetString("image_3").empty());
}

TEST_F(StoreFixture, UnusableValuesReadAsNone) {
  engine::LogCapture log;
  // This key was never written, unlike the next one, which holds empty text.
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
  // Checks that a readable picture remains, not that its pixels are the first ones.
  ASSERT_TRUE(TextureStore::ReadTextureFromStore("image_0"));
}

TEST(LockList, FormatAndParse) {
  EXPECT_EQ(FormatLockList({2, 5, 7}), "2;5;7");
  EXPECT_EQ(FormatLockList({4}), "4");
  EXPECT_EQ(FormatLockList({}), "");
  EXPECT_EQ(ParseLockList("1;3;4"), (std::vector<int32_t>{1, 3, 4}));
  EXPECT_EQ(ParseLockList("12"), (std::vector<int32_t>{12}));
  engine::LogCapture log;
  // The letter, the empty item and "3a" are each dropped with one log line, which makes three.
  // "3a" isn't read as 3.
  EXPECT_EQ(ParseLockList("1;x;;3a;4"), (std::vector<int32_t>{1, 4}));
  EXPECT_EQ(log.lines().size(), 3u);
}
