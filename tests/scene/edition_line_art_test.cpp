// An edition's own line art through --config, in the whole game: pictures with transparency,
// pale thin lines and narrow gaps (PNG and SVG), each painted on a canvas of its own size, soft
// edges enlarged, a region joined to itself only through column 0. Every picture opens from its
// gallery tile; a bucket tap in each region paints exactly that region (an independent
// reference, tests/painter/line_art_reference.h) with no pale rim left against the outline; a
// brush stroke stays in its region; the tiles show the art on white.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "catalogue/picture_canvas.h"
#include "catalogue/set_image.h"
#include "painter/painter.h"
#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/sprite.h"
#include "platform/services/device.h"
#include "platform/store/settings_store.h"
#include "platform/ui/graphic.h"
#include "scene/game_setup.h"
#include "tests/harness/harness.h"
#include "tests/harness/temp_dir.h"
#include "tests/painter/line_art_fixtures.h"
#include "tests/painter/line_art_reference.h"

using engine::Color8;
using engine::PixelTexture;
using engine::Vec2;
using engine::Vec3;

namespace {

namespace fs = std::filesystem;

// Canvas pixels that took paint: any channel moved away from the line art.
std::vector<bool> PaintedPixels(const PixelTexture& canvas, const PixelTexture& art) {
  std::vector<bool> painted(static_cast<size_t>(art.width()) * art.height(), false);
  for (int y = 0; y < art.height(); ++y)
    for (int x = 0; x < art.width(); ++x) {
      const Color8 a = canvas.GetPixel(x, y), b = art.GetPixel(x, y);
      painted[static_cast<size_t>(y) * art.width() + x] =
          std::abs(a.r - b.r) > 8 || std::abs(a.g - b.g) > 8 || std::abs(a.b - b.b) > 8;
    }
  return painted;
}

class EditionLineArt : public ::testing::Test {
protected:
  harness::TempDir temp{"colorbook-edition"};
  fs::path folder = temp.path();
  // The pictures made for it are painted at their own size (at most picture_canvas::kMaxPixels).
  fixtures::Canvas canvas{1000, 1380};
  std::vector<fixtures::Fixture> pictures;
  std::unique_ptr<SceneAssets> assets;
  std::unique_ptr<harness::Harness> h;

  void SetUp() override {
    const fs::path builtIn = COLORBOOK_BINARY_DIR "/assets";
    // Density 0: no banner.
    harness::HarnessOptions options;
    options.dpi = 0;
    pictures = fixtures::All(canvas);
    // The built-in configuration with the catalogue replaced by the fixtures.
    std::ifstream in(builtIn / "game.json");
    nlohmann::json config = nlohmann::json::parse(in);
    config["Catalogue"] = nlohmann::json::array();
    for (const fixtures::Fixture& f : pictures)
      config["Catalogue"].push_back({{"Picture", fixtures::Write(f, folder.string())}});
    for (auto& game : config["MoreGames"])
      if (game.contains("Icon"))
        game["Icon"] = (builtIn / game["Icon"].get<std::string>()).string();
    std::ofstream(folder / "edition.json") << config.dump(2);

    const GameStart start{builtIn, folder / "edition.json", {}};
    ConfigResult loaded = LoadStartConfig(start);
    ASSERT_TRUE(loaded.config) << loaded.error;
    // Consent answered and no network: no consent panel or advertisement covers the pictures.
    engine::Device::SetNetworkReachable(false);
    h = std::make_unique<harness::Harness>(
        [&](engine::Scene& s) {
          engine::SettingsStore::Current().SetInt("PersonalizeAds", 1);
          assets = StartGame(s, start, std::move(*loaded.config));
        },
        options);
    Script("wait 1.5\ntap-object DrawButton\nwait 2.5\nexpect-active ScrollRectImage");
  }
  void TearDown() override {
    engine::Device::SetNetworkReachable(true);
    h.reset();
    assets.reset();
  }

  void Script(const std::string& lines) {
    const engine::ScriptResult r = h->Run(lines);
    ASSERT_TRUE(r.ok) << r.message;
  }
  Painter* OpenPainter() {
    engine::SceneObject* quad = h->Find("Painter");
    return quad ? quad->GetComponent<Painter>() : nullptr;
  }
  // The window position over the centre of canvas pixel (x, y), through the quad and camera.
  std::string At(const Painter& p, int x, int y) const {
    const auto& v = p.object().GetComponent<engine::MeshFilter>()->mesh->vertices;
    const engine::Mat4 m = p.object().localToWorld();
    const Vec3 bl = p.Maincam->WorldToScreenPoint(m.TransformPoint(v[0]));
    const Vec3 tr = p.Maincam->WorldToScreenPoint(m.TransformPoint(v[2]));
    const float u = (x + 0.5f) / p.texWidth, w = (y + 0.5f) / p.texHeight;
    const Vec2 s = h->ToWindow({bl.x + u * (tr.x - bl.x), bl.y + w * (tr.y - bl.y)});
    return std::to_string(s.x) + " " + std::to_string(s.y);
  }
};

TEST_F(EditionLineArt, EveryRegionFillsExactlyAndBrushStrokesStayInside) {
  int totals[3] = {0, 0, 0};
  for (size_t i = 0; i < pictures.size(); ++i) {
    const fixtures::Fixture& f = pictures[i];
    SCOPED_TRACE(f.name + f.extension);
    // The tile shows the art on white: no pixel of it is see-through.
    const SetImage* tile = h->Find("Image " + std::to_string(i))->GetComponent<SetImage>();
    ASSERT_TRUE(tile && tile->image && tile->image->sprite && tile->image->sprite->texture);
    const PixelTexture& thumb = *tile->image->sprite->texture;
    int seeThrough = 0;
    for (int y = 0; y < thumb.height(); ++y)
      for (int x = 0; x < thumb.width(); ++x) seeThrough += thumb.GetPixel(x, y).a < 255;
    EXPECT_EQ(seeThrough, 0) << "tile pixels not flattened on white";
    EXPECT_GE(reference::Luminance(thumb.GetPixel(2, 2)), 250) << "the tile's corner is white";

    Script("tap-object Image " + std::to_string(i) + "\nwait 2.5");
    Painter* p = OpenPainter();
    ASSERT_NE(p, nullptr) << "the picture did not open";
    // The canvas is the picture's own (its size is within the canvas's range, or brought in).
    const picture_canvas::Size own = picture_canvas::SizeFor(f.pixels.width(), f.pixels.height());
    ASSERT_EQ(p->texWidth, own.width);
    ASSERT_EQ(p->texHeight, own.height);
    const PixelTexture art = *p->OriginalTexture;
    if (f.exactSize) {
      ASSERT_EQ(own, (picture_canvas::Size{f.pixels.width(), f.pixels.height()}));
    }
    const reference::Grey grey = f.exactSize
                                     ? reference::Placed(f.pixels, art.width(), art.height(), 0, 0)
                                     : reference::FromTexture(art);
    const reference::Regions regions = reference::FindRegions(grey);

    p->PaintColor = {0.2f, 0.6f, 1.f, 1.f};
    Script("tap-object BucketButton");
    p->PaintColor = {0.2f, 0.6f, 1.f, 1.f};
    int filled = 0;
    for (size_t r = 0; r < regions.pixels.size(); ++r) {
      if (regions.pixels[r].size() < 500) continue;  // specks of the soft edges
      const int seed = reference::InteriorPixel(grey, regions, static_cast<int>(r), 3);
      ASSERT_GE(seed, 0);
      Script("tap " + At(*p, seed % art.width(), seed / art.width()));
      const reference::FillCounts c =
          reference::Check(grey, regions, static_cast<int>(r),
                           PaintedPixels(h->ReadTarget(*p->FinalRendererTexture), art));
      std::printf("[ fill ] %s%s region %zu (%zu px): %s\n", f.name.c_str(), f.extension.c_str(), r,
                  regions.pixels[r].size(), c.text().c_str());
      EXPECT_TRUE(c.clean()) << "region " << r << ": " << c.text();
      totals[0] += c.missing, totals[1] += c.leaked, totals[2] += c.paleRims;
      ++filled;
      Script("tap-object ClearButton");
    }
    EXPECT_GE(filled, 1);

    // A brush stroke from inside the first region out across its outline paints only inside.
    Script("tap-object BrushButton");
    const int seed = reference::InteriorPixel(grey, regions, 0, 3);
    const int sx = seed % art.width(), sy = seed / art.width();
    int ex = sx, ey = sy;  // walk down to the first pixel of another region (or the edge)
    while (ey > 0 &&
           (regions.label[ey * art.width() + ex] == 0 || regions.label[ey * art.width() + ex] < 0))
      --ey;
    Script("drag " + At(*p, sx, std::min(sy, ey + 40)) + " " + At(*p, ex, std::max(ey - 20, 0)) +
           " 12");
    const std::vector<bool> painted = PaintedPixels(h->ReadTarget(*p->FinalRendererTexture), art);
    const reference::FillCounts brush = reference::Check(grey, regions, 0, painted);
    EXPECT_EQ(brush.leaked, 0) << "the brush left its region";
    EXPECT_LT(brush.missing, static_cast<int>(regions.pixels[0].size())) << "the brush painted";
    Script("tap-object BackButton\nwait 2.5\nexpect-active ScrollRectImage");
  }
  std::printf("[ fill ] all pictures: missing %d, leaked %d, pale rims %d\n", totals[0], totals[1],
              totals[2]);
}

}  // namespace
