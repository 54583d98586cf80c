// SettingsStore: persistence across reopening, what Save makes durable, type mismatches, a
// writer killed mid-save, and unusable files moved aside.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/core/log.h"
#include "platform/store/settings_store.h"
#include "tests/harness/temp_dir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Each test starts from a path below its own temporary directory. The fixture does not create the
// folder itself: a test lets Open create it, or creates it first when it needs a file in place
// before the store looks. temp must stay declared above folder, because members are initialised in
// declaration order and folder is built from it.
struct Settings : ::testing::Test {
  harness::TempDir temp{"colorbook-settings"};
  fs::path folder = temp.file("data");

  fs::path file() const { return folder / SettingsStore::kFileName; }

  // Databases moved aside; each keeps its own log and shared memory beside it.
  std::vector<fs::path> MovedAside() const {
    // The folder must exist by now, since directory_iterator throws on a missing one.
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(folder)) {
      const std::string name = e.path().filename().string();
      if (name.starts_with("settings.sqlite.corrupt-") && !name.ends_with("-wal") &&
          !name.ends_with("-shm"))
        out.push_back(e.path());
    }
    return out;
  }
};

// Text the child writes in save number i; long enough that a save takes a while.
std::string Payload(int i) {
  // Save 27 gives "value-27" and then 2000 times 'b', as 27 % 26 is 1. Saves 1 and 27 share the
  // letter, so the number in front is what tells them apart.
  return "value-" + std::to_string(i) + std::string(2000, static_cast<char>('a' + i % 26));
}

}  // namespace

TEST_F(Settings, SavedValuesSurviveReopeningAndUnsavedOnesDoNot) {
  {
    SettingsStore store;
    ASSERT_TRUE(store.Open(folder));  // creates the folder
    store.SetInt("PersonalizeAds", 1);
    store.SetString("SoundStatut", "True");
    // An empty string is a stored value, not an absent one: after reopening, HasKey must find it
    // and the default must not replace it.
    store.SetString("image_3", "");
    store.SetString("gone", "x");
    EXPECT_TRUE(store.Save());
    // From here on nothing is saved before the store is destroyed, so the deletion, the overwrite
    // and the new key must all be lost.
    store.DeleteKey("gone");
    store.SetInt("PersonalizeAds", 0);
    store.SetString("unsaved", "lost");
    // Reads see unsaved writes.
    EXPECT_EQ(store.GetInt("PersonalizeAds", 7), 0);
    EXPECT_FALSE(store.HasKey("gone"));
    EXPECT_TRUE(store.HasKey("unsaved"));
  }
  SettingsStore store;
  ASSERT_TRUE(store.Open(folder));
  // The default 7 is neither the saved 1 nor the unsaved 0, so a lost key would show up as a third
  // result.
  EXPECT_EQ(store.GetInt("PersonalizeAds", 7), 1);
  EXPECT_EQ(store.GetString("SoundStatut"), "True");
  EXPECT_TRUE(store.HasKey("image_3"));
  EXPECT_EQ(store.GetString("image_3", "default"), "");
  EXPECT_TRUE(store.HasKey("gone"));
  EXPECT_FALSE(store.HasKey("unsaved"));
}

TEST_F(Settings, TypeMismatchAndAbsentKeysGiveTheDefault) {
  SettingsStore store;
  ASSERT_TRUE(store.Open(folder));
  store.SetString("text", "12");
  store.SetInt("number", 12);
  // The first pass reads values that are only pending, the second reads them after a save; both
  // must answer alike.
  for (bool saved : {false, true}) {
    if (saved) {
      ASSERT_TRUE(store.Save());
    }
    // The text "12" is not parsed as a number.
    EXPECT_EQ(store.GetInt("text", -1), -1);
    EXPECT_EQ(store.GetString("number", "d"), "d");
    EXPECT_EQ(store.GetInt("number", -1), 12);
    EXPECT_EQ(store.GetInt("absent"), 0);
    EXPECT_EQ(store.GetString("absent"), "");
    EXPECT_FALSE(store.HasKey("absent"));
  }
  // Overwriting with the other kind replaces the value.
  store.SetInt("text", 5);
  EXPECT_EQ(store.GetInt("text"), 5);
  EXPECT_EQ(store.GetString("text", "d"), "d");
}

TEST_F(Settings, DeleteAllAppliesAtSaveAndLaterWritesSurviveIt) {
  {
    SettingsStore store;
    ASSERT_TRUE(store.Open(folder));
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    ASSERT_TRUE(store.Save());
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("a"));
    // Written after DeleteAll but before the same Save, so the save has to clear the old rows
    // without taking this one along.
    store.SetInt("c", 3);
    ASSERT_TRUE(store.Save());
  }
  SettingsStore store;
  ASSERT_TRUE(store.Open(folder));
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_FALSE(store.HasKey("b"));
  EXPECT_EQ(store.GetInt("c"), 3);
}

TEST_F(Settings, LargeAndUnusualStringsRoundTrip) {
  const std::string big(3 << 20, 'Q');
  // The length is given because a plain C string would end at the embedded NUL: 3 + 1 + 7 + 2
  // bytes make 13.
  const std::string odd("nul\0inside \xC3\xA9", 13);
  {
    SettingsStore store;
    ASSERT_TRUE(store.Open(folder));
    store.SetString("image_0", big);
    store.SetString("odd", odd);
    store.SetString("", "empty key");
    ASSERT_TRUE(store.Save());
  }
  SettingsStore store;
  ASSERT_TRUE(store.Open(folder));
  EXPECT_EQ(store.GetString("image_0"), big);
  EXPECT_EQ(store.GetString("odd"), odd);
  EXPECT_EQ(store.GetString(""), "empty key");
}

TEST_F(Settings, CurrentFallsBackToAMemoryStore) {
  // Clears whatever was current, so that the next calls reach the fallback store.
  SettingsStore::SetCurrent(nullptr);
  SettingsStore::Current().SetInt("k", 4);
  EXPECT_EQ(SettingsStore::Current().GetInt("k"), 4);
  EXPECT_FALSE(SettingsStore::Current().Save());  // nowhere to save to
  {
    SettingsStore store;
    ASSERT_TRUE(store.Open(folder));
    SettingsStore::SetCurrent(&store);
    EXPECT_EQ(&SettingsStore::Current(), &store);
    EXPECT_FALSE(SettingsStore::Current().HasKey("k"));
  }
  // A destroyed store stops being current.
  EXPECT_EQ(SettingsStore::Current().GetInt("k"), 4);
}

TEST_F(Settings, AWriterKilledMidSaveLosesNothingItHadSaved) {
  // The fixed seed repeats the same kill counts and delays in each run, though the exact moment of
  // the kill still depends on scheduling.
  std::mt19937 random(20240611u);
  for (int round = 0; round < 5; ++round) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      SettingsStore store;
      if (!store.Open(folder)) _exit(2);
      // Zero in the first round; later rounds carry on from the count the killed writer left, so
      // the keys pile up across rounds.
      int start = store.GetInt("count");
      for (int i = start + 1; i < start + 100000; ++i) {
        store.SetString("key_" + std::to_string(i), Payload(i));
        // Saved together with its key, so a count of i promises that key_1 to key_i are all
        // present.
        store.SetInt("count", i);
        if (!store.Save()) _exit(3);
        // Written after Save returns: the parent knows save i completed.
        if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(4);
      }
      _exit(0);
    }
    // The parent must drop its own write end, or the reads below would never see end of file once
    // the child is dead.
    close(pipeFds[1]);
    int lastReported = 0;
    int reports = 0;
    // Between 5 and 44 reports.
    const int killAfter = 5 + static_cast<int>(random() % 40);
    while (reports < killAfter && read(pipeFds[0], &lastReported, sizeof lastReported) > 0)
      ++reports;
    // A delay of up to 2999 microseconds moves the kill to varying points of the child's work.
    usleep(random() % 3000);
    kill(child, SIGKILL);
    // Reports written before the kill stay in the pipe, so it is drained to find the last save
    // known to be complete.
    int value;
    while (read(pipeFds[0], &value, sizeof value) == sizeof value) lastReported = value;
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Exit codes 2, 3 and 4 mean that Open, Save or the pipe write failed in the child.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself with " << WEXITSTATUS(status);
    ASSERT_GT(lastReported, 0);

    LogCapture log;
    SettingsStore store;
    ASSERT_TRUE(store.Open(folder));
    EXPECT_FALSE(log.Contains("moved aside")) << "round " << round;
    // The save under way when the child died may or may not have completed.
    int count = store.GetInt("count");
    EXPECT_GE(count, lastReported);
    // Save i + 1 starts only after i is reported, so with 37 reported last the file may hold 37 or
    // 38, never 39.
    EXPECT_LE(count, lastReported + 1);
    for (int i = 1; i <= count; ++i)
      ASSERT_EQ(store.GetString("key_" + std::to_string(i)), Payload(i)) << i;
    // A key beyond the count would mean half a save was kept.
    EXPECT_FALSE(store.HasKey("key_" + std::to_string(count + 1)));
  }
}

TEST_F(Settings, UnusableFilesAreMovedAsideAndAFreshStoreWorks) {
  struct Case {
    const char* name;
    void (*make)(const fs::path& file);
  };
  const Case cases[] = {
      {"garbage",
       [](const fs::path& file) {
         std::ofstream(file, std::ios::binary) << std::string(5000, '#') << "not a database";
       }},
      {"wrong schema",
       [](const fs::path& file) {
         sqlite3* db = nullptr;
         sqlite3_open(file.c_str(), &db);
         // A valid database whose settings table has other columns, so only the schema is at
         // fault.
         sqlite3_exec(db, "CREATE TABLE settings(name, number INTEGER)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
      {"damaged pages",
       [](const fs::path& file) {
         sqlite3* db = nullptr;
         sqlite3_open(file.c_str(), &db);
         // 400 rows of 500 characters make about 200,000 bytes, enough for the middle of the file
         // to lie among the rows.
         sqlite3_exec(db,
                      "CREATE TABLE settings(key TEXT PRIMARY KEY, kind TEXT, value);"
                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                      "WHERE i < 400) INSERT INTO settings SELECT 'k' || i, 'string', "
                      "printf('%.500c', 'v') FROM n;",
                      nullptr, nullptr, nullptr);
         sqlite3_close(db);
         // Overwrite the middle of the file, past the header, with noise.
         std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(static_cast<std::streamoff>(fs::file_size(file) / 2));
         for (int i = 0; i < 8192; ++i) f.put(static_cast<char>(i * 131 + 7));
       }},
  };
  for (const Case& c : cases) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    c.make(file());
    // Taken before Open, because afterwards this path names the fresh file.
    const uintmax_t originalSize = fs::file_size(file());

    LogCapture log;
    SetLogEcho(false);
    SettingsStore store;
    EXPECT_TRUE(store.Open(folder)) << c.name;
    SetLogEcho(true);
    EXPECT_TRUE(log.Contains("moved aside")) << c.name;
    std::vector<fs::path> aside = MovedAside();
    ASSERT_EQ(aside.size(), 1u) << c.name;
    EXPECT_EQ(fs::file_size(aside[0]), originalSize) << c.name;  // kept for a look later

    store.SetInt("fresh", 1);
    EXPECT_TRUE(store.Save()) << c.name;
    // Closing and reopening makes the value come from the file rather than from memory.
    store.Close();
    ASSERT_TRUE(store.Open(folder));
    EXPECT_EQ(store.GetInt("fresh"), 1) << c.name;
  }
}

TEST_F(Settings, AFolderThatCannotBeCreatedLeavesAMemoryOnlyStore) {
  fs::create_directories(folder);
  // A regular file in the middle of the path makes creating the folder fail whatever the user's
  // permissions, even for root.
  std::ofstream(folder / "file") << "x";
  LogCapture log;
  SetLogEcho(false);
  SettingsStore store;
  EXPECT_FALSE(store.Open(folder / "file" / "sub"));
  SetLogEcho(true);
  EXPECT_TRUE(log.Contains("memory only"));
  store.SetString("k", "v");
  EXPECT_EQ(store.GetString("k"), "v");
  EXPECT_FALSE(store.Save());
}
