// The real program in real time (no fixed frame time), as a child plays it for a while: sound
// switches, strokes with every tool, fills, undo, clear, glitter, saves, fireworks with their
// sounds, and a scene dump on every screen, while the mixer runs on SDL's audio thread. In the
// sanitizer build any memory error ends the run with a report; the run must end cleanly, every
// dump must parse, and the pictures must be saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/store/settings_store.h"
#include "tests/harness/program_run.h"

namespace {

// One round of play; the waits are real seconds.
std::string Round(int picture) {
  const std::string p = std::to_string(picture);
  return "tap-object DrawButton\nwait 3.5\ndump gallery" + p + ".json\n" + "tap-object Image " + p +
         "\nwait 3\ndump painting" + p + "a.json\n" +
         "tap-object BrushButton\ndrag 100 300 400 300 10\n"
         "tap-object MarkerButton\ndrag 120 500 420 520 10\n"
         "tap-object PenButton\ndrag 150 350 300 650 8\n"
         "tap-object BucketButton\ntap 60 300\ntap 300 500\n"
         "tap-object UndoButton\ntap-object UndoButton\ndump painting" +
         p + "b.json\n" +
         "tap-object GlitterButton\ndrag 120 400 380 420 8\n"
         "tap-object AnimatedGlitterButton\ndrag 140 420 360 440 8\n"
         "tap-object PatternButton\ndrag 160 440 340 460 8\n"
         "tap-object ClearButton\ntap-object BucketButton\ntap 200 450\n"
         "dump painting" +
         p +
         "c.json\nwait 1.5\ntap-object BackButton\nwait 3.5\n"
         "tap-object GalleryBackButton\nwait 3\n"
         "tap-object FireWorksButton\nwait 3\n"
         "drag 100 700 300 300 10\nwait 0.5\ndrag 300 700 100 300 10\nwait 0.5\n"
         "drag 200 800 250 200 10\nwait 1.5\ndump fireworks" +
         p + ".json\nwait 1.5\ntap-object BackFromFireWorksButton\nwait 3.5\n";
}

}  // namespace

TEST(RealTimeStress, SoundsStrokesSavesAndDumpsLeaveNoMemoryError) {
  harness::ProgramRun run;
  std::string script =
      // A first start: the ad consent panel is answered first. Offline, no advertisement
      // covers the screens.
      "wait 1\ntap-object ConsentYesButton\nwait 0.6\ntap-object SettingsButton\nwait 0.6\n"
      "tap-object SoundButton\ntap-object SoundButton\ntap-object MusicButton\n"
      "tap-object MusicButton\ndump options.json\ntap-object CloseOptionsButton\nwait 0.8\n";
  for (int picture : {0, 1}) script += Round(picture);
  run.WriteFile("stress.txt", script);
  ASSERT_EQ(
      run.Run("--seed 7 --offline --script stress.txt --screenshot-dir out --exit-after-script"), 0)
      << run.output.substr(0, 4000);
  int dumps = 0;
  for (const auto& e : std::filesystem::directory_iterator(run.dir / "out")) {
    std::ifstream in(e.path());
    const nlohmann::json dump = nlohmann::json::parse(in, nullptr, false);
    EXPECT_FALSE(dump.is_discarded()) << e.path();
    ++dumps;
  }
  EXPECT_EQ(dumps, 1 + 2 * 5);
  engine::SettingsStore store;
  ASSERT_TRUE(store.Open(run.dir / "data"));
  for (int picture : {0, 1})
    EXPECT_FALSE(store.GetString("image_" + std::to_string(picture)).empty()) << picture;
}
