// The real program asked to stop by a signal while a picture is being painted: SIGTERM, and
// SIGHUP (the terminal it runs in went away), are a quit, which saves the painting.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/store/settings_store.h"
#include "tests/harness/child_process.h"
#include "tests/harness/program_run.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Polls `done` every 20 ms for at most a minute (a sanitizer build starts slowly).
template <class F>
bool WaitFor(F done) {
  const auto until = Clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (Clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace

TEST(QuitSignal, TermAndHangUpSaveThePaintingInProgress) {
  for (const int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGHUP");
    harness::ProgramRun run;
    // A first start: the consent panel is answered, one region filled, and the picture left
    // open. The screenshot says the script has reached its end; the game then runs on.
    run.WriteFile("paint.txt",
                  "wait 0.7\ntap-object ConsentNoButton\nwait 0.7\n"
                  "tap-object BucketButton\ntap 150 400\nwait 0.8\nscreenshot painted\n");
    const fs::path data = run.dir / "data";
    harness::ChildProcess game;
    ASSERT_TRUE(game.Start({COLORBOOK_BINARY_DIR "/colorbook", "--data-dir", data.string(),
                            "--open-picture", "0", "--fixed-dt", "0.05", "--offline", "--script",
                            (run.dir / "paint.txt").string(), "--screenshot-dir", run.dir.string()},
                           run.dir / "output.txt"));
    ASSERT_TRUE(WaitFor([&] { return fs::exists(run.dir / "painted.png") || game.Poll(); }));
    ASSERT_TRUE(game.running()) << "the game ended before the signal";
    game.Kill(signal);
    ASSERT_TRUE(WaitFor([&] { return game.Poll(); })) << "the game did not stop";
    EXPECT_TRUE(game.exitedOk()) << "status " << game.status();

    engine::SettingsStore store;
    ASSERT_TRUE(store.Open(data));
    EXPECT_FALSE(store.GetString("image_0").empty()) << "the painting was not saved";
  }
}
