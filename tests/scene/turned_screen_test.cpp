// A picture painted with the phone upright, opened again with it turned (and back): the stored
// picture keeps one size whatever the window's shape, every opening shows the paint exactly as
// it was left, leaving without painting rewrites nothing, and no copy is kept aside.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "catalogue/texture_store.h"
#include "painter/painter.h"
#include "platform/core/scene.h"
#include "platform/gfx/render_target.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/store/settings_store.h"
#include "scene/game_setup.h"
#include "tests/harness/harness.h"
#include "tests/painter/painter_fixture.h"

using engine::PixelTexture;
using engine::Vec2;

namespace {

using painter_test::Light;

class TurnedScreen : public ::testing::Test {
protected:
  std::unique_ptr<SceneAssets> assets;
  std::unique_ptr<harness::Harness> h;

  // The game started on the cat (as --open-picture 0), upright.
  void SetUp() override {
    GameStart start{COLORBOOK_BINARY_DIR "/assets", {}, 0};
    ConfigResult config = LoadStartConfig(start);
    ASSERT_TRUE(config.config) << config.error;
    h = std::make_unique<harness::Harness>([&](engine::Scene& s) {
      engine::SettingsStore::Current().SetInt("PersonalizeAds", 1);
      assets = StartGame(s, start, std::move(*config.config));
    });
    h->Step(90);
    ASSERT_NE(painter(), nullptr) << "the painting screen did not open";
  }

  Painter* painter() const {
    engine::SceneObject* quad = h->Find("Painter");
    return quad ? quad->GetComponent<Painter>() : nullptr;
  }
  PixelTexture Canvas() { return h->ReadTarget(*painter()->FinalRendererTexture); }
  void Script(const std::string& lines) {
    const engine::ScriptResult r = h->Run(lines);
    ASSERT_TRUE(r.ok) << r.message;
  }
  void Turn(int width, int height) {
    std::string error;
    ASSERT_TRUE(h->platform().ResizeWindow(width, height, error)) << error;
    h->Step(3);
  }
  // Back to the gallery (closing the interstitial there), then the cat's tile again.
  void Leave() {
    Script("tap-object BackButton");
    h->Step(90);
    if (h->Find("Card")) Script("tap-object Close\nframes 2");
  }
  void Reopen() {
    Script("tap-object Image 0");
    h->Step(90);
    ASSERT_NE(painter(), nullptr) << "the picture did not open";
  }
  // A bucket tap on the k-th light region met along the middle row of the line art.
  void FillRegion(int k) {
    const PixelTexture& art = *painter()->OriginalTexture;
    const int y = art.height() / 2;
    int seen = 0;
    for (int x = 8; x < art.width() - 8; ++x) {
      if (!Light(art.GetPixel(x, y)) || Light(art.GetPixel(x - 1, y))) continue;
      if (seen++ < k) continue;
      const Vec2 at = painter_test::CanvasToWindow(*h, *painter(), *painter()->Maincam, x + 4, y);
      Script("tap-object BucketButton\ntap " + std::to_string(at.x) + " " + std::to_string(at.y));
      return;
    }
    FAIL() << "no region " << k << " on the middle row";
  }
  static std::string Stored() { return engine::SettingsStore::Current().GetString("image_0"); }
  static std::optional<PixelTexture> StoredPicture() {
    return TextureStore::ReadTextureFromStore("image_0");
  }
};

TEST_F(TurnedScreen, APaintingKeepsItsSizeAndItsPaintInEitherOrientation) {
  FillRegion(0);
  const PixelTexture upright = Canvas();
  ASSERT_GT(painter_test::CountDifferences(upright, *painter()->OriginalTexture), 0);
  Leave();
  const std::optional<PixelTexture> first = StoredPicture();
  ASSERT_TRUE(first);
  EXPECT_TRUE(painter_test::SamePixels(*first, upright));

  // Turned: the same canvas, the same paint; leaving without painting rewrites nothing.
  Turn(960, 540);
  const std::string before = Stored();
  Reopen();
  EXPECT_EQ(painter()->texWidth, upright.width());
  EXPECT_EQ(painter()->texHeight, upright.height());
  EXPECT_TRUE(painter_test::SamePixels(Canvas(), upright)) << "the turned canvas";
  Leave();
  EXPECT_TRUE(Stored() == before) << "left unpainted, yet stored again";

  // Painted while turned: stored at the same size as upright.
  Reopen();
  FillRegion(2);
  const PixelTexture turned = Canvas();
  ASSERT_GT(painter_test::CountDifferences(turned, upright), 0);
  Leave();
  const std::optional<PixelTexture> second = StoredPicture();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->width(), first->width());
  EXPECT_EQ(second->height(), first->height());

  // Upright again: every stroke is there, the picture is read, nothing is kept aside.
  Turn(540, 960);
  Reopen();
  EXPECT_TRUE(painter_test::SamePixels(Canvas(), turned)) << "the upright canvas";
  Leave();
  engine::SettingsStore& store = engine::SettingsStore::Current();
  EXPECT_FALSE(store.HasKey("image_0.unreadable"));
  EXPECT_FALSE(store.HasKey("image_0.unreadable-2"));
}

}  // namespace
