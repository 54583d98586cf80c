// Picture copies on the desktop: how a copy is named, which folder it goes to, and that an
// earlier copy of the same name is never replaced.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "platform/core/log.h"
#include "platform/services/picture_export.h"
#include "platform/store/png_codec.h"
#include "tests/harness/temp_dir.h"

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
  SavedEnv xdg{"XDG_PICTURES_DIR"}, home{"HOME"};
  harness::TempDir temp{"colorbook-pictures"};
  fs::path folder = temp.file("home");

  void SetUp() override { SetLogEcho(false); }
  void TearDown() override { SetLogEcho(true); }

  static std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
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
  const struct {
    std::string in, out;
  } cases[] = {
      {"cat-20261225-124500", "cat-20261225-124500"},
      {"my cat!", "my-cat-"},
      {"../up/and_away", "---up-and_away"},
      {"K\xc3\xa4"
       "fer",
       "K\xc3\xa4"
       "fer"},                           // a letter of another script stays whole
      {"\xe7\x8c\xab", "\xe7\x8c\xab"},  // so does a character of three bytes
      {"a\xc3", "a-"},                   // a character cut off
      {"\xc3(\xff", "---"},              // broken bytes, each one '-'
      {"\xc0\xaf", "--"},                // an overlong '/'
      {"a\xc2\xa0"
       "b\xe2\x80\xae"
       "c",
       "a-b-c"},  // no-break space, direction mark
      {"", "picture"},
      {std::string(200, 'x'), std::string(120, 'x')},
      // Cut between characters: 59 two-byte letters after the 'x' fill 119 bytes.
      // (Appended rather than prefixed: GCC 12's -Wrestrict misreads literal + string&&.)
      {std::string("x").append(Repeat("\xc3\xbc", 100)),
       std::string("x").append(Repeat("\xc3\xbc", 59))},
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

// Whatever already holds a copy's name (a file, a folder, a link to a file that must stay as it
// is, a link that leads nowhere) is left alone, nothing is written through it, and the copy
// takes the next free name.
TEST_F(PictureExport, ANameAlreadyTakenByAFileOrALinkIsNeverWrittenThrough) {
  const fs::path pictures = folder / "Pictures";
  ::setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
  const fs::path target = folder / "precious.txt";
  const struct {
    const char* what;
    std::function<void(const fs::path&)> plant;
  } cases[] = {
      {"a file", [](const fs::path& at) { std::ofstream(at) << "mine"; }},
      {"a folder", [](const fs::path& at) { fs::create_directory(at); }},
      {"a link to a file", [&](const fs::path& at) { fs::create_symlink(target, at); }},
      {"a link that leads nowhere",
       [&](const fs::path& at) { fs::create_symlink(folder / "nowhere.png", at); }},
  };
  auto text = [](const fs::path& file) {
    std::ifstream in(file);
    return std::string{std::istreambuf_iterator<char>(in), {}};
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder);
    fs::create_directories(pictures);
    std::ofstream(target) << "keep me";
    c.plant(pictures / "cat.png");
    const fs::path copy = ExportPicture("cat", PixelTexture(4, 2));
    EXPECT_EQ(copy, pictures / "cat-2.png");
    EXPECT_EQ(WidthOf(copy), 4);
    EXPECT_FALSE(fs::is_symlink(copy));
    EXPECT_EQ(text(target), "keep me");
    EXPECT_FALSE(fs::exists(folder / "nowhere.png")) << "written through the link";
    EXPECT_TRUE(fs::exists(fs::symlink_status(pictures / "cat.png"))) << "the planted one stays";
  }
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
