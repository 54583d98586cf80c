// The real program in real time (no fixed frame time), as a child plays it for half a minute:
// sound switches, strokes with every tool, fills, undo and redo, clear, saves, fireworks with
// their sounds, while the mixer runs on SDL's audio thread; a scene dump is taken on every
// screen and at the moments the scene is changing under it: halfway through a screen change,
// in the middle of a stroke, while a save is in flight and while rockets burst and go. In the
// sanitizer build any memory error ends the run with a report; the run must end cleanly,
// every dump must parse, and the pictures must be saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/store/settings_store.h"
#include "tests/harness/program_run.h"

namespace {

// Real time: a loaded machine draws long frames, and a change of screen then takes longer than
// its seconds, so each tap after one waits until its control can take it (wait-tappable, with
// a generous limit) rather than for fixed seconds. The fixed waits left are the moments the
// dumps are taken at; `frames` steps as fast as the machine draws.
constexpr const char* kPlay = R"(wait-tappable 30 ConsentYesButton
tap-object ConsentYesButton
wait-tappable 30 SettingsButton
tap-object SettingsButton
wait-tappable 30 SoundButton
tap-object SoundButton
tap-object SoundButton
tap-object MusicButton
tap-object MusicButton
dump options.json
tap-object CloseOptionsButton
wait-tappable 30 DrawButton
tap-object DrawButton
frames 5
dump into-gallery.json
wait-tappable 30 Image 0
tap-object Image 0
frames 10
dump into-painting.json
wait-tappable 30 BrushButton
tap-object BrushButton
drag 100 300 400 300 10
press 120 500
move 200 520
dump mid-stroke.json
move 300 560
release 420 520
tap-object MarkerButton
drag 120 500 420 520 10
tap-object PenButton
drag 150 350 300 650 8
tap-object BucketButton
tap 60 300
tap 300 500
tap-object UndoButton
tap-object RedoButton
tap-object UndoButton
dump painting.json
tap-object GlitterButton
drag 120 400 380 420 8
tap-object AnimatedGlitterButton
drag 140 420 360 440 8
tap-object PatternButton
drag 160 440 340 460 8
tap-object ClearButton
tap-object BucketButton
tap 200 450
tap-object BackButton
frames 2
dump saving.json
wait-tappable 30 Image 1
tap-object Image 1
wait-tappable 30 BrushButton
drag 100 300 400 500 10
tap-object BackButton
frames 1
dump saving-again.json
wait-tappable 30 GalleryBackButton
tap-object GalleryBackButton
wait-tappable 30 FireWorksButton
tap-object FireWorksButton
wait-tappable 30 BackFromFireWorksButton
drag 100 700 300 300 10
wait 0.3
drag 300 700 100 300 10
wait 0.3
drag 200 800 250 200 10
dump rockets.json
wait 1
dump bursts.json
tap-object BackFromFireWorksButton
frames 3
dump leaving-fireworks.json
wait-tappable 30 DrawButton
)";
constexpr int kDumps = 10;

}  // namespace

TEST(RealTimeStress, SoundsStrokesSavesAndDumpsLeaveNoMemoryError) {
  harness::ProgramRun run;
  run.WriteFile("stress.txt", kPlay);
  // Offline, no advertisement covers the screens.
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
  EXPECT_EQ(dumps, kDumps);
  engine::SettingsStore store;
  ASSERT_TRUE(store.Open(run.dir / "data"));
  for (int picture : {0, 1})
    EXPECT_FALSE(store.GetString("image_" + std::to_string(picture)).empty()) << picture;
}
