// The application controller's start-up values: banner height, canvas inset, grid height,
// the lock list across runs, the daily reminder and the activity family.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "ads/banner_size.h"
#include "app/game_manager.h"
#include "catalogue/image_manager.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/services/notifications.h"
#include "platform/store/settings_store.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "tests/harness/temp_dir.h"

namespace fs = std::filesystem;
using engine::Scene;
using engine::SceneObject;
using engine::SettingsStore;

namespace {
// Saves the screen's static values when constructed and puts them back when destroyed. Tests
// declare it first, so the values return even when the body leaves early, and only after the
// scenes declared later have gone.
struct ScreenState {
  int height = engine::Screen::height;
  float dpi = engine::Screen::dpi;
  bool banner = GetBannerSize::BannerShown();
  ~ScreenState() {
    engine::Screen::height = height;
    engine::Screen::dpi = dpi;
    GetBannerSize::SetBannerShown(banner);
  }
};

// A data folder and a store that later "runs" of the game reopen.
struct Runs : ::testing::Test {
  harness::TempDir temp{"colorbook-game-manager-runs"};
  // Built from `temp`, which therefore has to be declared before it.
  fs::path dir = temp.file("data");
  // A test may leave its own local store as the current one; that store is gone once the body
  // ends, so the pointer is cleared here before the next test.
  void TearDown() override { SettingsStore::SetCurrent(nullptr); }

  // One start of the game with `pictures` pictures (scene flags `locked`), then `act`.
  std::string Run(int pictures, std::vector<int> locked, std::vector<bool>* flags = nullptr,
                  std::function<void(GameManager&)> act = {}) {
    // A new store opened on the same folder for each run: only what the previous run saved can
    // reach this one.
    SettingsStore store;
    EXPECT_TRUE(store.Open(dir));
    SettingsStore::SetCurrent(&store);
    engine::Time::Reset();
    {
      // The scene has its own block so that its objects are destroyed while the store is still
      // current, and before the list is read and saved.
      Scene scene;
      // The pictures and their flags are in place before the first frame, because the controller
      // reads or overwrites them when it starts in that frame.
      auto& images = scene.CreateObject("ImageManager")->AddComponent<ImageManager>();
      for (int i = 0; i < pictures; ++i) {
        ColoringImage c;
        c.Locked = std::find(locked.begin(), locked.end(), i) != locked.end();
        images.coloringImage.push_back(c);
      }
      auto& gm = scene.CreateObject("GameManager")->AddComponent<GameManager>();
      gm.Notification = {"Come and colour!"};
      scene.Frame(1.f / 60);
      if (act) act(gm);
      // Copied after `act`, so the flags show the effect of an unlock as well as that of the
      // start.
      if (flags) {
        flags->clear();
        for (auto& c : images.coloringImage) flags->push_back(c.Locked);
      }
    }
    // The default tells a key that was never written from an empty list, which is stored as the
    // empty text.
    std::string stored = store.GetString("LockedImage", "(none)");
    store.Save();
    SettingsStore::SetCurrent(nullptr);
    return stored;
  }
};

auto UnlockPicture(int id) {
  // The id is captured by value because the returned lambda runs inside Run, after this function
  // has ended.
  return [id](GameManager& gm) {
    gm.SelectedImageID = id;
    gm.UnlockImage();
  };
}
}  // namespace

// Density is dpi / 160. The height in units picks the class, and the class times the density gives
// pixels: 480 dpi is density 3, 1920 / 3 = 640 units, and 50 * 3 = 150. At 160 dpi pixels and
// units are equal, so those rows probe the limits directly.
TEST(BannerSize, DensityClasses) {
  ScreenState keep;
  struct Case {
    float dpi;
    int height;
    float expected;
  };
  const Case cases[] = {
      {320, 1920, 180},                  // 960 units: 90-unit class, doubled
      {160, 721, 90},   {160, 720, 50},  // strictly above 720
      {160, 401, 50},   {160, 400, 32},  // strictly above 400
      {480, 1920, 150},                  // 640 units: 50-unit class at density 3
      {0, 1920, 0},                      // unknown density: no inset
  };
  for (const Case& c : cases) {
    engine::Screen::dpi = c.dpi;
    engine::Screen::height = c.height;
    EXPECT_FLOAT_EQ(GetBannerSize::adHeight(), c.expected) << c.dpi << " dpi, " << c.height;
  }
}

TEST(BannerSize, OffsetMinIsTheBannerInCanvasUnits) {
  ScreenState keep;
  engine::Screen::dpi = 320;
  engine::Screen::height = 1920;
  Scene scene;
  SceneObject* rect = scene.CreateObject("CustomSize");
  rect->AddComponent<engine::RectTransform>().SetSizeDelta({720, 1280});
  auto& gm = scene.CreateObject("GameManager")->AddComponent<GameManager>();
  // Set before the frame, since the start computes offsetMin from this rectangle's height.
  gm.CustomSize = rect->GetComponent<engine::RectTransform>();
  scene.Frame(1.f / 60);
  // The banner is 180 of 1920 pixels, and the canvas is 1280 units high: 180 * 1280 / 1920 = 120.
  EXPECT_FLOAT_EQ(gm.offsetMin, 120);
  EXPECT_TRUE(gm.CheckGame());
  engine::Screen::dpi = 0;
  Scene again;
  auto& gm0 = again.CreateObject("GameManager")->AddComponent<GameManager>();
  again.Frame(1.f / 60);
  EXPECT_FLOAT_EQ(gm0.offsetMin, 0);
}

TEST(BannerSize, AnEditionWithoutTheBannerKeepsNoRoomForIt) {
  ScreenState keep;
  engine::Screen::dpi = 320;
  engine::Screen::height = 1920;
  GetBannerSize::SetBannerShown(false);
  EXPECT_FLOAT_EQ(GetBannerSize::adHeight(), 0);
  // The height is passed in here instead of being taken from Screen::height, and the switch has to
  // hold for this path too.
  EXPECT_FLOAT_EQ(GetBannerSize::adHeightFor(1080), 0) << "turned either way";
  Scene scene;
  SceneObject* rect = scene.CreateObject("CustomSize");
  rect->AddComponent<engine::RectTransform>().SetSizeDelta({720, 1280});
  auto& gm = scene.CreateObject("GameManager")->AddComponent<GameManager>();
  gm.CustomSize = rect->GetComponent<engine::RectTransform>();
  scene.Frame(1.f / 60);
  EXPECT_FLOAT_EQ(gm.offsetMin, 0);
  GetBannerSize::SetBannerShown(true);
  EXPECT_FLOAT_EQ(GetBannerSize::adHeight(), 180) << "back on: as before";
}

TEST(GridHeight, RowsRoundUpAndOneSpacingFewer) {
  Scene scene;
  auto& grid = scene.CreateObject("Grid")->AddComponent<engine::GridLayoutGroup>();
  grid.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  grid.constraintCount = 3;
  grid.cellSize = {300, 300};
  grid.spacing = {20, 20};
  grid.padding.top = 10;
  grid.padding.bottom = 30;
  // Seven cells in three columns need 3 rows: 3 * 300 + 2 * 20 for the gaps + 40 padding = 980.
  // Six cells need 2 rows: 600 + 20 + 40 = 660.
  EXPECT_FLOAT_EQ(GameManager::CalculateLayoutInputVertical(7, grid), 980);
  EXPECT_FLOAT_EQ(GameManager::CalculateLayoutInputVertical(6, grid), 660);
  // No rows still count as one spacing fewer, so the result is 0 - 20 + 40 = 20 and not the bare
  // padding.
  EXPECT_FLOAT_EQ(GameManager::CalculateLayoutInputVertical(0, grid), 20);
}

TEST_F(Runs, LockListAcrossRuns) {
  std::vector<bool> flags;
  EXPECT_EQ(Run(6, {1, 3, 4}, &flags), "1;3;4") << "first run stores the scene's flags";
  EXPECT_EQ(flags, (std::vector<bool>{false, true, false, true, true, false}));
  EXPECT_EQ(Run(6, {0}, &flags, UnlockPicture(3)), "1;4") << "later runs ignore scene flags";
  EXPECT_EQ(flags, (std::vector<bool>{false, true, false, false, true, false}));
  EXPECT_EQ(Run(6, {}, &flags), "1;4");
  EXPECT_EQ(flags, (std::vector<bool>{false, true, false, false, true, false}));
  // Leaves "4" in the store, so the unlock in the next run empties the list.
  Run(6, {}, nullptr, UnlockPicture(1));
  EXPECT_EQ(Run(6, {}, &flags, UnlockPicture(4)), "");
  EXPECT_EQ(Run(6, {0, 1, 2}, &flags), "") << "the empty list locks nothing";
  EXPECT_EQ(flags, std::vector<bool>(6, false));
}

TEST_F(Runs, StoredListEdgeCases) {
  std::vector<bool> flags;
  EXPECT_EQ(Run(4, {}), "") << "no locked picture stores the empty text";

  // Removing the folder makes the next Run a first run again, which takes its locks from the
  // scene's flags.
  fs::remove_all(dir);
  Run(5, {1, 3});
  EXPECT_EQ(Run(10, {5, 6, 7, 8, 9}, &flags), "1;3") << "a grown catalogue keeps the old list";
  // The two are pictures 1 and 3 from the stored list; the five flags that the scene sets on the
  // added pictures are cleared.
  EXPECT_EQ(std::count(flags.begin(), flags.end(), true), 2);

  fs::remove_all(dir);
  Run(20, {12});
  // Index 12 lies beyond the 8 pictures, so it locks nothing, yet it stays in the text. Unlocking
  // picture 2, which is not in the list, leaves the text unchanged.
  EXPECT_EQ(Run(8, {}, &flags, UnlockPicture(2)), "12") << "an unknown index is kept";
  EXPECT_EQ(std::count(flags.begin(), flags.end(), true), 0);
  EXPECT_EQ(Run(8, {}, nullptr, UnlockPicture(5)), "12") << "unlocking an unlocked picture";

  fs::remove_all(dir);
  Run(5, {1, 3});
  {
    SettingsStore store;
    store.Open(dir);
    store.SetString("LockedImage", "1;x;3");
    store.Save();
  }
  // Created after the damaged value has been written, so it records only what the run below logs.
  engine::LogCapture log;
  // The readable pieces 1 and 3 survive, and the unlock then removes 3, which leaves "1".
  EXPECT_EQ(Run(5, {}, &flags, UnlockPicture(3)), "1") << "a damaged piece is dropped";
  EXPECT_TRUE(log.Contains("LockedImage: skipped"));
  EXPECT_EQ(flags, (std::vector<bool>{false, true, false, false, false}));

  // A list of the wrong kind (a number) is damaged: the scene's locks stand, and are stored.
  fs::remove_all(dir);
  {
    SettingsStore store;
    store.Open(dir);
    store.SetInt("LockedImage", 7);
    store.Save();
  }
  // Cleared so that the message checked below must come from this run.
  log.Clear();
  EXPECT_EQ(Run(5, {1, 3}, &flags), "1;3") << "a number unlocks nothing";
  EXPECT_TRUE(log.Contains("LockedImage: the stored value is not text"));
  EXPECT_EQ(flags, (std::vector<bool>{false, true, false, true, false}));
}

TEST_F(Runs, OneReminderDueADayAfterTheLatestStart) {
  using namespace std::chrono;
  engine::WallTime now = floor<seconds>(sys_days{2026y / 12 / 23} + 9h);
  // The clock reads `now` by reference, so advancing the variable moves the time the game sees; it
  // is reset at the end, before `now` goes out of scope.
  engine::SetWallClock([&] { return now; });
  Run(3, {});
  now += 10s;
  Run(3, {});
  SettingsStore store;
  store.Open(dir);
  // Pending reminders are looked up through the current store, here a fresh one holding what the
  // second run saved.
  SettingsStore::SetCurrent(&store);
  const auto pending = engine::LocalNotifications::Pending();
  // Two starts but one reminder: the second start replaces the first one's. Its time counts from
  // the later start, since `now` already includes the 10 s.
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].fireTime, now + 24h);
  EXPECT_EQ(pending[0].text, "Come and colour!");
  engine::SetWallClock(nullptr);
}

TEST(ActivityFamily, CheckGameFollowsTheEntryPoints) {
  Scene scene;
  auto& gm = scene.CreateObject("GameManager")->AddComponent<GameManager>();
  scene.Frame(1.f / 60);
  EXPECT_TRUE(gm.CheckGame());
  gm._FireWorksButton();
  EXPECT_FALSE(gm.CheckGame());
  gm.BackFromFireWorks();
  EXPECT_TRUE(gm.CheckGame());
  gm._GlowButton();
  EXPECT_EQ(gm.game, Game::glow);
  // Five seconds of frames let the transitions begun by the buttons run to their end, in a scene
  // where none of the controller's panels are set.
  for (int i = 0; i < 300; ++i) scene.Frame(1.f / 60);  // transitions finish without a scene
}
