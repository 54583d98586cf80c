// The real program, started as a child process headless: exit statuses, messages, screenshots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/pixel_texture.h"
#include "platform/store/png_codec.h"
#include "platform/store/settings_store.h"
#include "tests/harness/program_run.h"

namespace {

namespace fs = std::filesystem;

// Googletest builds a new fixture for each test, so runs within one test share a folder and its
// files, while separate tests have their own ProgramRun.
class Program : public ::testing::Test {
protected:
  void WriteFile(const std::string& name, const std::string& text) { run_.WriteFile(name, text); }
  // The default environment needs no display or sound device. A string passed instead replaces
  // both settings, so it has to name the audio driver again. Each run overwrites output_, so check
  // it before the next one.
  int Run(const std::string& args,
          const std::string& environment = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy") {
    const int status = run_.Run(args, environment);
    output_ = run_.output;
    return status;
  }

  harness::ProgramRun run_;
  // Bound to a member of run_, so it has to stay declared after it.
  const std::filesystem::path& dir_ = run_.dir;
  std::string output_;
};

TEST_F(Program, BadCommandLinesExitWithUsage) {
  for (const char* args : {"--bogus", "--window 0x10", "--seed x", "stray"}) {
    EXPECT_EQ(Run(args), 2) << args;
    EXPECT_NE(output_.find("usage: colorbook"), std::string::npos) << args << ": " << output_;
  }
  EXPECT_EQ(Run("--bogus"), 2);
  EXPECT_NE(output_.find("unknown flag '--bogus'"), std::string::npos) << output_;
  // A script that cannot be read counts as a bad command line, status 2; one that is read but does
  // not parse ends with 1.
  EXPECT_EQ(Run("--script missing.txt"), 2);
  EXPECT_NE(output_.find("cannot read the script 'missing.txt'"), std::string::npos) << output_;
}

// Without a display and without a video driver asked for, SDL would fall back to one that
// shows nothing and the game would run unseen until killed: it refuses, in one line.
TEST_F(Program, NoDisplayAndNoDriverAskedForRefusesToStart) {
  // The variables are removed even if the machine running the tests has them set. Should the game
  // start after all, timeout ends it with status 124, which is not the 1 expected.
  EXPECT_EQ(Run("",
                "env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy "
                "timeout 60"),
            1);
  EXPECT_NE(output_.find("no display found: set SDL_VIDEODRIVER=offscreen to run without one"),
            std::string::npos)
      << output_;
}

TEST_F(Program, HelpListsTheFlags) {
  EXPECT_EQ(Run("--help"), 0);
  EXPECT_NE(output_.find("--exit-after-script"), std::string::npos) << output_;
}

TEST_F(Program, FailingScriptExitsWithOneAndNamesTheLine) {
  WriteFile("fail.txt",
            "frames 2\n# the home screen has a draw button, but no play button\nexpect-active "
            "DrawButton\n"
            "expect-active PlayButton\nframes 1\n");
  EXPECT_EQ(Run("--fixed-dt 0.02 --script fail.txt --exit-after-script"), 1);
  EXPECT_NE(output_.find("fail.txt:4: no object named 'PlayButton'"), std::string::npos) << output_;
  // A broken line is refused before anything runs.
  WriteFile("broken.txt", "frames 1\ntapp 3 4\n");
  EXPECT_EQ(Run("--script broken.txt"), 1);
  EXPECT_NE(output_.find("broken.txt:2: unknown command 'tapp'"), std::string::npos) << output_;
  // An endless file is read only up to the limit.
  EXPECT_EQ(Run("--script /dev/zero"), 1);
  EXPECT_NE(output_.find("'/dev/zero' is larger than 16 MB"), std::string::npos) << output_;
}

// A configuration that cannot be used stops the game with status 1 and says why, before the
// data folder is made.
TEST_F(Program, RefusedConfigurationExitsWithOne) {
  WriteFile("partial.json", R"({"Edition": {}})");
  const std::pair<const char*, const char*> cases[] = {
      {"/dev/zero", "/dev/zero: larger than 4 MB"},
      {"missing.json", "missing.json: cannot be read"},
      {"partial.json", "partial.json: ProductName: missing"},
  };
  for (const auto& [file, why] : cases) {
    EXPECT_EQ(Run(std::string("--config ") + file), 1) << file;
    EXPECT_NE(output_.find(std::string("the configuration cannot be used: ") + why),
              std::string::npos)
        << output_;
    EXPECT_FALSE(fs::exists(dir_ / "data")) << file;
  }
}

// The script waits until each tap can land (the start-up fade, the consent panel of a first
// start, the change of screen), and what the taps did shows: the screenshots before and after
// the tap on DrawButton differ, the gallery's tiles are up, and the consent answer is stored.
TEST_F(Program, ScriptScreenshotsAndSavesSettingsOnExit) {
  WriteFile("shot.txt",
            "wait-tappable 5 ConsentNoButton\n"
            "tap-object ConsentNoButton\n"
            "wait-tappable 5 DrawButton\n"
            "screenshot home\n"
            "tap-object DrawButton\n"
            "wait-tappable 10 Image 0\n"
            "expect-active ScrollRectImage\n"
            "screenshot after-tap\n");
  ASSERT_EQ(Run("--window 200x300 --fixed-dt 0.02 --seed 5 --script shot.txt "
                "--screenshot-dir shots --exit-after-script"),
            0)
      << output_;
  std::vector<engine::PixelTexture> shots;
  for (const char* name : {"home", "after-tap"}) {
    std::ifstream in(dir_ / "shots" / (std::string(name) + ".png"), std::ios::binary);
    ASSERT_TRUE(in) << name;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    engine::PngDecodeResult png = engine::DecodePng(bytes);
    ASSERT_TRUE(png.ok()) << png.error;
    EXPECT_EQ(png.texture->width(), 200);
    EXPECT_EQ(png.texture->height(), 300);
    shots.push_back(std::move(*png.texture));
  }
  int changed = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 200; ++x) changed += shots[0].GetPixel(x, y) != shots[1].GetPixel(x, y);
  EXPECT_GT(changed, 200 * 300 / 4) << "the home screen is still shown";
  engine::SettingsStore store;
  ASSERT_TRUE(store.Open(dir_ / "data"));
  EXPECT_EQ(store.GetInt("PersonalizeAds", -1), 1);
}

}  // namespace
