// The real program killed with SIGKILL while it paints and saves: after every kill the store
// opens as it is (nothing moved aside) and each picture is either the one saved before the
// run or the one the run was saving, whole.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/settings_store.h"
#include "tests/harness/child_process.h"
#include "tests/harness/program_run.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kPictures = 2;
// The release build kills the program fifty times (CI runs this test there). The sanitizer
// build, where every run is about twice as slow and shares the machine with the whole suite,
// kills it eight times: its saves are still played under the sanitizers, and the first eight
// kills (half at random moments, half inside a save) already land both before and after the
// saves complete.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kKills = 8;
#else
constexpr int kKills = 50;
#endif

// Opens picture 0, fills one region with the bucket and leaves (a save), then the same on
// picture 1 from the gallery. With `stroke` a brush stroke across the picture follows each
// fill, so the two kinds of run save different pictures. The first run answers the ad consent
// panel of a first start; every run plays offline, so no advertisement covers a tile.
std::string PaintScript(bool stroke) {
  const std::string paint = std::string("tap-object BucketButton\ntap 150 400\n") +
                            (stroke ? "tap-object BrushButton\ndrag 90 300 450 620 12\n" : "");
  return std::string(stroke ? "" : "wait 0.7\ntap-object ConsentNoButton\n") + "wait 0.7\n" +
         paint + "wait 0.8\ntap-object BackButton\nwait 2.5\n" + "tap-object Image 1\nwait 1.5\n" +
         paint + "wait 0.8\ntap-object BackButton\n";
}

std::vector<std::string> Pictures(const fs::path& data) {
  engine::SettingsStore store;
  std::vector<std::string> out;
  if (!store.Open(data)) return out;
  for (int i = 0; i < kPictures; ++i) out.push_back(store.GetString("image_" + std::to_string(i)));
  return out;
}

// Starts the game on a data folder with a script; the caller waits for it or kills it.
bool Start(harness::ChildProcess& game, const fs::path& dir, const fs::path& data,
           const fs::path& script) {
  return game.Start(
      {COLORBOOK_BINARY_DIR "/colorbook", "--data-dir", data.string(), "--open-picture", "0",
       "--fixed-dt", "0.05", "--script", script.string(), "--exit-after-script", "--offline"},
      dir / "output.txt");
}

uintmax_t SizeOf(const fs::path& file) {
  std::error_code ec;
  const uintmax_t size = fs::file_size(file, ec);
  return ec ? 0 : size;
}

}  // namespace

TEST(CrashSafety, KilledAnywhereInItsSavesTheStoreHoldsTheOldOrTheNewPictures) {
  harness::ProgramRun run;
  run.WriteFile("old.txt", PaintScript(false));
  run.WriteFile("new.txt", PaintScript(true));
  // The pictures saved before: a first, complete run.
  ASSERT_EQ(
      run.Run("--open-picture 0 --fixed-dt 0.05 --offline --script old.txt --exit-after-script"), 0)
      << run.output;
  const fs::path before = run.dir / "data";
  const std::vector<std::string> old = Pictures(before);
  ASSERT_EQ(old.size(), size_t{kPictures});
  for (const std::string& p : old) ASSERT_FALSE(p.empty());

  // What the second run saves when nothing stops it, and how long it takes.
  fs::copy(before, run.dir / "reference", fs::copy_options::recursive);
  const auto begun = Clock::now();
  {
    harness::ChildProcess game;
    ASSERT_TRUE(Start(game, run.dir, run.dir / "reference", run.dir / "new.txt"));
    game.Wait();
    ASSERT_TRUE(game.exitedOk());
  }
  const auto length = Clock::now() - begun;
  const std::vector<std::string> saved = Pictures(run.dir / "reference");
  ASSERT_EQ(saved.size(), size_t{kPictures});
  for (int i = 0; i < kPictures; ++i) ASSERT_TRUE(saved[i] != old[i]) << "the runs paint alike";

  // Four kills at a time, each in its own data folder; the checks follow each batch.
  struct Kill {
    fs::path data;
    bool midSave = false;
    double delay = 0;  // seconds after the start, for kills at a random moment
    int save = 0;      // which save to wait for, for kills inside a save
    int pause_us = 0;  // how far into that save
  };
  std::mt19937 random(1225u);
  std::vector<Kill> kills(kKills);
  for (int k = 0; k < kKills; ++k) {
    kills[k].data = run.dir / ("kill" + std::to_string(k));
    kills[k].midSave = k % 2 == 1;
    kills[k].delay = std::uniform_real_distribution<double>(0.1, 1.0)(random) *
                     std::chrono::duration<double>(length).count();
    kills[k].save = k / 2 % kPictures;
    kills[k].pause_us = std::uniform_int_distribution<int>(0, 20000)(random);
  }
  auto killOne = [&](const Kill& k) {
    fs::copy(before, k.data, fs::copy_options::recursive);
    const fs::path log = k.data / "settings.sqlite-wal";
    harness::ChildProcess child;
    if (!Start(child, k.data, k.data, run.dir / "new.txt")) return;
    const auto start = Clock::now();
    if (!k.midSave) {
      std::this_thread::sleep_for(std::chrono::duration<double>(k.delay));
    } else {
      // Inside a save: as soon as the store's log grows (the save-th time), then a little later.
      int growths = 0;
      uintmax_t last = SizeOf(log);
      while (Clock::now() - start < 2 * length) {
        const uintmax_t now = SizeOf(log);
        if (now > last + 4096 && ++growths > k.save) break;
        last = std::max(last, now);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      std::this_thread::sleep_for(std::chrono::microseconds(k.pause_us));
    }
    child.Kill(SIGKILL);
    child.Wait();
  };
  engine::SettingsStore first;
  first.Open(before);
  const std::string locks = first.GetString("LockedImage", "(none)");
  first.Close();
  int newOnes = 0;
  constexpr int kAtOnce = 4;
  for (int batch = 0; batch < kKills; batch += kAtOnce) {
    std::vector<std::thread> running;
    for (int k = batch; k < std::min(kKills, batch + kAtOnce); ++k)
      running.emplace_back(killOne, std::cref(kills[k]));
    for (std::thread& t : running) t.join();
    for (int k = batch; k < std::min(kKills, batch + kAtOnce); ++k) {
      SCOPED_TRACE("kill " + std::to_string(k) + (kills[k].midSave ? " inside a save" : ""));
      engine::LogCapture said;
      engine::SettingsStore store;
      ASSERT_TRUE(store.Open(kills[k].data));
      EXPECT_FALSE(said.Contains("damaged")) << (said.lines().empty() ? "" : said.lines()[0]);
      EXPECT_EQ(store.GetString("LockedImage", "(none)"), locks);
      for (int i = 0; i < kPictures; ++i) {
        const std::string now = store.GetString("image_" + std::to_string(i));
        EXPECT_TRUE(now == old[i] || now == saved[i]) << "picture " << i << " is neither";
        newOnes += now == saved[i];
      }
      store.Close();
      fs::remove_all(kills[k].data);
    }
  }
  const int midSave = kKills / 2;
  // The kills landed both before and after saves completed.
  EXPECT_GT(newOnes, 0);
  EXPECT_LT(newOnes, kKills * kPictures);
  RecordProperty("new_pictures_found", newOnes);
  RecordProperty("kills_inside_a_save", midSave);
  std::printf(
      "crash safety: %d kills (%d inside a save), %d of %d pictures were the new ones; "
      "a whole run takes %.1f s\n",
      kKills, midSave, newOnes, kKills * kPictures, std::chrono::duration<double>(length).count());
}
