// The whole game with its ads, in the harness on a fresh data folder, checked through the
// simulated network's recorded requests, what it has on screen and the settings store: the
// consent panel of a first start, the banner's place, the interstitials at screen changes and
// the rewarded video that unlocks a locked picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "ads/banner_size.h"
#include "app/game_manager.h"
#include "app/watch_panel_content.h"
#include "catalogue/lock_list.h"
#include "catalogue/set_image.h"
#include "platform/core/scene.h"
#include "platform/gfx/gpu_texture.h"
#include "platform/gfx/sprite.h"
#include "platform/services/ads/simulated_ad_network.h"
#include "platform/services/device.h"
#include "platform/services/open_url.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "scene/game_setup.h"
#include "tests/harness/harness.h"
#include "tests/harness/program_run.h"
#include "widgets/parent_gate.h"

using engine::ads::AdFormat;
using engine::ads::SimulatedAdNetwork;
using Extras = std::map<std::string, std::string>;

// Every request says the app is for children and caps the content rating, beside the consent's.
Extras ChildExtras(Extras consent) {
  // Works on its own copy of the map, so the caller's stays as it was. The tests compare the
  // result with a request's whole extras, so a missing or additional key fails just as a wrong
  // value does.
  consent[kChildDirectedExtra] = "1";
  consent[kMaxContentRatingExtra] = "G";
  return consent;
}

namespace {

// Serves both as the index into the catalogue and as the number in the tile's object name, "Image
// 5". The restart test at the end of the file writes the same number out in its scripts, so the
// two must change together.
constexpr int kLockedPicture = 5;  // the dinosaur, locked in the built-in catalogue

// The tests fill this with designated initialisers, which C++ accepts only in declaration order:
// moving a field can stop a call such as {.consent = 0, .loadSeconds = 3} from compiling.
struct StartOptions {
  // Left unset, the key stays out of the store and the game asks for consent. 0 is what
  // ConsentYesButton stores and 1 what ConsentNoButton stores, so 1 goes with the "npa" extra in
  // the requests.
  std::optional<int> consent;  // "PersonalizeAds" already stored: a second start
  // Simulated seconds from a request to its ad. The scripts' waits are chosen around this and
  // rewardSeconds, so changing either default means checking the waits of the tests that rely on
  // it.
  float loadSeconds = 1;
  float rewardSeconds = 2;
  bool offline = false;
  int windowWidth = 540, windowHeight = 960;
  // Runs after the two ad timings are set, so it can override them, and before the locked pictures
  // are listed, so locks it adds are counted in lockedAtStart.
  std::function<void(GameConfig&)> edit = nullptr;  // changes to the built-in configuration
};

// Each test calls Start, some of them several times, then drives the game with Script and reads
// the results back from the simulator, the scene and the store. Members are destroyed in reverse
// order, so the harness goes before the assets, the same order that TearDown and Start follow.
class AdsSession : public ::testing::Test {
protected:
  std::unique_ptr<SceneAssets> assets;
  std::unique_ptr<harness::Harness> h;
  // Not owned. Start fetches it again for each game, so a copy of this pointer must not be carried
  // over from one Start to the next.
  SimulatedAdNetwork* sim = nullptr;
  std::vector<int> lockedAtStart;  // the catalogue's locked pictures, as a first start stores them

  // The ads and the network state are shared by the whole process, not held by the fixture.
  // Without this an offline test would leave the next one without a network.
  void TearDown() override {
    h.reset();
    assets.reset();
    engine::ads::ResetAds();
    engine::Device::SetNetworkReachable(true);
  }

  void Start(const StartOptions& o = {}) {
    // A game before this one goes first: its ad manager is subscribed to the shared video.
    h.reset();
    assets.reset();
    engine::ads::ResetAds();
    // Set before the game is built, so an offline game is offline from its first request on.
    engine::Device::SetNetworkReachable(!o.offline);
    GameStart start{COLORBOOK_BINARY_DIR "/assets", {}, std::nullopt};
    ConfigResult config = LoadStartConfig(start);
    ASSERT_TRUE(config.config) << config.error;
    config.config->ads.LoadDelaySeconds = o.loadSeconds;
    config.config->ads.RewardSeconds = o.rewardSeconds;
    if (o.edit) o.edit(*config.config);
    // Emptied first because a test may call Start repeatedly. The list has to be taken here, after
    // the edit and before the callback below moves the configuration away.
    lockedAtStart.clear();
    for (size_t i = 0; i < config.config->catalogue.size(); ++i)
      if (config.config->catalogue[i].Locked) lockedAtStart.push_back(static_cast<int>(i));
    harness::HarnessOptions ho;
    ho.windowWidth = o.windowWidth;
    ho.windowHeight = o.windowHeight;
    // The callback captures Start's local variables by reference and moves the configuration out,
    // so it must run once and before Start returns.
    h = std::make_unique<harness::Harness>(
        [&](engine::Scene& s) {
          // Stored ahead of StartGame, so the game finds an answer already there, as it would on a
          // second start.
          if (o.consent) engine::SettingsStore::Current().SetInt("PersonalizeAds", *o.consent);
          assets = StartGame(s, start, std::move(*config.config));
        },
        ho);
    sim = engine::ads::Simulator();
    ASSERT_NE(sim, nullptr);
  }

  void Script(const std::string& lines) {
    const engine::ScriptResult r = h->Run(lines);
    ASSERT_TRUE(r.ok) << r.message;
  }
  // Counts every request of this format recorded for the current game, finished or not. Tests that
  // care about new requests take the count before an action and compare it with the count after.
  int Loads(AdFormat f) const {
    int n = 0;
    for (const auto& l : sim->loads()) n += l.format == f;
    return n;
  }
  // False both when no full-screen ad is up and when the one that is up has another format.
  bool Shown(AdFormat f) const { return sim->fullScreenAd() && sim->fullScreenAd()->format == f; }
  GameManager& gm() const { return *GameManager::instance; }
  // Looks the tile up by name at each call instead of keeping a pointer, and gives null when there
  // is no such object on screen.
  SetImage* Tile(int id) const {
    engine::SceneObject* o = h->Find("Image " + std::to_string(id));
    return o ? o->GetComponent<SetImage>() : nullptr;
  }
  // The stored lock list as it was at the start, less the given pictures.
  std::string LockListWithout(std::vector<int> unlocked) const {
    // The separator goes in only before the second and later numbers. If 5 and 10 were locked at
    // the start, removing 5 gives "10" and removing nothing gives "5;10". The tests compare the
    // whole string, so order and separators count too.
    std::string out;
    for (int id : lockedAtStart)
      if (std::find(unlocked.begin(), unlocked.end(), id) == unlocked.end()) {
        if (!out.empty()) out += ';';
        out += std::to_string(id);
      }
    return out;
  }
  bool WatchButtonInteractable() const { return gm().WatchVideoButton->interactable; }
  // The home screen, then the gallery once its opening has ended.
  void OpenGallery() { Script("wait 2.5\ntap-object DrawButton\nwait 3"); }
  // Expects a full-screen ad to be up. The two frames let the game act on the closing before the
  // test looks at the result.
  void CloseFullScreenAd() { Script("tap-object Close\nframes 2"); }

  // An interface object's rectangle on screen (pixels, origin bottom-left).
  struct Box {
    float bottom, top;
  };
  // Corner 0 is the bottom left and corner 1 the top left, so their heights are the two edges. A
  // missing object fails the test and yields an empty box, which keeps the lines after it from
  // reading through a null pointer.
  Box ScreenBox(const std::string& name) const {
    engine::SceneObject* o = h->Find(name);
    EXPECT_NE(o, nullptr) << name;
    if (!o) return {};
    const auto corners = o->GetComponent<engine::RectTransform>()->GetWorldCorners();
    return {corners[0].y, corners[1].y};
  }
  // The same, with its sides.
  struct ScreenRect {
    int left, bottom, right, top;
  };
  // Corners 0 and 2 are opposite, bottom left and top right, so they give all four sides. The
  // conversion drops fractions: 10.9 becomes 10.
  ScreenRect RectOf(const engine::SceneObject& o) const {
    const auto c = o.GetComponent<engine::RectTransform>()->GetWorldCorners();
    return {int(c[0].x), int(c[0].y), int(c[2].x), int(c[2].y)};
  }
  // Pixels of the last frame inside a rectangle that pass a test.
  int CountPixels(const ScreenRect& r, const std::function<bool(engine::Color8)>& test) {
    // The frame is read once and the rectangle clipped to it, so an object partly off screen
    // counts only its visible pixels. Left and bottom are included, right and top are not.
    const engine::PixelTexture frame = h->ReadFrame();
    int n = 0;
    for (int y = std::max(r.bottom, 0); y < std::min(r.top, frame.height()); ++y)
      for (int x = std::max(r.left, 0); x < std::min(r.right, frame.width()); ++x)
        n += test(frame.GetPixel(x, y));
    return n;
  }
  WatchPanelContent& WatchContent() const {
    return *gm().AdWatchPanel->GetComponent<WatchPanelContent>();
  }
  // Asks for the state in the hierarchy, so a sign switched on under a parent that is off counts
  // as not shown. A false answer says something about the network only while the panel is open.
  bool NoNetworkSignShown() const { return WatchContent().NoNetworkSign->activeInHierarchy(); }
  // The sign's red stroke, and the line art's dark outlines.
  static bool SignRed(engine::Color8 c) {
    // Accepts red 217 to 241, green 60 to 84 and blue 65 to 89.
    return std::abs(c.r - 229) <= 12 && std::abs(c.g - 72) <= 12 && std::abs(c.b - 77) <= 12;
  }
  // All three channels must be dark. The sign's red has a red channel of at least 217, so no pixel
  // passes both this test and SignRed.
  static bool Outline(engine::Color8 c) { return c.r < 110 && c.g < 110 && c.b < 110; }
  static bool BannerColour(engine::Color8 c) {
    // Accepts 234 to 240 for red and green and 244 to 250 for blue. The narrow range keeps plain
    // greys out: 240, 240, 240 fails on blue, and so does pure white.
    return std::abs(c.r - 237) <= 3 && std::abs(c.g - 237) <= 3 && std::abs(c.b - 247) <= 3;
  }
  // The banner as drawn: the bottom `height` rows in its colour across the screen, the row
  // just above in another colour.
  void ExpectBannerDrawnAtTheBottom(int height, const std::string& where) {
    const engine::PixelTexture frame = h->ReadFrame();
    // Samples near both edges and in the middle, for a width of 540 the columns 2, 270 and 537, so
    // a banner that does not span the screen fails.
    for (int x : {2, frame.width() / 2, frame.width() - 3}) {
      EXPECT_TRUE(BannerColour(frame.GetPixel(x, 1))) << where << " x " << x;
      // Stays two rows off the edge on either side, because the callers cut the banner's height to
      // a whole number. A height of 50.6 arrives as 50, and rows 48 and 52 are tested, not the
      // edge row that may be partly covered.
      EXPECT_TRUE(BannerColour(frame.GetPixel(x, height - 2))) << where << " x " << x;
      EXPECT_FALSE(BannerColour(frame.GetPixel(x, height + 2))) << where << " x " << x;
    }
  }
};

// Each answer is played on a fresh start. The stored value reads the other way round from the
// button: No stores 1 and Yes stores 0.
TEST_F(AdsSession, FirstStartAsksBeforeAnyRequestAndEachAnswerIsKept) {
  struct Case {
    const char* button;
    int stored;
    Extras extras;
  };
  for (const Case& c : {Case{"ConsentNoButton", 1, ChildExtras({{"npa", "1"}})},
                        Case{"ConsentYesButton", 0, ChildExtras({})}}) {
    Start();
    Script("wait 3");
    ASSERT_NE(h->Find("AdSettingsPanel"), nullptr) << "the consent panel drops in";
    // The exact resting position shows that the drop has ended within the three seconds, not
    // merely that the panel exists.
    EXPECT_FLOAT_EQ(h->Find("ConsentCanvas/AdSettingsPanel/Dialog")
                        ->GetComponent<engine::RectTransform>()
                        ->anchoredPosition()
                        .y,
                    -80);
    EXPECT_TRUE(sim->loads().empty()) << "nothing is requested before the answer";
    EXPECT_FALSE(h->store().HasKey("PersonalizeAds"));
    const auto* card =
        h->Find("ConsentCanvas/AdSettingsPanel/Dialog")->GetComponent<engine::Image>();
    ASSERT_TRUE(card && card->sprite && card->sprite->texture);
    const engine::PixelTexture& cardArt = *card->sprite->texture;
    // Without this check the later one, that the cache no longer holds the art, would also pass
    // for art that had never been there.
    EXPECT_TRUE(engine::TextureCache::Holds(cardArt)) << "the card is on screen";

    Script(std::string("tap-object ") + c.button + "\nframes 2");
    EXPECT_EQ(h->store().GetInt("PersonalizeAds", -1), c.stored) << c.button;
    EXPECT_EQ(Loads(AdFormat::Banner), 1);
    EXPECT_EQ(Loads(AdFormat::Interstitial), 1);
    EXPECT_EQ(Loads(AdFormat::RewardedVideo), 1);
    Script("wait 0.5\nexpect-inactive AdSettingsPanel");
    EXPECT_FALSE(engine::TextureCache::Holds(cardArt)) << "the card's art left with it";

    // Later requests carry the same answer: the interstitial after a plain tile.
    OpenGallery();
    // Closing the interstitial makes the game ask for the next one, which gives a request made
    // well after the answer. The loop then checks the extras of all requests, the first three
    // included.
    Script("tap-object Image 0\nframes 2");
    CloseFullScreenAd();
    ASSERT_GE(Loads(AdFormat::Interstitial), 2);
    for (const auto& l : sim->loads()) EXPECT_EQ(l.request.extras, c.extras) << c.button;
  }
}

// Plays the same path at two window sizes, the second twice the first, and measures each screen
// against the banner's height taken after that start.
TEST_F(AdsSession, SecondStartShowsTheBannerInTheSpaceEachScreenKeepsFree) {
  struct Size {
    int width, height;
  };
  for (Size size : {Size{540, 960}, Size{1080, 1920}}) {
    const std::string at = std::to_string(size.width) + "x" + std::to_string(size.height);
    Start({.consent = 0, .windowWidth = size.width, .windowHeight = size.height});
    const float bannerTop = GetBannerSize::adHeight();
    ASSERT_GT(bannerTop, 40) << at;
    Script("wait 2.5");
    EXPECT_EQ(h->Find("AdSettingsPanel"), nullptr) << "answered before: no consent panel";
    ASSERT_EQ(sim->visibleBanners().size(), 1u) << at;
    ExpectBannerDrawnAtTheBottom(int(bannerTop), "home " + at);
    for (const char* button : {"SettingsButton", "NewGameButton", "PrivacyPolicyButton"})
      EXPECT_GE(ScreenBox(button).bottom, bannerTop) << button << " " << at;

    OpenGallery();
    EXPECT_EQ(sim->visibleBanners().size(), 1u) << at;
    ExpectBannerDrawnAtTheBottom(int(bannerTop), "gallery " + at);
    // Near, not just at or above: the pictures must begin where the banner ends, neither under it
    // nor with a gap of more than a pixel.
    EXPECT_NEAR(ScreenBox("ScrollRectImage").bottom, bannerTop, 1) << at;

    Script("tap-object Image 0\nframes 2");
    CloseFullScreenAd();
    Script("wait 2.5\nexpect-active painterPanel");
    EXPECT_EQ(sim->visibleBanners().size(), 1u) << at;
    ExpectBannerDrawnAtTheBottom(int(bannerTop), "painting " + at);
    EXPECT_NEAR(ScreenBox("BottomTools").bottom, bannerTop, 1) << at;
    // The size control sits above the tools, which in turn sit on the banner. One pixel of overlap
    // is allowed.
    EXPECT_GE(ScreenBox("CustomSize").bottom, ScreenBox("BottomTools").top - 1) << at;
    EXPECT_EQ(Loads(AdFormat::Banner), 1) << "ShowBanner shows the loaded one, asks for none";
  }
}

TEST_F(AdsSession, FireworksHideTheBannerEvenOneThatLoadsThereAndLeavingShowsAnInterstitial) {
  // Loaded on the home screen before the fireworks open, or still loading until they show.
  for (float loadSeconds : {1.f, 6.f}) {
    const std::string at = "loading " + std::to_string(loadSeconds) + " s";
    Start({.consent = 0, .loadSeconds = loadSeconds});
    Script("wait 2.5\ntap-object FireWorksButton\nwait 3\nexpect-active FireWorksPanel");
    // About 5.5 seconds have passed here (2.5 and 3). A banner that takes 1 second has loaded and
    // one that takes 6 has not, and the comparison with 5 tells the two apart. The next wait
    // brings the time to 7.5, so the slow one arrives while the fireworks are open.
    EXPECT_EQ(AdManager::instance->BannerIsLoad, loadSeconds < 5) << at;
    Script("wait 2");
    EXPECT_TRUE(AdManager::instance->BannerIsLoad) << at;
    EXPECT_TRUE(sim->visibleBanners().empty()) << at;
    EXPECT_FALSE(Shown(AdFormat::Interstitial)) << at;

    Script("tap-object BackFromFireWorksButton\nwait 1");
    EXPECT_TRUE(Shown(AdFormat::Interstitial)) << "on leaving, " << at;
    EXPECT_EQ(sim->visibleBanners().size(), 1u) << "shown again on the way home, " << at;
  }
}

TEST_F(AdsSession, InterstitialsAtScreenChangesAndOneNewRequestPerClose) {
  Start({.consent = 0});
  OpenGallery();
  Script("tap-object Image 0\nframes 2");
  EXPECT_TRUE(Shown(AdFormat::Interstitial)) << "on a plain tile";
  int before = Loads(AdFormat::Interstitial);
  CloseFullScreenAd();
  // Counted from just before the closing, so the one new request can only come from it. The second
  // count, after the painting screen has opened, catches a request made late.
  EXPECT_EQ(Loads(AdFormat::Interstitial), before + 1);
  Script("wait 2.5\nexpect-active painterPanel");
  EXPECT_EQ(Loads(AdFormat::Interstitial), before + 1) << "the painting screen asks for none";

  Script("tap-object BackButton\nwait 2\nexpect-active ScrollRectImage");
  EXPECT_TRUE(Shown(AdFormat::Interstitial)) << "on the return to the gallery";
  before = Loads(AdFormat::Interstitial);
  CloseFullScreenAd();
  // Gives a duplicate request time to appear before the count is checked.
  Script("wait 1");
  EXPECT_EQ(Loads(AdFormat::Interstitial), before + 1);
}

TEST_F(AdsSession, AWatchedVideoUnlocksItsPictureOnceAndAnEarlyCloseNothing) {
  constexpr int kOther = 10;  // the rocket, also locked
  // With a load time of 3 seconds the start-up video is ready once the gallery has opened, while
  // the one requested after the first watch is still on its way when the second locked tile is
  // tapped.
  Start({.consent = 0, .loadSeconds = 3});
  OpenGallery();
  ASSERT_TRUE(Tile(kLockedPicture)->Locked);
  ASSERT_TRUE(Tile(kOther)->Locked);
  Script("tap-object Image " + std::to_string(kLockedPicture) + "\nwait 0.5");
  ASSERT_NE(h->Find("AdWatchPanel"), nullptr);
  EXPECT_FALSE(Shown(AdFormat::Interstitial)) << "a locked tile shows no interstitial";
  EXPECT_TRUE(WatchButtonInteractable()) << "the start-up video has loaded";

  const int videos = Loads(AdFormat::RewardedVideo);
  Script("tap-object WatchVideoButton\nwait 0.5\nexpect-inactive AdWatchPanel");
  EXPECT_TRUE(Shown(AdFormat::RewardedVideo));
  // The video has then played for 0.5 and 1.7 seconds, 2.2 in all, just past the 2 seconds that
  // earn the reward.
  Script("wait 1.7");  // the video's end: the reward
  EXPECT_EQ(h->store().GetString("LockedImage"), LockListWithout({kLockedPicture}));
  EXPECT_FALSE(Tile(kLockedPicture)->Locked);
  EXPECT_FALSE(Tile(kLockedPicture)->LockedIcon->object().activeSelf());
  CloseFullScreenAd();
  EXPECT_EQ(Loads(AdFormat::RewardedVideo), videos + 1) << "exactly one new video";

  // The next locked tile at once: its button stays disabled until that video has loaded.
  Script("tap-object Image " + std::to_string(kOther) + "\nwait 0.5");
  EXPECT_FALSE(WatchButtonInteractable());
  EXPECT_FALSE(NoNetworkSignShown()) << "a video on its way is no missing network";
  // The tap falls on a disabled button, so the panel has to stay open and no ad may start.
  Script("tap-object WatchVideoButton\nframes 2\nexpect-active AdWatchPanel");
  EXPECT_EQ(sim->fullScreenAd(), nullptr) << "a disabled button shows nothing";
  Script("wait 3");
  EXPECT_TRUE(WatchButtonInteractable());
  // Closed after half a second: no reward.
  Script("tap-object WatchVideoButton\nwait 0.5");
  CloseFullScreenAd();
  // Together with the half second watched this makes 2.5 seconds, longer than the video, so a
  // reward still running after the early close would show up in the checks below.
  Script("wait 2");
  EXPECT_EQ(h->store().GetString("LockedImage"), LockListWithout({kLockedPicture}));
  EXPECT_TRUE(Tile(kOther)->Locked);
  EXPECT_TRUE(Tile(kOther)->LockedIcon->object().activeSelf());
}

TEST_F(AdsSession, TenVideosUnlockTenPicturesAndRequestTenNewVideos) {
  const std::vector<int> pictures = {0, 1, 2, 3, 4, 5, 7, 8, 9, 10};
  // The edit locks all ten pictures whatever the catalogue says. As it runs before the locked list
  // is taken, the expected lock list below takes these pictures into account.
  Start({.consent = 1, .loadSeconds = 0.3f, .rewardSeconds = 0.5f, .edit = [&](GameConfig& c) {
           for (int id : pictures) c.catalogue[id].Locked = true;
         }});
  OpenGallery();
  const int videos = Loads(AdFormat::RewardedVideo);
  for (int id : pictures) {
    ASSERT_TRUE(Tile(id)->Locked) << id;
    Script("tap-object Image " + std::to_string(id) + "\nwait 0.5\ntap-object WatchVideoButton");
    // Longer than the 0.5 second video, so the reward is given before the closing. The 0.5 second
    // wait after it outlasts the 0.3 second load, so the next round finds its button enabled.
    Script("wait 0.8");
    CloseFullScreenAd();
    Script("wait 0.5");
    EXPECT_FALSE(Tile(id)->Locked) << id;
    EXPECT_FALSE(Tile(id)->LockedIcon->object().activeSelf()) << id;
  }
  // The start-up video was counted before the loop, so ten more means one request for each closed
  // video and none besides.
  EXPECT_EQ(Loads(AdFormat::RewardedVideo), videos + 10);
  EXPECT_EQ(h->store().GetString("LockedImage"), LockListWithout(pictures));
  for (const auto& l : sim->loads()) EXPECT_EQ(l.request.extras, ChildExtras({{"npa", "1"}}));
}

TEST_F(AdsSession, OfflineTheGameIsPlayableAndTheVideoCannotBeWatched) {
  Start({.consent = 0, .offline = true});
  OpenGallery();
  EXPECT_TRUE(sim->visibleBanners().empty());
  const float bannerTop = GetBannerSize::adHeight();
  EXPECT_NEAR(ScreenBox("ScrollRectImage").bottom, bannerTop, 1) << "the space stays reserved";
  Script("tap-object Image " + std::to_string(kLockedPicture) + "\nwait 2");
  ASSERT_NE(h->Find("AdWatchPanel"), nullptr);
  EXPECT_FALSE(WatchButtonInteractable());
  // Takes the requests of all formats, so that a call to WatchAd which asked for any other ad
  // would be noticed too.
  const size_t loads = sim->loads().size();
  // Called directly because a tap could not get past the disabled button. WatchAd itself has to
  // hold back when there is no video.
  AdManager::instance->WatchAd();  // as a control bound to it would
  Script("wait 0.5\nexpect-active AdWatchPanel");
  EXPECT_EQ(sim->loads().size(), loads) << "WatchAd asks nothing of the network";
  EXPECT_EQ(sim->fullScreenAd(), nullptr);
  EXPECT_EQ(h->store().GetString("LockedImage"), LockListWithout({}));
  Script("tap-object CloseWatchButton\nwait 0.5\nexpect-inactive AdWatchPanel");
  Script("tap-object Image 0\nwait 2.5\nexpect-active painterPanel");
  EXPECT_EQ(sim->fullScreenAd(), nullptr);
}

// The panel a locked tile opens shows that tile's picture, and a no-network sign while the
// video cannot come; online with a video (or one on its way) there is no sign.
TEST_F(AdsSession, TheWatchPanelShowsThePictureAndWhetherAVideoCanCome) {
  struct Case {
    const char* what;
    bool offline;
    bool noFill;  // the network answers, without a video
    bool sign;
  };
  for (const Case& c : {Case{"offline", true, false, true},
                        Case{"online, the network has no video", false, true, true},
                        Case{"online, a video has loaded", false, false, false}}) {
    SCOPED_TRACE(c.what);
    Start({.consent = 0, .offline = c.offline});
    // Set before the script lets any time pass, while the load delay of 1 second is still ahead.
    if (c.noFill) sim->SetLoadFailure(AdFormat::RewardedVideo, true);
    OpenGallery();
    Script("tap-object Image " + std::to_string(kLockedPicture) + "\nwait 2");
    ASSERT_NE(h->Find("AdWatchPanel"), nullptr);
    EXPECT_EQ(WatchButtonInteractable(), !c.sign);
    EXPECT_EQ(NoNetworkSignShown(), c.sign);
    // Checks the sign as drawn as well as its state. The same limit works both ways: over 200 red
    // pixels where the sign is due, at most 200 where it is not.
    EXPECT_EQ(CountPixels(RectOf(*WatchContent().NoNetworkSign), SignRed) > 200, c.sign);
    // The picture on the panel is the tile's, as drawn.
    ASSERT_TRUE(WatchContent().Preview->object().activeInHierarchy());
    // Compares the sprite pointers, so the preview must share the tile's own sprite. The pixel
    // count after it shows that the picture really is drawn.
    EXPECT_EQ(WatchContent().Preview->sprite.get(), Tile(kLockedPicture)->image->sprite.get());
    EXPECT_GT(CountPixels(RectOf(WatchContent().Preview->object()), Outline), 500);
  }
}

TEST_F(AdsSession, OfflineThePreviewFollowsTheTileAndTheSignGoesWhenTheNetworkComesBack) {
  constexpr int kOther = 10;  // the rocket, also locked
  Start({.consent = 0, .offline = true});
  OpenGallery();
  // What the preview's place looks like with each picture: not the same.
  std::vector<engine::Color8> previews[2];
  for (int i = 0; i < 2; ++i) {
    const int id = i == 0 ? kLockedPicture : kOther;
    Script("tap-object Image " + std::to_string(id) + "\nwait 1");
    EXPECT_TRUE(NoNetworkSignShown()) << id;
    EXPECT_EQ(WatchContent().Preview->sprite.get(), Tile(id)->image->sprite.get()) << id;
    const ScreenRect r = RectOf(WatchContent().Preview->object());
    const engine::PixelTexture frame = h->ReadFrame();
    // Takes every fourth pixel in both directions. The preview's place must be the same for both
    // pictures, since the samples are compared one by one, and the size check below guards that.
    for (int y = r.bottom; y < r.top; y += 4)
      for (int x = r.left; x < r.right; x += 4) previews[i].push_back(frame.GetPixel(x, y));
    Script("tap-object CloseWatchButton\nwait 0.5");
  }
  ASSERT_EQ(previews[0].size(), previews[1].size());
  int differ = 0;
  for (size_t i = 0; i < previews[0].size(); ++i)
    differ += previews[0][i].r != previews[1][i].r || previews[0][i].g != previews[1][i].g;
  // More than one sample in twenty must differ in red or green: for 2000 samples, at least 101.
  EXPECT_GT(differ, int(previews[0].size() / 20)) << "each tile shows its own picture";

  // Back online with the panel open: no sign, and a new video wakes the button up.
  Script("tap-object Image " + std::to_string(kLockedPicture) + "\nwait 2");
  ASSERT_TRUE(NoNetworkSignShown());
  ASSERT_FALSE(WatchButtonInteractable());
  const int videos = Loads(AdFormat::RewardedVideo);
  // The network returns while the panel is open. Two frames are enough for the sign to go and for
  // one new request to be made, and the 1.2 seconds after that outlast the load time of 1 second.
  engine::Device::SetNetworkReachable(true);
  Script("frames 2");
  EXPECT_FALSE(NoNetworkSignShown());
  EXPECT_EQ(Loads(AdFormat::RewardedVideo), videos + 1);
  Script("wait 1.2");
  EXPECT_TRUE(WatchButtonInteractable());
  EXPECT_FALSE(NoNetworkSignShown());
  Script("tap-object WatchVideoButton\nwait 0.5");
  EXPECT_TRUE(Shown(AdFormat::RewardedVideo));
}

TEST_F(AdsSession, NewGameButtonIsBackWhenHomeShowsAgain) {
  Start({.consent = 0});
  Script("wait 2.5");
  auto x = [&] {
    return h->Find("NewGameButton")->GetComponent<engine::RectTransform>()->anchoredPosition().x;
  };
  const float home = x();
  OpenGallery();
  // The button must be well off its place first, otherwise finding it at home later would prove
  // nothing.
  EXPECT_GT(x(), home + 100) << "slid out";
  Script("tap-object GalleryBackButton\nwait 3.5");
  // The slide back must end on the starting value itself, so an error that builds up from one
  // visit to the next would fail here or after the fireworks.
  EXPECT_FLOAT_EQ(x(), home) << "after the gallery";
  Script("tap-object FireWorksButton\nwait 3\ntap-object BackFromFireWorksButton\nwait 3.5");
  EXPECT_FLOAT_EQ(x(), home) << "after the fireworks";
}

// Two runs of the real program on one data folder: the picture unlocked in the first opens
// straight away in the second, and the consent panel is not shown again.
TEST(AdsRestart, AnUnlockedPictureStaysUnlocked) {
  // One ProgramRun serves both runs, and with it one data folder. What the second run knows of the
  // first can only come from what was saved there at exit.
  harness::ProgramRun game;
  game.WriteFile("unlock.txt",
                 "wait 2.5\ntap-object ConsentYesButton\nwait 1\ntap-object DrawButton\n"
                 "wait 3\ntap-object Image 5\nwait 1.5\ntap-object WatchVideoButton\n"
                 "wait 5.5\ntap-object Close\nwait 0.5\n");
  ASSERT_EQ(game.Run("--fixed-dt 0.033 --script unlock.txt --exit-after-script"), 0) << game.output;
  game.WriteFile("open.txt",
                 "wait 2.5\nexpect-inactive AdSettingsPanel\ntap-object DrawButton\nwait 3\n"
                 "tap-object Image 5\nwait 2.5\nexpect-inactive AdWatchPanel\n"
                 "expect-active painterPanel\n");
  ASSERT_EQ(game.Run("--fixed-dt 0.033 --script open.txt --exit-after-script"), 0) << game.output;
  engine::SettingsStore store;
  ASSERT_TRUE(store.Open(game.dir / "data"));
  const std::vector<int32_t> locked = ParseLockList(store.GetString("LockedImage"));
  // Picture 5 must be gone from the stored list while 10 is still in it once, so neither an
  // unchanged list nor an emptied one passes.
  EXPECT_EQ(std::count(locked.begin(), locked.end(), 5), 0);
  EXPECT_EQ(std::count(locked.begin(), locked.end(), 10), 1) << "only the watched one unlocked";
  EXPECT_EQ(store.GetInt("PersonalizeAds", -1), 0);
}

}  // namespace

namespace {
// Taps the gate's digits in order.
std::string PassGate() {
  // Reads the digits from the gate that is open now, so the gate must be up before this is called,
  // in an earlier Script. Digits 3 and 7 give two lines, "tap-object GateKey 3" and "tap-object
  // GateKey 7", each ending in a newline, so callers can append further commands directly.
  std::string keys;
  for (int d : ParentGate::instance->Expected)
    keys += "tap-object GateKey " + std::to_string(d) + "\n";
  return keys;
}
}  // namespace

TEST_F(AdsSession, WithTheGateOnlyAGrownUpAllowsPersonalisedAdsAndVisitsAnAdvertiser) {
  struct Case {
    bool gate;
    const char* button;
    bool gated;  // the answer waits for the gate
    int stored;
  };
  // Only the Yes answer with the gate switched on has to wait. No is stored at once even then, and
  // with the gate off Yes is too.
  const Case cases[] = {
      {true, "ConsentYesButton", true, 0},
      {true, "ConsentNoButton", false, 1},
      {false, "ConsentYesButton", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + (c.gate ? ", gate on" : ", gate off"));
    StartOptions o;
    o.edit = [&](GameConfig& g) { g.edition.ParentGate = c.gate; };
    Start(o);
    Script("wait 3\ntap-object " + std::string(c.button) + "\nframes 2");
    if (c.gated) {
      Script("expect-active ParentGatePanel");
      EXPECT_FALSE(h->store().HasKey("PersonalizeAds")) << "a child's tap stores nothing";
      EXPECT_TRUE(sim->loads().empty()) << "and nothing is requested";
      Script(PassGate() + "frames 2");
    }
    Script("expect-inactive ParentGatePanel");
    EXPECT_EQ(h->store().GetInt("PersonalizeAds", -1), c.stored);
    // One request shows that the ads started after the answer was stored, whichever way the answer
    // came.
    EXPECT_EQ(Loads(AdFormat::Interstitial), 1);
  }

  // A tap through an interstitial's card opens the advertiser's page only past the gate.
  StartOptions gated;
  gated.consent = 1;
  gated.edit = [](GameConfig& g) { g.edition.ParentGate = true; };
  Start(gated);
  // The record of opened pages outlives a single game, so it is emptied before the tap that is
  // being tested.
  engine::ClearOpenedUrls();
  OpenGallery();
  Script("tap-object Image 0\nwait 1.2");
  ASSERT_TRUE(Shown(AdFormat::Interstitial));
  Script("tap-object Creative\nframes 2\nexpect-active ParentGatePanel");
  EXPECT_TRUE(engine::OpenedUrls().empty());
  Script(PassGate() + "frames 2");
  ASSERT_EQ(engine::OpenedUrls().size(), 1u);
  // Searching backwards from position 0 can match only at the very start, so this tests a prefix:
  // 0 when the address begins this way, npos otherwise.
  EXPECT_EQ(engine::OpenedUrls()[0].rfind("https://example.com/games/", 0), 0u);
}

TEST_F(AdsSession, AnEditionOpensLockedPicturesOrLetsAGrownUpUnlockThem) {
  using LockMode = EditionOptions::LockMode;
  // Open: no picture is locked and the stored lock list is kept for the built-in edition.
  StartOptions open;
  open.consent = 1;
  open.edit = [](GameConfig& g) { g.edition.Locks = LockMode::Open; };
  Start(open);
  OpenGallery();
  EXPECT_FALSE(Tile(kLockedPicture)->Locked);
  EXPECT_FALSE(Tile(kLockedPicture)->LockedIcon->object().activeSelf());
  Script("tap-object Image " + std::to_string(kLockedPicture) + "\nframes 2");
  // An interstitial may or may not cover the screen at this point, and the test accepts both. It
  // is closed only if its card is found.
  if (h->Find("Card")) CloseFullScreenAd();
  Script("wait 2.5\nexpect-active painterPanel\nexpect-inactive AdWatchPanel");
  // Although every tile opens, the stored list still names all the pictures the catalogue locks.
  EXPECT_EQ(h->store().GetString("LockedImage"), LockListWithout({}));

  // Gate: the watch button unlocks past the gate, offline too, and no video is asked for.
  StartOptions gate;
  gate.consent = 1;
  gate.offline = true;
  gate.edit = [](GameConfig& g) {
    g.edition.ParentGate = true;
    g.edition.Locks = LockMode::Gate;
  };
  Start(gate);
  OpenGallery();
  ASSERT_TRUE(Tile(kLockedPicture)->Locked);
  Script("tap-object Image " + std::to_string(kLockedPicture) + "\nwait 0.5");
  Script("expect-active AdWatchPanel\nexpect-inactive NoNetworkSign");
  // Unlike the offline test above, the button is enabled without a network, because in this mode
  // it leads to the gate and needs no video.
  EXPECT_TRUE(WatchButtonInteractable());
  Script("tap-object WatchVideoButton\nframes 2\nexpect-active ParentGatePanel");
  EXPECT_TRUE(Tile(kLockedPicture)->Locked) << "a child's tap unlocks nothing";
  Script(PassGate() + "wait 1");
  EXPECT_FALSE(Tile(kLockedPicture)->Locked);
  EXPECT_EQ(h->store().GetString("LockedImage"), LockListWithout({kLockedPicture}));
  // Zero over the whole game, start-up included, where a game that unlocks by video would already
  // have asked for one.
  EXPECT_EQ(Loads(AdFormat::RewardedVideo), 0);
}
