// TempDir: a fresh folder per instance, under the system's temporary folder, gone with its
// contents when the instance goes.
#include "tests/harness/temp_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <optional>
#include <string>

namespace fs = std::filesystem;
using harness::TempDir;

namespace {
// Sets an environment variable for one scope.
struct ScopedEnv {
  const char* name;
  std::optional<std::string> old;
  ScopedEnv(const char* n, const std::string& value) : name(n) {
    if (const char* v = ::getenv(n)) old = v;
    ::setenv(n, value.c_str(), 1);
  }
  ~ScopedEnv() { old ? ::setenv(name, old->c_str(), 1) : ::unsetenv(name); }
};
}  // namespace

TEST(TempDir, EachInstanceHasAnEmptyFolderOfItsOwnUnderTheTemporaryFolder) {
  TempDir a, b("colorbook-other");
  EXPECT_NE(a.path(), b.path());
  for (const TempDir* t : {&a, &b}) {
    EXPECT_TRUE(fs::is_directory(t->path()));
    EXPECT_TRUE(fs::is_empty(t->path()));
    EXPECT_EQ(t->path().parent_path(), fs::temp_directory_path());
  }
  EXPECT_TRUE(b.path().filename().string().starts_with("colorbook-other-"));
  EXPECT_EQ(a.file("cat.png"), a.path() / "cat.png");
  EXPECT_FALSE(fs::exists(a.file("cat.png"))) << "file() only names the path";

  // The same prefix again, while the first still stands, gets another folder.
  TempDir again;
  EXPECT_NE(again.path(), a.path());
}

TEST(TempDir, TheFolderGoesWithEverythingInIt) {
  fs::path kept;
  {
    TempDir t;
    kept = t.path();
    fs::create_directories(t.file("data") / "deeper");
    std::ofstream(t.file("data") / "deeper" / "settings.sqlite") << "stored";
    std::ofstream(t.file("note.txt")) << "note";
    fs::create_symlink(t.file("note.txt"), t.file("link"));
  }
  EXPECT_FALSE(fs::exists(kept));

  // A test that already removed the folder itself ends without an error.
  {
    TempDir t;
    kept = t.path();
    fs::remove_all(t.path());
  }
  EXPECT_FALSE(fs::exists(kept));
}

TEST(TempDir, FollowsTmpdirAndRefusesWhenItCannotMakeTheFolder) {
  TempDir outer;
  {
    ScopedEnv tmpdir("TMPDIR", outer.path().string());
    TempDir inner;
    EXPECT_EQ(inner.path().parent_path(), outer.path());
  }
  // A name under a folder that is not there: an error naming the folder, not a path to nowhere.
  try {
    TempDir t("no-such-folder/colorbook");
    ADD_FAILURE() << "made " << t.path();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("no-such-folder/colorbook-"), std::string::npos)
        << e.what();
  }
}
