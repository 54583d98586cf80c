// The real program started twice on one data folder, headless, as a child process: the home
// screen after the fade-in, what the first start stores, the scene dump's fields and the one
// pending reminder that each start moves to 24 hours after itself.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/store/png_codec.h"
#include "platform/store/settings_store.h"
#include "tests/harness/program_run.h"

namespace {

namespace fs = std::filesystem;

class GameStart : public ::testing::Test {
protected:
  int Run(const std::string& args) {
    const int status = run_.Run(args);
    output_ = run_.output;
    return status;
  }

  // A start that plays to the home screen and leaves; the first answers the ad consent panel,
  // which later starts no longer show.
  void StartOnce(bool first) {
    std::ofstream(dir_ / "home.txt")
        << "wait 2\n"
        << (first ? "tap-object ConsentNoButton\nwait 0.5\n" : "")
        << "expect-inactive AdSettingsPanel\nexpect-active DrawButton\n"
           "screenshot home\ndump scene.json\n";
    ASSERT_EQ(Run("--fixed-dt 0.016667 --script home.txt --exit-after-script"), 0) << output_;
  }

  // The pending reminders' lines, and the fire time of each as seconds since the epoch.
  std::vector<std::time_t> Reminders() {
    EXPECT_EQ(Run("--list-notifications"), 0) << output_;
    std::vector<std::time_t> times;
    std::istringstream lines(output_);
    for (std::string line; std::getline(lines, line);) {
      std::tm tm{};
      if (!strptime(line.c_str(), "%Y-%m-%dT%H:%M:%SZ\t", &tm)) continue;
      times.push_back(timegm(&tm));
    }
    return times;
  }

  harness::ProgramRun run_;
  const fs::path& dir_ = run_.dir;
  std::string output_;
};

nlohmann::json FieldsOf(const nlohmann::json& objects, const std::string& type) {
  for (const auto& o : objects) {
    for (const auto& c : o.value("components", nlohmann::json::array()))
      if (c.value("type", "") == type) return c["fields"];
    nlohmann::json inner = FieldsOf(o.value("children", nlohmann::json::array()), type);
    if (!inner.is_null()) return inner;
  }
  return nullptr;
}

TEST_F(GameStart, FirstStartShowsHomeStoresItsStateAndKeepsOneReminderPerStart) {
  const std::time_t before = std::time(nullptr);
  StartOnce(true);

  // The home screen is showing: its sky, not the white fade overlay, fills much of the frame.
  std::ifstream shot(dir_ / "home.png", std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(shot)), {});
  const engine::PngDecodeResult png = engine::DecodePng(bytes);
  ASSERT_TRUE(png.ok()) << png.error;
  const engine::PixelTexture& frame = *png.texture;
  int sky = 0;
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x) {
      const engine::Color8 c = frame.GetPixel(x, y);
      sky += c.b > c.r + 30;
    }
  EXPECT_GT(sky, frame.width() * frame.height() / 4) << "still behind the fade overlay";

  std::ifstream dump(dir_ / "scene.json");
  const nlohmann::json scene = nlohmann::json::parse(dump, nullptr, false);
  ASSERT_FALSE(scene.is_discarded());
  const nlohmann::json game = FieldsOf(scene["objects"], "GameManager");
  for (const char* field : {"game", "SelectedImageID", "offsetMin", "LockedImageId", "ImageLoaded"})
    EXPECT_TRUE(game.contains(field)) << field;
  EXPECT_EQ(game["ImageLoaded"], true);
  const nlohmann::json sound = FieldsOf(scene["objects"], "SoundManager");
  EXPECT_EQ(sound["EffectMuet"], false);
  EXPECT_EQ(sound["MusicMuet"], false);

  {
    engine::SettingsStore store;
    ASSERT_TRUE(store.Open(dir_ / "data"));
    // The locked pictures of the built-in catalogue, as decimal ids separated by ';'.
    EXPECT_EQ(store.GetString("LockedImage"), "5;10;15;16");
    EXPECT_EQ(store.GetString("SoundStatut"), "False");
    EXPECT_EQ(store.GetString("MusicStatut"), "False");
    EXPECT_EQ(store.GetInt("PersonalizeAds", -1), 1) << "the declining answer";
  }

  const std::vector<std::time_t> first = Reminders();
  ASSERT_EQ(first.size(), 1u) << output_;
  EXPECT_GE(first[0], before + 24 * 3600);
  EXPECT_LE(first[0], std::time(nullptr) + 24 * 3600);

  // A second start a little later replaces the reminder with one due a day after itself.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  const std::time_t secondStart = std::time(nullptr);
  StartOnce(false);
  const std::vector<std::time_t> second = Reminders();
  ASSERT_EQ(second.size(), 1u) << output_;
  EXPECT_GE(second[0], secondStart + 24 * 3600);
  EXPECT_GT(second[0], first[0]);
}

TEST_F(GameStart, OpenPictureFlagPaintsAndBackSavesThePicture) {
  std::ofstream(dir_ / "paint.txt") << "wait 2.5\nexpect-active painterPanel\n"
                                       "tap-object ConsentNoButton\nwait 0.5\n"
                                       "tap-object BucketButton\ntap 60 300\n"
                                       "tap-object BackButton\nwait 2.5\n"
                                       "expect-active ScrollRectImage\n";
  ASSERT_EQ(Run("--open-picture 0 --fixed-dt 0.016667 --script paint.txt --exit-after-script"), 0)
      << output_;
  engine::SettingsStore store;
  ASSERT_TRUE(store.Open(dir_ / "data"));
  EXPECT_TRUE(store.HasKey("image_0"));

  // A picture the catalogue does not have is refused with a message; the game still runs.
  std::ofstream(dir_ / "home.txt") << "wait 2.5\nexpect-active DrawButton\n";
  ASSERT_EQ(Run("--open-picture 99 --fixed-dt 0.016667 --script home.txt --exit-after-script"), 0)
      << output_;
  EXPECT_NE(output_.find("there is no picture 99"), std::string::npos) << output_;
}

// A locked picture is not opened for painting: the gallery opens with the watch-a-video panel
// over the picture's tile, as a tap on that tile does, and the lock stays.
TEST_F(GameStart, OpenPictureFlagOffersALockedPictureAsItsTileDoes) {
  // Picture 5 (the dinosaur) is locked in the built-in catalogue.
  std::ofstream(dir_ / "locked.txt")
      << "wait 3.5\ntap-object ConsentNoButton\nwait 1\n"
         "expect-active ScrollRectImage\nexpect-active AdWatchPanel\n"
         "expect-inactive painterPanel\ndump scene.json\n";
  ASSERT_EQ(Run("--open-picture 5 --fixed-dt 0.016667 --script locked.txt --exit-after-script"), 0)
      << output_;
  std::ifstream dump(dir_ / "scene.json");
  const nlohmann::json scene = nlohmann::json::parse(dump, nullptr, false);
  ASSERT_FALSE(scene.is_discarded());
  EXPECT_EQ(FieldsOf(scene["objects"], "GameManager")["SelectedImageID"], 5);
  engine::SettingsStore store;
  ASSERT_TRUE(store.Open(dir_ / "data"));
  EXPECT_EQ(store.GetString("LockedImage"), "5;10;15;16");
  EXPECT_FALSE(store.HasKey("image_5")) << "the locked picture was painted";
}

// A refused configuration stops the game before anything is written: no data folder, no
// settings file.
TEST_F(GameStart, ARefusedConfigurationLeavesNothingBehind) {
  run_.WriteFile("broken.json", R"({"ProductName": "Colorbook"})");
  EXPECT_EQ(Run("--config broken.json --fixed-dt 0.016667"), 1) << output_;
  EXPECT_NE(output_.find("the configuration cannot be used"), std::string::npos) << output_;
  EXPECT_FALSE(fs::exists(dir_ / "data")) << "the data folder was made";
}

}  // namespace
