// The gallery and its tiles as the scene builder makes them, with real pointer input:
// tiles per picture, content height, saved thumbnails, icons, taps, refresh and unlock.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "app/game_manager.h"
#include "catalogue/image_manager.h"
#include "catalogue/lock_list.h"
#include "catalogue/set_image.h"
#include "catalogue/texture_store.h"
#include "platform/core/log.h"
#include "platform/gfx/sprite.h"
#include "platform/services/ads/simulated_ad_network.h"
#include "platform/services/open_url.h"
#include "platform/store/png_header.h"
#include "platform/store/settings_store.h"
#include "platform/ui/layout.h"
#include "platform/ui/scroll_rect.h"
#include "scene/builder.h"
#include "tests/harness/temp_dir.h"
#include "tests/platform/ui/ui_fixture.h"

namespace fs = std::filesystem;
using engine::Image;
using engine::PixelTexture;
using engine::SceneObject;
using engine::SpriteImage;
using engine::Vec2;
using engine::Vec3;

namespace {

// The simulated network, telling the test each time an interstitial is asked of it.
class InterstitialWatch : public engine::ads::SimulatedAdNetwork {
public:
  std::function<void()> onInterstitial;
  void Load(const std::shared_ptr<engine::ads::AdSlot>& ad,
            const engine::ads::AdRequest& request) override {
    if (ad->format == engine::ads::AdFormat::Interstitial && onInterstitial) onInterstitial();
    SimulatedAdNetwork::Load(ad, request);
  }
};

struct Picture {
  bool locked = false;
  bool ad = false;
};

std::shared_ptr<SpriteImage> LineArt(int id) {
  auto t = std::make_shared<PixelTexture>(27, 40);  // 1080 x 1600 in small
  t->SetName("line_art_" + std::to_string(id));
  return SpriteImage::FromTexture(t);
}

PixelTexture Colouring(int w, int h) {
  PixelTexture t(w, h);
  t.Fill(engine::Color8{200, 40, 90, 255});
  return t;
}

// A configuration whose grid has uneven paddings, so that a swapped top and bottom shows.
GameConfig GridConfig() {
  GameConfig c;
  c.gallery.CellSize = {300, 300};
  c.gallery.Spacing = {20, 20};
  c.gallery.PaddingLeft = c.gallery.PaddingRight = c.gallery.PaddingTop = 10;
  c.gallery.PaddingBottom = 30;
  c.gallery.Columns = 3;
  return c;
}

// The gallery and the watch-a-video panel built by the game's own scene builder, on a bare
// screen with a game manager whose start-up is driven by hand.
class Gallery : public ::testing::Test {
protected:
  harness::TempDir temp{"colorbook-gallery"};
  engine::test::UiScene ui;
  engine::SettingsStore store;
  fs::path dir = temp.path();
  SceneAssets assets{fs::path(COLORBOOK_BINARY_DIR) / "assets", GridConfig()};
  GameManager* gm = nullptr;
  AdManager* ads = nullptr;
  ImageManager* catalogue = nullptr;
  engine::RectTransform* content = nullptr;
  engine::RectTransform* view = nullptr;
  engine::GridLayoutGroup* grid = nullptr;
  int interstitials = 0;
  int selectedAtInterstitial = -1;

  void SetUp() override {
    ASSERT_TRUE(store.Open(dir));
    engine::SettingsStore::SetCurrent(&store);
    engine::SetLogEcho(false);
    engine::ClearOpenedUrls();
    // A consent choice is stored, so every interstitial the tiles ask for reaches the network.
    store.SetInt("PersonalizeAds", 0);
    engine::ads::ResetAds();
    auto network = std::make_unique<InterstitialWatch>();
    network->onInterstitial = [this] {
      ++interstitials;
      selectedAtInterstitial = gm->SelectedImageID;
    };
    engine::ads::SetAdBackend(std::move(network));

    catalogue = &ui.scene.CreateObject("ImageManager")->AddComponent<ImageManager>();
    SceneObject* gmObject = ui.scene.CreateObject("GameManager");
    gm = &gmObject->AddComponent<GameManager>();
    // The start-up sequence is driven by hand, step by step.
    gm->SetEnabled(false);
    gm->BackroundEffect = ui.scene.CreateObject("BackroundEffect");

    // The ad manager's own start-up (its first requests) stays off.
    ads = &ui.scene.CreateObject("AdManager")->AddComponent<AdManager>();
    ads->SetEnabled(false);

    Builder builder{ui.scene, assets};
    builder.gm = gm;
    builder.ads = ads;
    builder.Gallery(ui.root);
    builder.WatchVideoPanel(ui.root);
    // The gallery is built hidden until the home screen opens it; here it is open from the start.
    SceneObject& gallery = gm->ScrollRectImage->object();
    gallery.SetActive(true);
    view = gallery.GetComponent<engine::RectTransform>();
    content = gm->ScrollRectImage->content;
    grid = content->object().GetComponent<engine::GridLayoutGroup>();
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(gm->ImageTemplate, nullptr);
    ASSERT_NE(gm->AdWatchPanel, nullptr);
  }

  void TearDown() override {
    engine::ads::SetAdBackend(nullptr);  // the watcher refers to this test
    engine::SettingsStore::SetCurrent(nullptr);
    store.Close();
  }

  void Catalogue(const std::vector<Picture>& pictures) {
    catalogue->coloringImage.clear();
    for (size_t i = 0; i < pictures.size(); ++i) {
      ColoringImage r;
      r.OriginImage = LineArt(static_cast<int>(i));
      r.Locked = pictures[i].locked;
      r.Ads = pictures[i].ad;
      r.URL = "https://example.com/game" + std::to_string(i);
      catalogue->coloringImage.push_back(r);
    }
  }
  // A catalogue of n plain pictures, the lock list applied, the gallery built.
  void Build(int n) {
    Catalogue(std::vector<Picture>(n));
    Start();
  }
  void Start() {
    gm->InitialImage();
    gm->LoadImage();
    ui.Frames();
  }

  SetImage* Tile(int id) const {
    SceneObject* o = content->object().FindChild("Image " + std::to_string(id));
    return o ? o->GetComponent<SetImage>() : nullptr;
  }
  bool Shown(Image* icon) const { return icon && icon->object().activeInHierarchy(); }
  // A tap where a child would put a finger: the middle of the tile on the screen.
  void TapTile(int id) {
    engine::RefreshUserInterface();
    const auto* rect = Tile(id)->object().GetComponent<engine::RectTransform>();
    ui.Tap(rect->worldRect().center());
  }
  void Seconds(float s) { ui.Frames(static_cast<int>(s / engine::test::kFrame + 0.5f)); }
};

TEST_F(Gallery, BuildsOneTilePerPictureInCatalogueOrder) {
  Build(6);
  ASSERT_EQ(content->object().childCount(), 6u);
  for (int id = 0; id < 6; ++id) {
    SceneObject* tile = content->object().child(id);
    EXPECT_EQ(tile->name(), "Image " + std::to_string(id));
    EXPECT_TRUE(tile->activeInHierarchy());
    SetImage* s = tile->GetComponent<SetImage>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ID, id);
    EXPECT_EQ(s->image->sprite, catalogue->coloringImage[id].OriginImage);
    EXPECT_TRUE(s->image->preserveAspect);
    // The copy's references lead into the copy, and the picture sits two levels down.
    EXPECT_EQ(TileOf(s->image), s);
    EXPECT_EQ(s->image->object().parent()->parent(), tile);
    EXPECT_FALSE(Shown(s->LockedIcon));
    EXPECT_FALSE(Shown(s->AdIcon));
  }
  EXPECT_TRUE(gm->ImageLoaded);
  EXPECT_FALSE(gm->ImageTemplate->activeSelf());
}

TEST_F(Gallery, ContentIsExactlyAsTallAsTheGrid) {
  // 300 cells, 20 spacing, paddings 10 top and 30 bottom, three columns: rows x 320 + 20.
  struct Case {
    int pictures;
    float height;
  };
  for (Case c : {Case{1, 340}, Case{3, 340}, Case{4, 660}, Case{7, 980}, Case{8, 980}}) {
    SCOPED_TRACE(c.pictures);
    for (SceneObject* tile : content->object().children()) ui.scene.Destroy(tile);
    ui.Frames();
    gm->ImageLoaded = false;
    Build(c.pictures);
    EXPECT_EQ(content->sizeDelta().x, 0);
    EXPECT_FLOAT_EQ(content->sizeDelta().y, c.height);
    // The grid itself agrees: its last row ends one padding above the content's bottom edge.
    grid->Arrange();
    const auto* last = Tile(c.pictures - 1)->object().GetComponent<engine::RectTransform>();
    EXPECT_NEAR(last->rectInParent().y, content->rect().y + grid->padding.bottom, 0.01f);
  }
}

TEST_F(Gallery, BottomEdgeClearsTheBanner) {
  for (float banner : {120.f, 0.f}) {
    SCOPED_TRACE(banner);
    for (SceneObject* tile : content->object().children()) ui.scene.Destroy(tile);
    ui.Frames();
    view->SetOffsetMin({7, 55});
    gm->offsetMin = banner;
    Build(2);
    EXPECT_EQ(view->offsetMin(), (Vec2{7, banner}));
  }
}

TEST_F(Gallery, SavedColouringReplacesLineArtUnlessUnreadable) {
  Catalogue({{}, {}, {.locked = true, .ad = true}, {}});
  TextureStore::WriteTextureToStore(TextureStore::KeyFor(2), Colouring(24, 36));
  store.SetString(TextureStore::KeyFor(3), "not a picture");
  Start();

  // Shown at a quarter of its width and height: a tile never holds a whole canvas.
  SetImage* saved = Tile(2);
  const auto& sprite = saved->image->sprite;
  ASSERT_NE(sprite, catalogue->coloringImage[2].OriginImage);
  EXPECT_EQ(sprite->texture->width(), 6);
  EXPECT_EQ(sprite->texture->height(), 9);
  EXPECT_EQ(sprite->region().width, 6);
  EXPECT_EQ(sprite->region().height, 9);
  EXPECT_EQ(sprite->pivot, (Vec2{0.5f, 0.5f}));
  // The record's icons still apply to a coloured thumbnail.
  EXPECT_TRUE(Shown(saved->LockedIcon));
  EXPECT_TRUE(Shown(saved->AdIcon));
  for (int id : {0, 1, 3})
    EXPECT_EQ(Tile(id)->image->sprite, catalogue->coloringImage[id].OriginImage);
}

// An earlier version stored the whole drawing area of a turned screen: the picture (the line
// art's proportions) in the middle, paper to either side. The tile shows the picture alone.
TEST_F(Gallery, AScreenWidePictureOfAnEarlierVersionShowsOnlyThePicture) {
  Catalogue({{}, {}});
  PixelTexture wide(108, 40);  // the line art is 27 x 40: 40 columns of paper to either side
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 108; ++x)
      wide.SetPixel(
          x, y,
          x >= 40 && x < 68 ? engine::Color8{0, 200, 0, 255} : engine::Color8{255, 255, 255, 255});
  TextureStore::WriteTextureToStore(TextureStore::KeyFor(1), wide);
  Start();
  const auto& texture = Tile(1)->image->sprite->texture;
  EXPECT_EQ(texture->width(), 27 / 4);
  EXPECT_EQ(texture->height(), 40 / 4);
  int paper = 0;
  for (const engine::Color8& c : std::as_const(*texture).pixels()) paper += c.r > 100;
  EXPECT_EQ(paper, 0);
}

TEST_F(Gallery, IconsAndUrlFollowTheFlags) {
  Catalogue({{}, {.locked = true}, {.ad = true}, {.locked = true, .ad = true}});
  Start();
  struct Expect {
    bool lock, ad;
    std::string url;
  };
  const Expect expected[] = {{false, false, ""},
                             {true, false, ""},
                             {false, true, "https://example.com/game2"},
                             {true, true, "https://example.com/game3"}};
  for (int id = 0; id < 4; ++id) {
    SCOPED_TRACE(id);
    SetImage* s = Tile(id);
    EXPECT_EQ(s->Locked, expected[id].lock);
    EXPECT_EQ(s->Ad, expected[id].ad);
    EXPECT_EQ(Shown(s->LockedIcon), expected[id].lock);
    EXPECT_EQ(Shown(s->AdIcon), expected[id].ad);
    EXPECT_EQ(s->URL, expected[id].url);
  }
  // A reload as a plain tile hides the icons and keeps the address it had.
  Tile(3)->LoadImage(LineArt(9), false, false, "https://example.com/other");
  EXPECT_FALSE(Shown(Tile(3)->LockedIcon));
  EXPECT_FALSE(Shown(Tile(3)->AdIcon));
  EXPECT_EQ(Tile(3)->URL, "https://example.com/game3");
}

TEST_F(Gallery, TapOnLockedTileOffersTheVideo) {
  // Locked, and locked ad tile: the lock comes first.
  for (Picture p : {Picture{.locked = true}, Picture{.locked = true, .ad = true}}) {
    SCOPED_TRACE(p.ad);
    for (SceneObject* tile : content->object().children()) ui.scene.Destroy(tile);
    gm->AdWatchPanel->SetActive(false);
    ui.Frames();
    Catalogue({{}, p});
    Start();
    engine::LogCapture log;
    TapTile(1);
    EXPECT_EQ(log.Count("Image Locked"), 1u);
    EXPECT_EQ(gm->SelectedImageID, 1);
    EXPECT_EQ(gm->SelectedImage, Tile(1)->image);
    EXPECT_TRUE(gm->AdWatchPanel->activeSelf());
    EXPECT_EQ(interstitials, 0);
    EXPECT_TRUE(engine::OpenedUrls().empty());
    EXPECT_TRUE(gm->BackroundEffect->activeSelf());  // no painting transition
    // The dialog pops up from nothing to full size; the tile's shake leaves it at rest.
    SceneObject* dialog = gm->AdWatchPanel->child(0);
    EXPECT_LT(dialog->localScale().x, 1.f);
    Seconds(0.6f);
    EXPECT_EQ(dialog->localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(Tile(1)->object().localScale(), (Vec3{1, 1, 1}));
  }
}

TEST_F(Gallery, TapOnPlainTileAsksForInterstitialThenOpensPicture) {
  Build(5);
  gm->SelectedImageID = 0;
  engine::LogCapture log;
  TapTile(4);
  EXPECT_EQ(interstitials, 1);
  EXPECT_EQ(selectedAtInterstitial, 0);  // asked before the selection changed
  EXPECT_EQ(gm->SelectedImageID, 4);
  EXPECT_EQ(gm->SelectedImage, Tile(4)->image);
  EXPECT_FALSE(gm->BackroundEffect->activeSelf());  // Play() started the painting transition
  EXPECT_FALSE(gm->AdWatchPanel->activeSelf());
  EXPECT_EQ(log.Count("Image Locked"), 0u);
}

TEST_F(Gallery, TapOnAdTileOpensItsAddressOnly) {
  Catalogue({{}, {.ad = true}});
  Start();
  gm->SelectedImageID = 0;
  TapTile(1);
  ASSERT_EQ(engine::OpenedUrls().size(), 1u);
  EXPECT_EQ(engine::OpenedUrls()[0], "https://example.com/game1");
  EXPECT_EQ(gm->SelectedImageID, 0);
  EXPECT_EQ(gm->SelectedImage, nullptr);
  EXPECT_EQ(interstitials, 0);
}

// An edition without promotion tiles: the links get no tile, the other pictures keep their
// catalogue numbers (tile names, IDs, locks, stored paintings) and the grid has no gap.
TEST_F(Gallery, WithoutPromotionTilesTheLinksGetNoTileAndTheOthersKeepTheirNumbers) {
  catalogue->PromotionTiles = false;
  Catalogue({{}, {.ad = true}, {.locked = true}, {.locked = true, .ad = true}, {}});
  TextureStore::WriteTextureToStore(TextureStore::KeyFor(4), Colouring(20, 30));
  Start();
  ASSERT_EQ(content->object().childCount(), 3u);
  const int ids[] = {0, 2, 4};
  for (size_t i = 0; i < 3; ++i) {
    const SetImage* s = content->object().child(i)->GetComponent<SetImage>();
    EXPECT_EQ(s->ID, ids[i]);
    EXPECT_EQ(s->object().name(), "Image " + std::to_string(ids[i]));
    EXPECT_FALSE(s->Ad);
  }
  EXPECT_EQ(Tile(1), nullptr);
  EXPECT_EQ(Tile(3), nullptr);
  EXPECT_TRUE(Tile(2)->Locked);
  EXPECT_EQ(gm->LockedImageId, (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(Tile(4)->image->sprite->texture->width(), 5) << "picture 4's own painting";
  EXPECT_FLOAT_EQ(content->sizeDelta().y, 340) << "three tiles fill one row";

  // The links cannot be opened by number either, locked or not.
  engine::LogCapture log;
  EXPECT_FALSE(gm->OpenPictureNow(1));
  EXPECT_FALSE(gm->OpenPictureNow(3));
  EXPECT_EQ(log.Count("--open-picture: picture 1 is a link to another game"), 1u);
  EXPECT_EQ(log.Count("--open-picture: picture 3 is a link to another game"), 1u);
  TapTile(4);
  EXPECT_EQ(gm->SelectedImageID, 4);
  EXPECT_EQ(gm->SelectedImage, Tile(4)->image);
}

TEST_F(Gallery, UnlockLeavesAPlainTileAtRest) {
  Catalogue({{.locked = true, .ad = true}});
  Start();
  SetImage* tile = Tile(0);
  SceneObject& root = tile->object();
  tile->Unlock();
  EXPECT_FALSE(tile->Locked);
  EXPECT_FALSE(tile->Ad);
  EXPECT_FALSE(Shown(tile->LockedIcon));
  EXPECT_FALSE(Shown(tile->AdIcon));
  // The shake waits 0.2 s, then moves the scale, then ends exactly at 1.
  Seconds(0.15f);
  EXPECT_EQ(root.localScale(), (Vec3{1, 1, 1}));
  bool moved = false;
  for (int i = 0; i < 18; ++i) {
    ui.Frames();
    moved = moved || !(root.localScale() == Vec3{1, 1, 1});
  }
  EXPECT_TRUE(moved);
  Seconds(0.3f);
  EXPECT_EQ(root.localScale(), (Vec3{1, 1, 1}));
  // Until the gallery reloads it, a tap opens the painting screen.
  TapTile(0);
  EXPECT_EQ(interstitials, 1);
  EXPECT_TRUE(engine::OpenedUrls().empty());
}

TEST_F(Gallery, RefreshReplacesOnlyTheColouredTile) {
  Build(6);
  const float height = content->sizeDelta().y;
  std::vector<std::shared_ptr<SpriteImage>> before;
  for (int id = 0; id < 6; ++id) before.push_back(Tile(id)->image->sprite);
  // The child coloured picture 4; meanwhile its record became an ad tile.
  gm->SelectedImage = Tile(4)->image;
  gm->SelectedImageID = 4;
  catalogue->coloringImage[4].Ads = true;
  // In the line art's proportions, as the painter stores it.
  TextureStore::WriteTextureToStore(TextureStore::KeyFor(4), Colouring(20, 30));
  gm->ImageLoaded = false;
  gm->LoadImage();

  EXPECT_TRUE(gm->ImageLoaded);
  EXPECT_EQ(content->object().childCount(), 6u);
  EXPECT_EQ(content->sizeDelta().y, height);
  EXPECT_EQ(Tile(4)->image->sprite->texture->width(), 5);
  EXPECT_TRUE(Shown(Tile(4)->AdIcon));
  for (int id : {0, 1, 2, 3, 5}) EXPECT_EQ(Tile(id)->image->sprite, before[id]);
  // The shake starts 0.7 s later.
  SceneObject& root = Tile(4)->object();
  Seconds(0.65f);
  EXPECT_EQ(root.localScale(), (Vec3{1, 1, 1}));
  bool moved = false;
  for (int i = 0; i < 24; ++i) {
    ui.Frames();
    moved = moved || !(root.localScale() == Vec3{1, 1, 1});
  }
  EXPECT_TRUE(moved);

  // Nothing readable stored: the tile falls back to its line art.
  store.SetString(TextureStore::KeyFor(4), "");
  gm->LoadImage();
  EXPECT_EQ(Tile(4)->image->sprite, catalogue->coloringImage[4].OriginImage);
}

TEST_F(Gallery, UnlockImageUnlocksTheSelectedTile) {
  struct Case {
    const char* stored;
    int pictures;
    int selected;
    const char* storedAfter;
  };
  // An index in the list; one already unlocked; a stale index beyond the catalogue.
  for (Case c :
       {Case{"1;3;4", 6, 3, "1;4"}, Case{"1;3;4", 6, 2, "1;3;4"}, Case{"12", 8, 5, "12"}}) {
    SCOPED_TRACE(c.stored + std::string(" unlock ") + std::to_string(c.selected));
    for (SceneObject* tile : content->object().children()) ui.scene.Destroy(tile);
    gm->AdWatchPanel->SetActive(false);
    ui.Frames();
    store.SetString("LockedImage", c.stored);
    // The scene's flags lock everything; the stored list decides.
    Catalogue(std::vector<Picture>(c.pictures, Picture{.locked = true}));
    Start();
    TapTile(c.selected);
    Seconds(0.5f);
    gm->UnlockImage();

    EXPECT_EQ(store.GetString("LockedImage"), c.storedAfter);
    SetImage* tile = Tile(c.selected);
    EXPECT_FALSE(tile->Locked);
    EXPECT_FALSE(Shown(tile->LockedIcon));
    EXPECT_FALSE(catalogue->coloringImage[c.selected].Locked);
    const std::vector<int32_t> after = ParseLockList(c.storedAfter);
    for (int id = 0; id < c.pictures; ++id)
      EXPECT_EQ(Shown(Tile(id)->LockedIcon), std::ranges::count(after, id) > 0) << id;
    // The tile's unlock animation runs and comes to rest.
    bool moved = false;
    for (int i = 0; i < 36; ++i) {
      ui.Frames();
      moved = moved || !(tile->object().localScale() == Vec3{1, 1, 1});
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(tile->object().localScale(), (Vec3{1, 1, 1}));
  }
}

}  // namespace

namespace {
PixelTexture Flat(int w, int h, engine::Color8 c) {
  PixelTexture t(w, h);
  t.Fill(c);
  return t;
}
}  // namespace

// Saved paintings are read when the gallery first shows, not when its tiles are built: from
// their stored thumbnails, or, for a painting without one (saved by an earlier version) or
// with a damaged one, from the painting, whose thumbnail is then stored for the next time.
TEST_F(Gallery, SavedPaintingsAreReadWhenTheGalleryFirstShowsThroughTheirThumbnails) {
  const engine::Color8 painted{200, 40, 90, 255}, blue{0, 0, 255, 255};
  Catalogue({{}, {}, {}, {}});
  for (int id : {0, 1, 2})
    TextureStore::WriteTextureToStore(TextureStore::KeyFor(id), Colouring(24, 36));
  // Picture 1's stored thumbnail is blue, a colour its painting lacks: seen, it was used.
  ASSERT_TRUE(TextureStore::WriteThumbnail(TextureStore::KeyFor(1), Flat(6, 9, blue)));
  store.SetString(TextureStore::ThumbnailKeyFor(TextureStore::KeyFor(2)), "not a picture");
  SceneObject& gallery = gm->ScrollRectImage->object();
  gallery.SetActive(false);
  const uint64_t before = engine::PngDecodeCount();
  Start();
  for (int id = 0; id < 4; ++id)
    EXPECT_EQ(Tile(id)->image->sprite, catalogue->coloringImage[id].OriginImage) << id;
  EXPECT_EQ(engine::PngDecodeCount(), before) << "nothing is read while the gallery is hidden";

  engine::LogCapture log;
  gallery.SetActive(true);
  ui.Frames();
  // Paintings 0 and 2 decoded, and 1's thumbnail (2's is not even Base64).
  EXPECT_EQ(engine::PngDecodeCount(), before + 3);
  EXPECT_TRUE(log.Contains("image_2.thumbnail"));
  const engine::Color8 expected[] = {painted, blue, painted};
  for (int id : {0, 1, 2}) {
    SCOPED_TRACE(id);
    const PixelTexture& shown = *Tile(id)->image->sprite->texture;
    EXPECT_EQ(shown.width(), 6);
    EXPECT_EQ(shown.height(), 9);
    EXPECT_EQ(shown.GetPixel(3, 4), expected[id]);
    const std::optional<TextureStore::Thumbnail> kept =
        TextureStore::ReadThumbnail(TextureStore::KeyFor(id));
    ASSERT_TRUE(kept) << "a readable thumbnail is stored";
    EXPECT_EQ(kept->picture.GetPixel(3, 4), expected[id]);
  }
  EXPECT_EQ(Tile(3)->image->sprite, catalogue->coloringImage[3].OriginImage);
  // The paintings themselves are untouched.
  for (int id : {0, 1, 2})
    EXPECT_EQ(TextureStore::ReadTextureFromStore(TextureStore::KeyFor(id))->GetPixel(0, 0),
              painted);
}

// The painter's thumbnail of a picture it stores is kept beside it (storing the picture drops
// the one before), and its tile shows it without reading the store again.
TEST_F(Gallery, ThePaintersThumbnailIsStoredBesideThePictureAndShownAtOnce) {
  const engine::Color8 green{0, 200, 0, 255};
  Build(3);
  const std::string key = TextureStore::KeyFor(1);
  ASSERT_TRUE(TextureStore::WriteThumbnail(key, Flat(6, 9, {1, 2, 3, 255})));
  TextureStore::WriteTextureToStore(key, Colouring(24, 36));
  EXPECT_FALSE(store.HasKey(TextureStore::ThumbnailKeyFor(key)))
      << "a thumbnail never outlives its picture";

  gm->SelectedImage = Tile(1)->image;
  gm->SelectedImageID = 1;
  gm->KeepSavedThumbnail(1, std::make_shared<PixelTexture>(Flat(6, 9, green)));
  const std::optional<TextureStore::Thumbnail> kept = TextureStore::ReadThumbnail(key);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->picture.GetPixel(0, 0), green);
  const uint64_t before = engine::PngDecodeCount();
  gm->LoadImage();
  EXPECT_EQ(engine::PngDecodeCount(), before);
  EXPECT_EQ(Tile(1)->image->sprite->texture->GetPixel(0, 0), green);
}
