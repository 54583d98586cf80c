// Pages made from photos in the whole game: the "+" tile only with OwnPictures; a photo named
// at start (--add-picture) becomes a page with a tile before it, coloured, kept across a
// restart with its paint, deleted by a long press once a grown-up agrees; a full store, a bad
// file and a damaged stored page each leave every other painting as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/own_picture_flow.h"
#include "catalogue/image_manager.h"
#include "catalogue/own_pictures.h"
#include "catalogue/set_image.h"
#include "catalogue/texture_store.h"
#include "painter/painter.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/store/settings_store.h"
#include "platform/ui/text.h"
#include "scene/game_setup.h"
#include "tests/harness/harness.h"
#include "tests/harness/temp_dir.h"
#include "tests/painter/painter_fixture.h"
#include "tests/platform/imaging/photo_fixtures.h"
#include "widgets/parent_gate.h"

namespace fs = std::filesystem;
using engine::Color8;
using engine::PixelTexture;
using engine::SceneObject;

namespace {

constexpr Color8 kWhite{255, 255, 255, 255};

struct Options {
  bool ownPictures = true;
  bool parentGate = false;
  fs::path addPicture = {};
  fs::path dataDir = {};
  // Runs on the store before the game starts (an earlier run's values).
  std::function<void(engine::SettingsStore&)> stored = {};
};

// The built-in edition with the switches asked for, started on the home screen after the ad
// consent was answered.
struct Game {
  std::unique_ptr<SceneAssets> assets;
  std::unique_ptr<harness::Harness> h;

  explicit Game(const Options& o) {
    GameStart start{COLORBOOK_BINARY_DIR "/assets", {}, std::nullopt, o.addPicture};
    ConfigResult config = LoadStartConfig(start);
    EXPECT_TRUE(config.config) << config.error;
    if (!config.config) return;
    config.config->edition.OwnPictures = o.ownPictures;
    config.config->edition.ParentGate = o.parentGate;
    h = std::make_unique<harness::Harness>(
        [&](engine::Scene& s) {
          engine::SettingsStore::Current().SetInt("PersonalizeAds", 1);
          if (o.stored) o.stored(engine::SettingsStore::Current());
          assets = StartGame(s, start, std::move(*config.config));
        },
        harness::HarnessOptions{.dataDir = o.dataDir});
    Script("wait 2");
  }
  void Script(const std::string& lines) {
    const engine::ScriptResult r = h->Run(lines);
    ASSERT_TRUE(r.ok) << r.message;
  }
  void ToGallery() { Script("tap-object DrawButton\nwait 3\nexpect-active ScrollRectImage"); }
  std::vector<std::string> Tiles() const {
    std::vector<std::string> names;
    const SceneObject* content = h->Find("Content");
    for (size_t i = 0; content && i < content->childCount(); ++i)
      if (content->child(i)->activeSelf()) names.push_back(content->child(i)->name());
    return names;
  }
  // Scrolls the gallery until the tile is on screen and at rest.
  void ShowTile(const std::string& name) {
    for (int i = 0; i < 6; ++i) {
      if (h->Run("wait-tappable 1 " + name).ok) return;
      Script("drag 270 800 270 200 8\nwait 1");
    }
    Script("wait-tappable 1 " + name);
  }
  Painter* painter() const {
    SceneObject* quad = h->Find("Painter");
    return quad ? quad->GetComponent<Painter>() : nullptr;
  }
  void Open(const std::string& tile) {
    ShowTile(tile);
    Script("tap-object " + tile + "\nframes 2");
    if (h->Find("Card")) Script("tap-object Close\nframes 2");
    Script("wait 2.5\nexpect-active painterPanel");
  }
  void Leave() {
    Script("tap-object BackButton\nwait 2");
    if (h->Find("Card")) Script("tap-object Close\nframes 2");
    Script("wait 1\nexpect-active ScrollRectImage");
  }
  std::string At(float x, float y) const {
    Painter& p = *painter();
    const engine::Vec2 w = painter_test::CanvasToWindow(*h, p, *p.Maincam, x, y);
    return std::to_string(w.x) + " " + std::to_string(w.y);
  }
  std::string Message() const {
    const SceneObject* text = h->Find("OwnPictureMessage");
    return text ? text->GetComponent<engine::Text>()->text : "";
  }
  void PassGate() {
    std::string keys;
    for (int d : ParentGate::instance->Expected)
      keys += "tap-object GateKey " + std::to_string(d) + "\n";
    Script(keys + "frames 2");
  }
};

// A photo of a house as a JPEG file in the folder.
fs::path HousePhoto(const harness::TempDir& dir) {
  const fs::path file = dir.file("house.jpg");
  photo_fixtures::Write(file, photo_fixtures::Jpeg(photo_fixtures::House(640, 480)));
  return file;
}

// A page of line art as MakePage gives one: white with a black frame and cross.
PixelTexture SmallPage() {
  PixelTexture page(120, 90);
  page.Fill(kWhite);
  for (int x = 0; x < 120; ++x)
    for (int y : {0, 1, 44, 45, 88, 89}) page.SetPixel(x, y, Color8{0, 0, 0, 255});
  for (int y = 0; y < 90; ++y)
    for (int x : {0, 1, 59, 60, 118, 119}) page.SetPixel(x, y, Color8{0, 0, 0, 255});
  return page;
}

}  // namespace

TEST(OwnPictures, OffTheGalleryIsAsBeforeAndAPhotoAtStartIsLeftAlone) {
  harness::TempDir dir;
  const fs::path photo = HousePhoto(dir);
  std::vector<std::string> tiles[2];
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "on" : "off");
    Game g({.ownPictures = on, .addPicture = photo});
    ASSERT_NE(g.h, nullptr);
    g.ToGallery();
    tiles[on] = g.Tiles();
    EXPECT_EQ(g.h->store().HasKey(own_pictures::LineArtKey(0)), on);
    EXPECT_EQ(g.h->Find("OwnPicturePanel") != nullptr, false) << "no message for a good photo";
  }
  // On: the catalogue's tiles as they were, then the page, then "+".
  ASSERT_EQ(tiles[true].size(), tiles[false].size() + 2);
  EXPECT_EQ(std::vector<std::string>(tiles[true].begin(), tiles[true].end() - 2), tiles[false]);
  EXPECT_EQ(tiles[true][tiles[true].size() - 2], "OwnPicture 0");
  EXPECT_EQ(tiles[true].back(), "AddPictureTile");
  EXPECT_EQ(tiles[false].back(), "Image " + std::to_string(tiles[false].size() - 1));
}

TEST(OwnPictures, APhotosPageIsColouredKeptAcrossARestartAndDeletedByALongPress) {
  harness::TempDir dir;
  const fs::path photo = HousePhoto(dir);
  const fs::path data = dir.file("data");
  PixelTexture painted;
  {
    Game g({.addPicture = photo, .dataDir = data, .stored = [](engine::SettingsStore& s) {
              s.SetString(TextureStore::KeyFor(0), "kept");
            }});
    ASSERT_NE(g.h, nullptr);
    g.ToGallery();
    SetImage* tile = g.h->Find("OwnPicture 0")->GetComponent<SetImage>();
    EXPECT_EQ(tile->ID, own_pictures::IdOf(0));
    EXPECT_TRUE(tile->Deletable);
    ASSERT_TRUE(tile->image->sprite && tile->image->sprite->texture);
    g.Open("OwnPicture 0");
    Painter* p = g.painter();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->picture().id, own_pictures::IdOf(0));
    const PixelTexture& art = *p->OriginalTexture;
    // The photo's proportions, at a picture's canvas size.
    EXPECT_EQ(art.width() * 3, art.height() * 4);
    painter_test::WritePng(g.h->ReadFrame(), "own_picture_page", 1);
    // A bucket tap in the sky, above the roof.
    g.Script("tap-object BucketButton\ntap " + g.At(art.width() * 0.1f, art.height() * 0.9f));
    painted = g.h->ReadTarget(*p->FinalRendererTexture);
    EXPECT_NE(painted.GetPixel(int(art.width() * 0.1f), int(art.height() * 0.9f)), kWhite);
    g.h->Step(20);
    painter_test::WritePng(g.h->ReadFrame(), "own_picture_painted", 1);
    g.Leave();
    EXPECT_TRUE(g.h->store().HasKey("image_own_0"));
    EXPECT_EQ(g.h->store().GetString(TextureStore::KeyFor(0)), "kept");
  }
  // Started again without the photo: the page is there with its paint.
  Game g({.parentGate = true, .dataDir = data});
  ASSERT_NE(g.h, nullptr);
  g.ToGallery();
  ASSERT_NE(g.h->Find("OwnPicture 0"), nullptr);
  g.Open("OwnPicture 0");
  EXPECT_EQ(
      painter_test::CountDifferences(g.h->ReadTarget(*g.painter()->FinalRendererTexture), painted),
      0);
  g.Leave();

  // A short tap opens; a long press asks a grown-up, then whether to delete.
  g.ShowTile("OwnPicture 0");
  g.Script("press-object OwnPicture 0\nwait 1\nrelease 10 10\nwait 1");
  EXPECT_EQ(g.h->Find("painterPanel"), nullptr) << "a long press opens nothing";
  EXPECT_TRUE(ParentGate::instance->IsOpen());
  g.PassGate();
  ASSERT_NE(g.h->Find("DeleteOwnPictureButton"), nullptr);
  EXPECT_EQ(g.h->Find("OwnPictureOkButton"), nullptr);
  g.Script("tap-object DeleteOwnPictureButton\nframes 2");
  EXPECT_EQ(g.h->Find("OwnPicture 0"), nullptr);
  EXPECT_EQ(g.h->Find("OwnPicturePanel"), nullptr);
  EXPECT_FALSE(g.h->store().HasKey(own_pictures::LineArtKey(0)));
  EXPECT_FALSE(g.h->store().HasKey("image_own_0"));
  EXPECT_EQ(g.h->store().GetString(TextureStore::KeyFor(0)), "kept");
  EXPECT_EQ(g.Tiles().back(), "AddPictureTile");
}

TEST(OwnPictures, ABadFileOrAFullStoreIsRefusedOnScreenAndNothingIsStored) {
  harness::TempDir dir;
  const fs::path text = dir.file("notes.jpg");
  photo_fixtures::Write(text, {'n', 'o', 't', 'e', 's'});
  std::vector<uint8_t> cut = photo_fixtures::Jpeg(photo_fixtures::House(640, 480));
  cut.resize(cut.size() / 3);
  const fs::path damaged = dir.file("cut.jpg");
  photo_fixtures::Write(damaged, cut);
  const auto fill = [](engine::SettingsStore&) {
    for (int i = 0; i < own_pictures::kMaxPages; ++i)
      ASSERT_GE(own_pictures::Store(SmallPage()).slot, 0);
  };
  const struct {
    const char* what;
    fs::path file;
    bool full;
    const char* says;
  } cases[] = {
      {"not a picture", text, false, "not a picture"},
      {"a damaged photo", damaged, false, "damaged"},
      {"a missing file", dir.file("none.jpg"), false, "no file"},
      {"a good photo when full", HousePhoto(dir), true, "no room"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Game g({.addPicture = c.file,
            .stored = c.full ? fill : std::function<void(engine::SettingsStore&)>{}});
    ASSERT_NE(g.h, nullptr);
    ASSERT_NE(g.h->Find("OwnPicturePanel"), nullptr) << "the parent is told";
    EXPECT_NE(g.Message().find(c.says), std::string::npos) << g.Message();
    EXPECT_NE(g.h->Find("OwnPictureOkButton"), nullptr);
    EXPECT_EQ(g.h->Find("DeleteOwnPictureButton"), nullptr);
    g.Script("tap-object OwnPictureOkButton\nframes 2");
    EXPECT_EQ(g.h->Find("OwnPicturePanel"), nullptr);
    const int pages = c.full ? own_pictures::kMaxPages : 0;
    EXPECT_EQ(static_cast<int>(ImageManager::instance->ownPictures.size()), pages);
    EXPECT_EQ(g.h->store().HasKey(own_pictures::LineArtKey(0)), c.full);
    if (!c.full) continue;
    // The "+" tile says so too, before a photo is chosen.
    g.ToGallery();
    g.ShowTile("AddPictureTile");
    g.Script("tap-object AddPictureTile\nframes 2");
    EXPECT_NE(g.Message().find("no room"), std::string::npos) << g.Message();
  }
}

TEST(OwnPictures, ADamagedStoredPageIsKeptAsideAndLeftOutAloneWithALogLine) {
  engine::LogCapture log;
  Game g({.stored = [](engine::SettingsStore& s) {
    for (int i = 0; i < 3; ++i) ASSERT_EQ(own_pictures::Store(SmallPage()).slot, i);
    // Page 1's line art loses its end; it had been painted, as had a catalogue picture.
    std::string art = s.GetString(own_pictures::LineArtKey(1));
    s.SetString(own_pictures::LineArtKey(1), art.substr(0, art.size() - 40));
    s.SetString("image_own_1", "its painting");
    s.SetString(TextureStore::KeyFor(0), "kept");
  }});
  ASSERT_NE(g.h, nullptr);
  EXPECT_TRUE(log.Contains("OwnPictures: the line art of page 1 cannot be read"));
  g.ToGallery();
  const std::vector<std::string> tiles = g.Tiles();
  EXPECT_EQ(std::vector<std::string>(tiles.end() - 3, tiles.end()),
            (std::vector<std::string>{"OwnPicture 0", "OwnPicture 2", "AddPictureTile"}));
  engine::SettingsStore& store = g.h->store();
  EXPECT_FALSE(store.HasKey(own_pictures::LineArtKey(1)));
  EXPECT_TRUE(store.HasKey(own_pictures::LineArtKey(1) + ".unreadable"));
  EXPECT_EQ(store.GetString("image_own_1.unreadable"), "its painting");
  EXPECT_EQ(store.GetString(TextureStore::KeyFor(0)), "kept");
  EXPECT_EQ(store.GetString(own_pictures::kOrderKey), "0,2");
  // The slot is free again, and the next page goes last.
  g.Script("frames 2");
  EXPECT_EQ(own_pictures::Store(SmallPage()).slot, 1);
  EXPECT_EQ(store.GetString(own_pictures::kOrderKey), "0,2,1");
}
