// The fridge copy's file name: the picture's name and the local time. A long picture name gives
// way to the time, cut between characters, and the copy's name stays a valid file name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "painter/fridge_copy.h"
#include "platform/core/log.h"
#include "platform/services/picture_export.h"
#include "tests/harness/temp_dir.h"

namespace fs = std::filesystem;

namespace {

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// Sets an environment variable for the test's length, then puts back what was there.
struct ScopedEnv {
  const char* name;
  std::optional<std::string> old;
  ScopedEnv(const char* n, const std::string& value) : name(n) {
    if (const char* v = std::getenv(n)) old = v;
    ::setenv(n, value.c_str(), 1);
    ::tzset();
  }
  ~ScopedEnv() {
    old ? ::setenv(name, old->c_str(), 1) : ::unsetenv(name);
    ::tzset();
  }
};

}  // namespace

TEST(FridgeCopy, ALongPictureNameGivesWayToTheWholeTime) {
  const harness::TempDir temp("colorbook-fridge-names");
  const fs::path folder = temp.file("Pictures");
  ScopedEnv tz("TZ", "UTC");
  ScopedEnv pictures("XDG_PICTURES_DIR", folder.string());
  const std::time_t christmas = 1798202700;  // 2026-12-25 12:45:00 UTC
  const std::string time = "-20261225-124500";
  const struct {
    const char* what;
    std::string picture;
    std::string expectedStem;  // empty: only the shape is checked
  } cases[] = {
      {"a short name", "cat", "cat" + time},
      {"no name", "", "picture" + time},
      {"a long name", std::string(300, 'x'), ""},
      {"two-byte letters, cut landing inside one", "a" + Repeat("\xc3\xbc", 200), ""},
      {"three-byte characters", Repeat("\xe7\x8c\xab", 100), ""},
  };
  engine::SetLogEcho(false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string stem = paint::FridgeCopyName(c.picture, christmas);
    const fs::path file = engine::ExportPicture(stem, engine::PixelTexture(2, 2));
    ASSERT_FALSE(file.empty());
    const std::string name = file.filename().string();
    EXPECT_LE(name.size(), 255u) << "the file system's limit";
    ASSERT_GT(name.size(), time.size() + 4);
    EXPECT_EQ(name.substr(name.size() - time.size() - 4), time + ".png") << name;
    if (!c.expectedStem.empty()) {
      EXPECT_EQ(name, c.expectedStem + ".png");
      continue;
    }
    // The picture's part is the start of its name, as much as fits, ending between characters.
    const std::string part = name.substr(0, name.size() - time.size() - 4);
    EXPECT_EQ(c.picture.rfind(part, 0), 0u) << part;
    EXPECT_GT(part.size(), engine::kPictureStemMaxBytes - time.size() - 3);
    EXPECT_NE(static_cast<unsigned char>(c.picture[part.size()]) & 0xC0, 0x80) << "cut inside";
  }
  engine::SetLogEcho(true);
}
