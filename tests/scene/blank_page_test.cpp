// The blank page in the whole game: a white first tile whose canvas is one region (a stroke
// goes wherever it is drawn, a bucket tap fills the whole page), stored under a key of its own
// while every catalogue picture keeps its tile, its number and its key.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/image_manager.h"
#include "catalogue/set_image.h"
#include "catalogue/texture_store.h"
#include "painter/painter.h"
#include "platform/core/scene.h"
#include "platform/gfx/sprite.h"
#include "platform/store/settings_store.h"
#include "platform/ui/graphic.h"
#include "scene/game_setup.h"
#include "tests/harness/harness.h"
#include "tests/painter/painter_fixture.h"

using engine::Color8;
using engine::PixelTexture;
using engine::SceneObject;

namespace {

constexpr Color8 kWhite{255, 255, 255, 255};

// The built-in edition with the blank page on or off, started on the home screen after the
// ad consent was answered, then taken into the gallery.
struct Gallery {
  std::unique_ptr<SceneAssets> assets;
  std::unique_ptr<harness::Harness> h;

  explicit Gallery(bool blankPage) {
    GameStart start{COLORBOOK_BINARY_DIR "/assets", {}, std::nullopt};
    ConfigResult config = LoadStartConfig(start);
    EXPECT_TRUE(config.config) << config.error;
    if (!config.config) return;
    config.config->edition.BlankPage = blankPage;
    h = std::make_unique<harness::Harness>([&](engine::Scene& s) {
      engine::SettingsStore::Current().SetInt("PersonalizeAds", 1);
      assets = StartGame(s, start, std::move(*config.config));
    });
    Script("wait 2\ntap-object DrawButton\nwait 3\nexpect-active ScrollRectImage");
  }
  void Script(const std::string& lines) {
    const engine::ScriptResult r = h->Run(lines);
    ASSERT_TRUE(r.ok) << r.message;
  }
  // The names of the gallery's tiles, in grid order.
  std::vector<std::string> Tiles() const {
    std::vector<std::string> names;
    const SceneObject* content = h->Find("Content");
    for (size_t i = 0; content && i < content->childCount(); ++i)
      names.push_back(content->child(i)->name());
    return names;
  }
  SetImage* Tile(const std::string& name) const {
    SceneObject* tile = h->Find(name);
    return tile ? tile->GetComponent<SetImage>() : nullptr;
  }
  Painter* painter() const {
    SceneObject* quad = h->Find("Painter");
    return quad ? quad->GetComponent<Painter>() : nullptr;
  }
  // A tile's tap, the interstitial closed as a child closes it, the painting screen shown.
  void Open(const std::string& tile) {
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
};

}  // namespace

TEST(BlankPage, TheGalleryHasItFirstOnlyWithTheOptionAndTheOtherTilesStayAsTheyWere) {
  std::vector<std::string> tiles[2];
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "on" : "off");
    Gallery g(on);
    ASSERT_NE(g.h, nullptr);
    tiles[on] = g.Tiles();
    ASSERT_FALSE(tiles[on].empty());
    EXPECT_EQ(g.h->Find("BlankPageTile") != nullptr, on);
  }
  ASSERT_EQ(tiles[true].size(), tiles[false].size() + 1);
  EXPECT_EQ(tiles[true].front(), "BlankPageTile");
  EXPECT_EQ(std::vector<std::string>(tiles[true].begin() + 1, tiles[true].end()), tiles[false])
      << "every catalogue picture keeps its tile and its name";
  EXPECT_EQ(tiles[false].front(), "Image 0");
}

TEST(BlankPage, StrokesAndTheBucketReachTheWholePageWhichIsStoredUnderItsOwnKey) {
  Gallery g(true);
  ASSERT_NE(g.h, nullptr);
  engine::SettingsStore& store = g.h->store();
  // A painting of picture 0 from an earlier run, which the blank page must leave alone.
  store.SetString(TextureStore::KeyFor(0), "kept");

  SetImage* tile = g.Tile("BlankPageTile");
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->ID, TextureStore::kBlankPageId);
  EXPECT_FALSE(tile->Locked || tile->Ad) << "never locked, never a link";
  ASSERT_NE(tile->Hint, nullptr);
  EXPECT_TRUE(tile->Hint->object().activeSelf()) << "the pencil while nothing is painted";
  const std::shared_ptr<engine::SpriteImage> whiteTile = tile->image->sprite;

  g.Open("BlankPageTile");
  Painter* painter = g.painter();
  ASSERT_NE(painter, nullptr);
  EXPECT_EQ(painter->picture().id, TextureStore::kBlankPageId);
  EXPECT_EQ(painter->picture().name, "blank-page") << "the fridge copy's name";
  const PixelTexture& art = *painter->OriginalTexture;
  const int w = art.width(), h = art.height();
  EXPECT_EQ(w, 965);
  EXPECT_EQ(h, 1431);
  for (int y = 0; y < h; y += 37)
    for (int x = 0; x < w; x += 37) ASSERT_EQ(art.GetPixel(x, y), kWhite) << x << "," << y;

  // A brush stroke corner to corner: painted all along, nowhere confined.
  g.Script("drag " + g.At(30, 30) + " " + g.At(w - 30.f, h - 30.f) + " 40");
  const PixelTexture stroke = g.h->ReadTarget(*painter->FinalRendererTexture);
  for (float t : {0.05f, 0.3f, 0.5f, 0.7f, 0.95f}) {
    const int x = static_cast<int>(30 + t * (w - 60)), y = static_cast<int>(30 + t * (h - 60));
    EXPECT_NE(stroke.GetPixel(x, y), kWhite) << "the stroke at " << t;
  }
  EXPECT_EQ(stroke.GetPixel(w - 20, 20), kWhite);

  // A bucket tap beside the stroke fills the whole page, on both sides of it.
  g.Script("tap-object BucketButton\ntap " + g.At(w - 60.f, 60));
  const PixelTexture filled = g.h->ReadTarget(*painter->FinalRendererTexture);
  for (auto [x, y] : {std::pair{2, h - 3}, {w - 3, 2}, {w / 2, h / 4}, {w / 4, h * 3 / 4}})
    EXPECT_NE(filled.GetPixel(x, y), kWhite) << x << "," << y;
  g.h->Step(20);
  painter_test::WritePng(g.h->ReadFrame(), "blank_page_painted", 1);

  g.Leave();
  EXPECT_TRUE(store.HasKey("image_blank"));
  EXPECT_EQ(store.GetString(TextureStore::KeyFor(0)), "kept");
  for (int id = 1; id < static_cast<int>(ImageManager::instance->coloringImage.size()); ++id)
    EXPECT_FALSE(store.HasKey(TextureStore::KeyFor(id))) << id;
  // The tile shows the painting, without the pencil.
  tile = g.Tile("BlankPageTile");
  ASSERT_NE(tile, nullptr);
  EXPECT_FALSE(tile->Hint->object().activeSelf());
  ASSERT_TRUE(tile->image->sprite && tile->image->sprite->texture);
  EXPECT_NE(tile->image->sprite, whiteTile);
  const PixelTexture& thumb = *tile->image->sprite->texture;
  EXPECT_NE(thumb.GetPixel(thumb.width() / 2, thumb.height() / 4), kWhite);
  g.h->Step(60);
  painter_test::WritePng(g.h->ReadFrame(), "blank_page_gallery", 1);

  // Opened again, the page holds the painting.
  g.Open("BlankPageTile");
  EXPECT_EQ(
      painter_test::CountDifferences(g.h->ReadTarget(*g.painter()->FinalRendererTexture), filled),
      0);
}
