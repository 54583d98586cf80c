// SettingsStore recovering a damaged file: a start killed at any file operation of the
// recovery loses nothing the next start can read, and a start that finds the store missing or
// empty beside a damaged copy recovers from the newest copy anything can be read from, without
// taking a store that is empty on purpose for a lost one.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/settings_store.h"
#include "tests/harness/file_op_kill.h"
#include "tests/harness/temp_dir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<fs::path> CopiesIn(const fs::path& folder) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name.starts_with("settings.sqlite.corrupt-") && !name.ends_with("-wal") &&
        !name.ends_with("-shm"))
      out.push_back(e.path());
  }
  return out;
}

struct SettingsRecovery : ::testing::Test {
  harness::TempDir temp{"colorbook-settings-recovery"};
  fs::path root = temp.path();

  // A healthy settings file at `file` holding a lock list and the consent.
  void WriteHealthy(const fs::path& file, const std::string& locks) {
    const fs::path scratch = root / "scratch";
    fs::remove_all(scratch);
    {
      SettingsStore store;
      ASSERT_TRUE(store.Open(scratch));
      store.SetString("LockedImage", locks);
      store.SetInt("PersonalizeAds", 1);
      ASSERT_TRUE(store.Save());
    }
    fs::rename(scratch / SettingsStore::kFileName, file);
  }
};

// The keys the damaged store below was written with, and what a store gives for each.
std::vector<std::string> Snapshot(const SettingsStore& store) {
  std::vector<std::string> keys = {"LockedImage", "SoundStatut", "PersonalizeAds", "image_200"};
  for (int i = 0; i < 120; ++i) keys.push_back("image_" + std::to_string(i));
  std::vector<std::string> out;
  for (const std::string& key : keys) {
    switch (store.KindOf(key)) {
      case SettingsStore::Stored::Int:
        out.push_back(key + "=" + std::to_string(store.GetInt(key)));
        break;
      case SettingsStore::Stored::String:
        out.push_back(key + "='" + store.GetString(key) + "'");
        break;
      default:
        out.push_back(key + " absent");
    }
  }
  return out;
}

}  // namespace

TEST_F(SettingsRecovery, AStartKilledAtAnyFileOperationOfARecoveryLosesNothing) {
  // A child's store: paintings and the lock list saved and folded into the file, then the
  // consent and one more painting saved by a run that was killed, so they are in its log
  // only; then one page of the file, in the middle of the paintings, turns to noise.
  const fs::path damaged = root / "damaged";
  {
    SettingsStore store;
    ASSERT_TRUE(store.Open(damaged));
    for (int i = 0; i < 120; ++i)
      store.SetString("image_" + std::to_string(i),
                      std::string(600, static_cast<char>('a' + i % 26)));
    store.SetString("image_60", "MARKED-ROW" + std::string(590, 'z'));
    store.SetString("LockedImage", "1;3");
    store.SetString("SoundStatut", "True");
    ASSERT_TRUE(store.Save());
  }
  if (const pid_t writer = fork(); writer == 0) {
    SettingsStore store;
    store.Open(damaged);
    store.SetInt("PersonalizeAds", 1);
    store.SetString("image_200", std::string(3000, 'L'));
    _exit(store.Save() ? 0 : 1);
  } else {
    int status = 0;
    waitpid(writer, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const fs::path file = damaged / SettingsStore::kFileName;
  ASSERT_GT(fs::file_size(damaged / "settings.sqlite-wal"), 0u);
  std::string bytes = Bytes(file);
  const size_t at = bytes.find("MARKED-ROW");
  ASSERT_NE(at, std::string::npos);
  for (size_t i = at / 4096 * 4096; i < (at / 4096 + 1) * 4096; ++i)
    bytes[i] = static_cast<char>(i * 131 + 7);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  const std::string damagedLog = Bytes(damaged / "settings.sqlite-wal");

  // What a recovery that runs to its end gives back.
  const fs::path work = root / "work";
  fs::copy(damaged, work, fs::copy_options::recursive);
  std::vector<std::string> expected;
  {
    LogCapture said;
    SetLogEcho(false);
    SettingsStore store;
    ASSERT_TRUE(store.Open(work));
    SetLogEcho(true);
    ASSERT_TRUE(said.Contains("moved aside"));
    expected = Snapshot(store);
  }
  ASSERT_EQ(expected[0], "LockedImage='1;3'");
  ASSERT_EQ(expected[2], "PersonalizeAds=1");  // read from the log
  ASSERT_EQ(expected[3], "image_200='" + std::string(3000, 'L') + "'");
  ASSERT_GE(std::count_if(expected.begin(), expected.end(),
                          [](const std::string& s) { return s.find("absent") == s.npos; }),
            110);

  const auto recoveringStart = [&] {
    SetLogEcho(false);
    SettingsStore store;
    store.Open(work);
  };
  fs::remove_all(work);
  fs::copy(damaged, work, fs::copy_options::recursive);
  const harness::FileOpRun whole = harness::RunKilledAtFileOp(recoveringStart, 0);
  if (!whole.traced) GTEST_SKIP() << "cannot trace a child process here (ptrace refused)";
  ASSERT_TRUE(whole.exitedOk);
  ASSERT_GT(whole.fileOps, 10);

  for (int n = 1; n <= whole.fileOps; ++n) {
    SCOPED_TRACE("killed at file operation " + std::to_string(n) + " of " +
                 std::to_string(whole.fileOps));
    fs::remove_all(work);
    fs::copy(damaged, work, fs::copy_options::recursive);
    const harness::FileOpRun run = harness::RunKilledAtFileOp(recoveringStart, n);
    ASSERT_TRUE(run.killed || run.exitedOk);

    SetLogEcho(false);
    {
      SettingsStore store;
      ASSERT_TRUE(store.Open(work));
      // Compared whole, without printing pages of text on a failure.
      const std::vector<std::string> found = Snapshot(store);
      int differing = 0;
      for (size_t i = 0; i < expected.size(); ++i) differing += found[i] != expected[i];
      EXPECT_EQ(differing, 0) << "first value: " << found[0].substr(0, 60);
    }
    SetLogEcho(true);
    // One copy, exactly the damaged file and its log, and nothing half-built left about.
    const std::vector<fs::path> copies = CopiesIn(work);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(Bytes(copies[0]) == bytes);
    EXPECT_TRUE(Bytes(copies[0].string() + "-wal") == damagedLog);
    const std::string copy = copies[0].filename().string();
    const std::set<std::string> allowed = {"settings.sqlite",     "settings.sqlite-wal",
                                           "settings.sqlite-shm", copy,
                                           copy + "-wal",         copy + "-shm"};
    for (const auto& e : fs::directory_iterator(work))
      EXPECT_TRUE(allowed.count(e.path().filename().string())) << e.path().filename();
  }
  RecordProperty("file_operations_of_a_recovery", whole.fileOps);
  std::printf("settings recovery: killed at each of its %d file operations\n", whole.fileOps);
}

TEST_F(SettingsRecovery, AStoreMissingOrEmptyBesideACopyComesBackFromTheNewestReadableOne) {
  const fs::path folder = root / "data";
  const fs::path file = folder / SettingsStore::kFileName;
  auto copy = [&](const char* stamp) {
    return folder / ("settings.sqlite.corrupt-" + std::string(stamp));
  };
  auto garbage = [](const fs::path& at) {
    std::ofstream(at, std::ios::binary) << std::string(5000, '#') << "not a database";
  };
  // An empty store as a start that was killed while recovering left it, before the fresh file
  // was built aside: a valid database with the table and no rows.
  auto emptyStore = [](const fs::path& at) {
    sqlite3* db = nullptr;
    sqlite3_open(at.c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; CREATE TABLE settings(key TEXT PRIMARY KEY, kind "
                 "TEXT, value)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
  };
  struct Case {
    const char* name;
    std::function<void()> make;
    std::string locks;  // the lock list the store then holds ("" for none)
    const char* said;   // what the first start logs (nullptr: nothing)
  };
  const Case cases[] = {
      {"missing beside a copy", [&] { WriteHealthy(copy("1000"), "1;3"); }, "1;3",
       "is missing beside a damaged copy"},
      {"empty beside a copy",
       [&] {
         WriteHealthy(copy("1000"), "1;3");
         emptyStore(file);
       },
       "1;3", "holds no values beside a damaged copy"},
      {"several copies: the newest one anything is read from",
       [&] {
         WriteHealthy(copy("999"), "9");
         WriteHealthy(copy("1000"), "1;3");
         garbage(copy("1000-2"));
         emptyStore(copy("1001"));  // readable, but nothing in it
       },
       "1;3", "values still readable in settings.sqlite.corrupt-1000"},
      {"damaged, with nothing readable, beside an older copy",
       [&] {
         WriteHealthy(copy("1000"), "1;3");
         garbage(file);
       },
       "1;3", "moved aside"},
      {"nothing readable in any copy", [&] { garbage(copy("1000")); }, "",
       "started afresh with the 0 values"},
      {"a first run", [] {}, "", nullptr},
      {"emptied on purpose beside a copy",
       [&] {
         {
           SettingsStore store;
           ASSERT_TRUE(store.Open(folder));
           store.SetString("LockedImage", "7");
           ASSERT_TRUE(store.Save());
         }
         WriteHealthy(copy("1000"), "1;3");
         SettingsStore store;
         ASSERT_TRUE(store.Open(folder));
         store.DeleteAll();
         ASSERT_TRUE(store.Save());
       },
       "", nullptr},
  };
  for (const Case& c : cases) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    c.make();
    // A damaged store adds its own copy at the first start.
    const size_t copies =
        CopiesIn(folder).size() + (c.said && std::string_view(c.said) == "moved aside");
    // The first start recovers (or not), the second finds the store settled and says nothing.
    for (int start = 1; start <= 2; ++start) {
      SCOPED_TRACE(std::string(c.name) + ", start " + std::to_string(start));
      LogCapture said;
      SetLogEcho(false);
      SettingsStore store;
      ASSERT_TRUE(store.Open(folder));
      SetLogEcho(true);
      if (start == 1 && c.said)
        EXPECT_TRUE(said.Contains(c.said)) << (said.lines().empty() ? "" : said.lines()[0]);
      else
        EXPECT_TRUE(said.lines().empty()) << said.lines()[0];
      EXPECT_EQ(store.GetString("LockedImage"), c.locks);
      EXPECT_EQ(store.GetInt("PersonalizeAds"), c.locks.empty() ? 0 : 1);
      EXPECT_EQ(CopiesIn(folder).size(), copies);
      EXPECT_FALSE(fs::exists(folder / "settings.sqlite.new"));
    }
  }
}
