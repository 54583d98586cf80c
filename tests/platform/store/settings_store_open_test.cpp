// SettingsStore when its file cannot be opened: a full disk, a file locked by another process
// and a folder it may not write to leave the file untouched and this run in memory; a damaged
// file is moved aside and every value still readable in it comes back in the fresh one.
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/settings_store.h"
#include "tests/harness/temp_dir.h"
#include "tests/platform/store/failing_vfs.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct SettingsOpen : ::testing::Test {
  harness::TempDir temp{"colorbook-settings-open"};
  fs::path folder = temp.file("data");

  fs::path file() const { return folder / SettingsStore::kFileName; }

  // Databases moved aside; each keeps its own log and shared memory beside it.
  size_t MovedAsideCount() const {
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(folder)) {
      const std::string name = e.path().filename().string();
      n += name.starts_with("settings.sqlite.corrupt-") && !name.ends_with("-wal") &&
           !name.ends_with("-shm");
    }
    return n;
  }

  // A store as a child leaves it: a lock list, a switch and two paintings.
  void WriteHealthyStore() {
    SettingsStore store;
    ASSERT_TRUE(store.Open(folder));
    store.SetString("LockedImage", "2;5");
    store.SetString("SoundStatut", "True");
    store.SetInt("PersonalizeAds", 1);
    store.SetString("image_0", std::string(20000, 'A'));
    store.SetString("image_4", std::string(30000, 'B'));
    ASSERT_TRUE(store.Save());
  }

  void ExpectHealthyValues(const SettingsStore& store, const std::string& when) {
    EXPECT_EQ(store.GetString("LockedImage"), "2;5") << when;
    EXPECT_EQ(store.GetString("SoundStatut"), "True") << when;
    EXPECT_EQ(store.GetInt("PersonalizeAds"), 1) << when;
    // Compared whole, without printing pages of text on a failure.
    EXPECT_TRUE(store.GetString("image_0") == std::string(20000, 'A')) << when;
    EXPECT_TRUE(store.GetString("image_4") == std::string(30000, 'B')) << when;
  }
};

}  // namespace

TEST_F(SettingsOpen, AFullDiskOrABusyFileLeavesTheFileAndItsValuesAlone) {
  struct Case {
    const char* name;
    // Makes the failure and returns what undoes it.
    std::function<std::function<void()>(const fs::path& file)> fail;
    bool valuesReadable;  // whether this run can still read the file
  };
  const Case cases[] = {
      {"full disk",
       [](const fs::path&) {
         auto vfs = std::make_shared<FullDiskVfs>();
         FullDiskVfs::full = true;
         return std::function<void()>([vfs]() mutable { vfs.reset(); });
       },
       true},
      {"locked by another process",
       [](const fs::path& file) {
         sqlite3* other = nullptr;
         sqlite3_open(file.c_str(), &other);
         sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr,
                      nullptr);
         return std::function<void()>([other] {
           sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
           sqlite3_close(other);
         });
       },
       false},
  };
  for (const Case& c : cases) {
    fs::remove_all(folder);
    WriteHealthyStore();
    std::function<void()> undo = c.fail(file());
    {
      LogCapture log;
      SetLogEcho(false);
      SettingsStore store;
      EXPECT_FALSE(store.Open(folder)) << c.name;
      SetLogEcho(true);
      EXPECT_EQ(MovedAsideCount(), 0u) << c.name;
      EXPECT_TRUE(log.Contains("leaves the file untouched")) << c.name;
      EXPECT_EQ(log.lines().size(), 1u) << c.name;  // said once
      if (c.valuesReadable) ExpectHealthyValues(store, c.name);
      // The run goes on in memory; nothing it does reaches the file.
      store.SetString("LockedImage", "");
      store.SetString("image_0", "this run only");
      EXPECT_EQ(store.GetString("image_0"), "this run only");
      EXPECT_FALSE(store.Save());
    }
    undo();
    // The next start finds everything the child had.
    SettingsStore store;
    ASSERT_TRUE(store.Open(folder)) << c.name;
    ExpectHealthyValues(store, c.name);
    EXPECT_EQ(MovedAsideCount(), 0u) << c.name;
  }
}

namespace {
// Runs `reader` in a child process that may not write to `folder` and hands back what it
// returned, or why it could not run. Root ignores permission bits, so as root the child
// becomes the unprivileged user "nobody" first; either way it checks that writing is refused.
std::string ReadWithoutWriteAccess(const fs::path& folder,
                                   const std::function<std::string()>& reader) {
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    std::string out;
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
      out = "cannot drop root";
    else if (access(folder.c_str(), W_OK) == 0)
      out = "the folder is still writable";
    else
      out = reader();
    if (write(fds[1], out.data(), out.size()) < 0) _exit(2);
    _exit(0);
  }
  close(fds[1]);
  std::string out;
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, size_t(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? out : "the reader crashed";
}
}  // namespace

TEST_F(SettingsOpen, AFolderItMayNotWriteToStillGivesEveryValue) {
  struct Case {
    const char* name;
    bool killed;  // a writer killed after its save leaves its log and shared memory beside it
  };
  // The reader may run as another user, who must reach the folder through its parent.
  fs::permissions(temp.path(), fs::perms(0755));
  for (const Case c : {Case{"after a clean quit", false}, Case{"after a kill", true}}) {
    fs::remove_all(folder);
    if (!c.killed) {
      WriteHealthyStore();
    } else {
      fs::create_directories(folder);
      const pid_t writer = fork();
      if (writer == 0) {
        WriteHealthyStore();
        SettingsStore store;
        store.Open(folder);
        store.SetString("late", "in the log only");
        _exit(store.Save() ? 0 : 1);  // the log is not folded back into the file
      }
      int status = 0;
      waitpid(writer, &status, 0);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name;
      ASSERT_TRUE(fs::exists(folder / "settings.sqlite-wal")) << c.name;
    }
    std::vector<std::string> before;
    for (const auto& e : fs::directory_iterator(folder)) before.push_back(e.path().filename());
    std::sort(before.begin(), before.end());
    for (const auto& e : fs::directory_iterator(folder)) fs::permissions(e.path(), fs::perms(0444));
    fs::permissions(folder, fs::perms(0555));

    const std::string seen = ReadWithoutWriteAccess(folder, [&] {
      LogCapture log;
      SetLogEcho(false);
      SettingsStore store;
      const bool opened = store.Open(folder);
      std::string out = std::string(opened ? "opened" : "in memory") + "|" +
                        (log.Contains("leaves the file untouched") ? "said so" : "silent");
      out += "|" + store.GetString("LockedImage") + "|" + store.GetString("SoundStatut") + "|" +
             std::to_string(store.GetInt("PersonalizeAds"));
      out += store.GetString("image_0") == std::string(20000, 'A') ? "|picture 0" : "|";
      out += store.GetString("image_4") == std::string(30000, 'B') ? "|picture 4" : "|";
      if (c.killed) out += "|" + store.GetString("late");
      return out;
    });
    fs::permissions(folder, fs::perms(0755));
    if (seen == "cannot drop root") GTEST_SKIP() << "no unprivileged user to read as";
    EXPECT_EQ(seen, std::string("in memory|said so|2;5|True|1|picture 0|picture 4") +
                        (c.killed ? "|in the log only" : ""))
        << c.name;
    // Nothing was added or moved.
    std::vector<std::string> after;
    for (const auto& e : fs::directory_iterator(folder)) after.push_back(e.path().filename());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before) << c.name;
  }
}

TEST_F(SettingsOpen, ADamagedFileGivesBackEveryValueStillReadable) {
  // Many rows across many pages; one marked row's page is then destroyed.
  fs::create_directories(folder);
  {
    SettingsStore store;
    ASSERT_TRUE(store.Open(folder));
    for (int i = 0; i < 300; ++i)
      store.SetString("image_" + std::to_string(i),
                      std::string(600, static_cast<char>('a' + i % 26)));
    store.SetString("image_150", "MARKED-ROW" + std::string(590, 'z'));
    store.SetString("LockedImage", "1;3");
    store.SetInt("PersonalizeAds", 1);
    ASSERT_TRUE(store.Save());
  }
  // The page holding the marked row, found by its text, is overwritten with noise.
  std::string bytes;
  {
    std::ifstream in(file(), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const size_t at = bytes.find("MARKED-ROW");
  ASSERT_NE(at, std::string::npos);
  const size_t page = 4096;
  for (size_t i = at / page * page; i < (at / page + 1) * page; ++i)
    bytes[i] = static_cast<char>(i * 131 + 7);
  std::ofstream(file(), std::ios::binary | std::ios::trunc) << bytes;

  LogCapture log;
  SetLogEcho(false);
  SettingsStore store;
  ASSERT_TRUE(store.Open(folder));
  SetLogEcho(true);
  EXPECT_EQ(MovedAsideCount(), 1u);
  EXPECT_TRUE(log.Contains("moved aside")) << (log.lines().empty() ? "" : log.lines()[0]);
  EXPECT_EQ(store.GetString("LockedImage"), "1;3");
  EXPECT_EQ(store.GetInt("PersonalizeAds"), 1);
  EXPECT_FALSE(store.HasKey("image_150"));
  // Only the rows that shared the destroyed page are gone.
  int recovered = 0;
  for (int i = 0; i < 300; ++i) {
    const std::string value = store.GetString("image_" + std::to_string(i), "");
    if (value.empty()) continue;
    EXPECT_TRUE(value == std::string(600, static_cast<char>('a' + i % 26))) << i;
    ++recovered;
  }
  EXPECT_GE(recovered, 290);
  // The recovered values are on disk, in the fresh file.
  store.Close();
  ASSERT_TRUE(store.Open(folder));
  EXPECT_EQ(store.GetString("LockedImage"), "1;3");
}
