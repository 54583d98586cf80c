// Picture copies on the desktop: how a copy is named, which folder it goes to, and that an
// earlier copy of the same name is never replaced.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/core/log.h"
#include "platform/services/picture_export.h"
#include "platform/store/png_codec.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Real pictures are written to a temporary folder, and the paths that ExportPicture returns are
// checked together with the files behind them. The target folder is chosen through environment
// variables, so this type remembers a variable when it is built and puts it back when it is
// destroyed. The fixture holds one for each variable the tests change, which lets a test set or
// unset them freely.
struct SavedEnv {
  const char* name;
  std::optional<std::string> value;
  explicit SavedEnv(const char* n) : name(n) {
    // The text is copied at once, because the pointer from getenv may no longer be valid after a
    // later setenv or unsetenv.
    if (const char* v = std::getenv(n)) value = v;
  }
  // A variable that was not set is removed again rather than set to empty text, since the two are
  // different states.
  ~SavedEnv() { value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name); }
};

struct PictureExport : ::testing::Test {
  // As members these are built before SetUp and destroyed after TearDown, so the old values return
  // even when a test fails halfway.
  SavedEnv xdg{"XDG_PICTURES_DIR"}, home{"HOME"};
  fs::path folder;

  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test name keep test runs at the same time out of each other's
    // folders.
    folder = fs::temp_directory_path() /
             ("colorbook-pictures-" + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(folder);
    SetLogEcho(false);
  }
  void TearDown() override {
    fs::remove_all(folder);
    SetLogEcho(true);
  }

  // Gives -1 when the file is missing or cannot be decoded, which no expected width equals.
  static int WidthOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    PngDecodeResult decoded = DecodePng(bytes);
    return decoded.texture ? decoded.texture->width() : -1;
  }
};

}  // namespace

TEST_F(PictureExport, StemsKeepOnlySafeCharacters) {
  // The replacement works byte by byte: in ../up/and_away the two dots and the slash give three
  // dashes. Empty text becomes picture, and 200 characters are cut to 120.
  const struct {
    std::string in, out;
  } cases[] = {
      {"cat-20261225-124500", "cat-20261225-124500"},
      {"my cat!", "my-cat-"},
      {"../up/and_away", "---up-and_away"},
      {"\xc3\xbc", "--"},  // a UTF-8 letter: two bytes outside the safe set
      {"", "picture"},
      {std::string(200, 'x'), std::string(120, 'x')},
  };
  for (const auto& c : cases) EXPECT_EQ(SafePictureStem(c.in), c.out) << c.in;
}

TEST_F(PictureExport, CopiesGoBesideEarlierOnesWithoutReplacingThem) {
  ::setenv("XDG_PICTURES_DIR", (folder / "Pictures").c_str(), 1);
  // The folder does not exist yet, so ExportPicture has to create it. The widths 3 and 5 tell the
  // two copies apart when they are read back.
  const fs::path first = ExportPicture("cat", PixelTexture(3, 2));
  const fs::path second = ExportPicture("cat", PixelTexture(5, 2));
  EXPECT_EQ(first, folder / "Pictures" / "cat.png");
  EXPECT_EQ(second, folder / "Pictures" / "cat-2.png");
  EXPECT_EQ(WidthOf(first), 3) << "the first copy is untouched";
  EXPECT_EQ(WidthOf(second), 5);
}

TEST_F(PictureExport, TheHomeFolderServesWhenNoPicturesFolderIsNamed) {
  ::unsetenv("XDG_PICTURES_DIR");
  ::setenv("HOME", folder.c_str(), 1);
  EXPECT_EQ(ExportPicture("fish", PixelTexture(2, 2)), folder / "fish.png");

  ::unsetenv("HOME");
  LogCapture log;
  // An empty path is how ExportPicture reports failure; here neither variable names a folder.
  EXPECT_EQ(ExportPicture("fish", PixelTexture(2, 2)), fs::path());
  EXPECT_TRUE(log.Contains("no pictures folder"));
}
