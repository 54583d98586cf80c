// The whole game with an edition's ad options on and off, on a fresh data folder: the
// promotion tiles among the pictures (without them the other pictures keep their numbers), and
// the bottom banner with the band each screen keeps free for it (without it no banner is asked
// for and every screen reaches the bottom), upright and turned.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "ads/ad_manager.h"
#include "ads/banner_size.h"
#include "app/game_manager.h"
#include "catalogue/set_image.h"
#include "catalogue/texture_store.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/services/ads/simulated_ad_network.h"
#include "platform/store/settings_store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "scene/game_setup.h"
#include "tests/harness/harness.h"

using engine::ads::AdFormat;

namespace {

constexpr int kPromotion = 6;  // the puzzle game's tile in the built-in catalogue
constexpr int kRocket = 10;    // locked in the built-in catalogue

struct StartOptions {
  const char* edition = "game";               // a built-in edition's file
  std::optional<int> consent = 0;             // "PersonalizeAds" already stored: a second start
  std::optional<bool> banner = std::nullopt;  // the edition's Banner, changed
  int width = 540, height = 960;
};

class EditionAds : public ::testing::Test {
protected:
  std::unique_ptr<SceneAssets> assets;
  std::unique_ptr<harness::Harness> h;
  engine::ads::SimulatedAdNetwork* sim = nullptr;

  void TearDown() override {
    h.reset();
    assets.reset();
    engine::ads::ResetAds();
  }

  void Start(const StartOptions& o) {
    h.reset();
    assets.reset();
    engine::ads::ResetAds();
    const std::string dir = COLORBOOK_BINARY_DIR "/assets";
    GameStart start{dir, std::string(dir) + "/" + o.edition + ".json", std::nullopt};
    ConfigResult config = LoadStartConfig(start);
    ASSERT_TRUE(config.config) << config.error;
    if (o.banner) config.config->edition.NoBanner = !*o.banner;
    harness::HarnessOptions ho;
    ho.windowWidth = o.width;
    ho.windowHeight = o.height;
    h = std::make_unique<harness::Harness>(
        [&](engine::Scene& s) {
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
  // Closes the interstitial a change of screen may have shown.
  void CloseCard() {
    if (h->Find("Card")) Script("tap-object Close\nframes 2");
  }
  void OpenGallery() { Script("wait 2.5\ntap-object DrawButton\nwait 3"); }
  void OpenPicture(int id) {
    Script("tap-object Image " + std::to_string(id) + "\nframes 2");
    CloseCard();
    Script("wait 2.5\nexpect-active painterPanel");
  }
  int Loads(AdFormat f) const {
    int n = 0;
    for (const auto& l : sim->loads()) n += l.format == f;
    return n;
  }
  // The gallery's tiles by picture number.
  std::map<int, const SetImage*> Tiles() const {
    std::map<int, const SetImage*> out;
    engine::SceneObject& content = GameManager::instance->ScrollRectImage->content->object();
    // The catalogue's tiles: the blank page's has no catalogue number.
    for (engine::SceneObject* o : content.children())
      if (const auto* tile = o->GetComponent<SetImage>();
          tile && tile->ID != TextureStore::kBlankPageId)
        out[tile->ID] = tile;
    return out;
  }
  // An interface object's lower and upper edge on screen (pixels, origin bottom-left).
  struct Box {
    float bottom = 0, top = 0;
  };
  Box ScreenBox(const std::string& name) const {
    engine::SceneObject* o = h->Find(name);
    EXPECT_NE(o, nullptr) << name;
    if (!o) return {};
    const auto corners = o->GetComponent<engine::RectTransform>()->GetWorldCorners();
    return {corners[0].y, corners[1].y};
  }
};

// What the band moves: the home screen's bottom row, the gallery, the painting screen's bottom
// toolbar and drawing area, and in landscape the top toolbar's column that runs down the side.
struct Bottoms {
  float banner = 0;  // GetBannerSize::adHeight()
  size_t visibleBanners = 0;
  int bannerLoads = 0;
  std::map<std::string, float> edges;
};

TEST_F(EditionAds, WithoutTheBannerNoneIsAskedForAndEveryScreenReachesTheBottom) {
  struct Shape {
    const char* name;
    int width, height;
  };
  for (Shape shape : {Shape{"portrait", 540, 960}, Shape{"landscape", 960, 540}}) {
    const bool landscape = shape.width > shape.height;
    Bottoms seen[2];  // banner off, on
    for (bool banner : {false, true}) {
      SCOPED_TRACE(std::string(shape.name) + (banner ? ", banner" : ", no banner"));
      Start({.banner = banner, .width = shape.width, .height = shape.height});
      Bottoms& b = seen[banner];
      Script("wait 2.5");
      b.banner = GetBannerSize::adHeight();
      for (const char* button : {"SettingsButton", "NewGameButton", "PrivacyPolicyButton"})
        b.edges[button] = ScreenBox(button).bottom;
      OpenGallery();
      b.edges["ScrollRectImage"] = ScreenBox("ScrollRectImage").bottom;
      OpenPicture(0);
      b.visibleBanners = sim->visibleBanners().size();
      for (const char* part : {"BottomTools", "CustomSize"}) b.edges[part] = ScreenBox(part).bottom;
      if (landscape) b.edges["TopTools"] = ScreenBox("TopTools").bottom;
      // Back in the gallery and on to the fireworks and home: each may show the banner again.
      Script("tap-object BackButton\nwait 2");
      CloseCard();
      Script("tap-object GalleryBackButton\nwait 2.5\ntap-object FireWorksButton\nwait 3");
      Script("tap-object BackFromFireWorksButton\nwait 1");
      CloseCard();
      Script("wait 2");
      b.bannerLoads = Loads(AdFormat::Banner);
      EXPECT_GT(Loads(AdFormat::Interstitial), 0) << "interstitials as before";
    }
    SCOPED_TRACE(shape.name);
    const Bottoms &off = seen[0], &on = seen[1];
    // On: as designed, one banner, shown, and the band above it.
    EXPECT_GT(on.banner, 40);
    EXPECT_EQ(on.visibleBanners, 1u);
    EXPECT_EQ(on.bannerLoads, 1);
    EXPECT_NEAR(on.edges.at("ScrollRectImage"), on.banner, 1);
    EXPECT_NEAR(on.edges.at("BottomTools"), on.banner, 1);
    // Off: no banner asked for at any screen change, and no band anywhere.
    EXPECT_EQ(off.banner, 0);
    EXPECT_EQ(off.visibleBanners, 0u);
    EXPECT_EQ(off.bannerLoads, 0);
    EXPECT_NEAR(off.edges.at("ScrollRectImage"), 0, 1);
    EXPECT_NEAR(off.edges.at("BottomTools"), 0, 1);
    if (landscape) {
      EXPECT_NEAR(off.edges.at("TopTools"), 0, 1);
    }
    // Everything else that stood on the band comes down by its height, no more.
    for (const auto& [name, edge] : on.edges)
      EXPECT_NEAR(off.edges.at(name), edge - on.banner, 1) << name;
  }
}

// The shipped editions: the book as designed has its promotion tile and banner; the family
// edition neither, and its other pictures keep their numbers (tiles, locks, stored paintings).
TEST_F(EditionAds, TheFamilyEditionHasNoPromotionTileAndNoBanner) {
  struct Case {
    const char* edition;
    bool promotion, banner;
    bool locks;  // the rocket is locked
  };
  for (const Case& c : {Case{"game", true, true, true}, Case{"family", false, false, false}}) {
    SCOPED_TRACE(c.edition);
    // A first start: the consent's answer asks for the ads the edition has.
    Start({.edition = c.edition, .consent = std::nullopt});
    Script(
        "wait 3\ntap-object-if-active ConsentNoButton\ntap-object-if-active ConsentOkButton\nwait "
        "1");
    EXPECT_EQ(Loads(AdFormat::Banner), c.banner ? 1 : 0);
    EXPECT_EQ(Loads(AdFormat::Interstitial), 1);
    OpenGallery();

    const std::map<int, const SetImage*> tiles = Tiles();
    const engine::SceneObject& content = GameManager::instance->ScrollRectImage->content->object();
    const int pictures = static_cast<int>(assets->config().catalogue.size());
    EXPECT_EQ(static_cast<int>(tiles.size()), c.promotion ? pictures : pictures - 1);
    EXPECT_EQ(tiles.count(kPromotion), c.promotion ? 1u : 0u);
    // The family edition's blank page comes before them all.
    EXPECT_EQ(content.child(0)->name(), c.promotion ? "Image 0" : "BlankPageTile");
    for (const auto& [id, tile] : tiles) {
      EXPECT_EQ(tile->object().name(), "Image " + std::to_string(id));
      EXPECT_EQ(tile->Ad, id == kPromotion) << id;
    }
    ASSERT_TRUE(tiles.count(kRocket));
    // The family edition opens locked pictures; the stored list keeps the catalogue's numbers.
    EXPECT_EQ(tiles.at(kRocket)->Locked, c.locks);
    EXPECT_EQ(h->store().GetString("LockedImage"), "5;10;15;16");
    engine::LogCapture log;
    EXPECT_FALSE(GameManager::instance->OpenPictureNow(kPromotion)) << "a link, never a picture";
    EXPECT_EQ(log.Count("--open-picture: picture 6 is a link to another game"), 1u);

    // The house after the gap opens as picture 7 and is stored under its own number.
    OpenPicture(7);
    EXPECT_EQ(GameManager::instance->SelectedImageID, 7);
    EXPECT_NEAR(ScreenBox("BottomTools").bottom, GetBannerSize::adHeight(), 1);
    EXPECT_EQ(sim->visibleBanners().size(), c.banner ? 1u : 0u);
    Script("tap-object BackButton\nwait 2");
    EXPECT_TRUE(h->store().HasKey("image_7"));
    EXPECT_FALSE(h->store().HasKey("image_6"));
  }
}

}  // namespace
