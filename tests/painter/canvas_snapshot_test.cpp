// Canvas snapshots: every picture comes back exactly, whatever its size and content, and a
// snapshot that cannot be restored leaves the canvas alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "painter/canvas_snapshot.h"
#include "platform/core/log.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/render_target.h"
#include "tests/harness/harness.h"
#include "tests/painter/painter_fixture.h"

using engine::Color8;
using engine::PixelTexture;
using engine::RenderTarget;
using painter_test::CountDifferences;

namespace {

// White paper, flat regions, a dark ring with a soft grey rim and a patch of glitter-marked
// alpha: what a painting looks like to the compressor.
PixelTexture Painted(int w, int h) {
  // Each later condition overwrites the colour chosen by an earlier one, so the ring lies on top
  // of the regions. At 77 x 129, columns 0..24 are red, and the blue patch with alpha 204 covers
  // columns from 39 and rows from 65.
  PixelTexture t(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Color8 c{255, 255, 255, 255};
      if (x < w / 3) c = {230, 60, 40, 255};
      if (y > h / 2 && x > w / 2) c = {40, 120, 230, 204};
      const float dx = x - w * 0.5f, dy = y - h * 0.5f;
      // The distance to the circle of radius 0.3 times the shorter side, not to the centre: under
      // 1.5 gives a dark line about 3 pixels thick, and 1.5 to 2.5 gives about one grey pixel on
      // either side of it.
      const float d = std::abs(std::sqrt(dx * dx + dy * dy) - std::min(w, h) * 0.3f);
      if (d < 1.5f)
        c = {20, 20, 20, 255};
      else if (d < 2.5f)
        c = {128, 128, 128, 255};
      t.SetPixel(x, y, c);
    }
  return t;
}

PixelTexture Flat(int w, int h) {
  PixelTexture t(w, h);
  t.Fill(Color8{250, 200, 40, 255});
  return t;
}

// Random bytes in all four channels: nothing for the compressor to find.
PixelTexture Noise(int w, int h) {
  PixelTexture t(w, h);
  // The fixed seed gives the same bytes on every run, so whether a band shrinks cannot vary
  // between runs.
  std::mt19937 random(7);
  for (uint8_t& b : t.bytes()) b = static_cast<uint8_t>(random());
  return t;
}

// The context is made once, before any test creates a target, and released after the last test.
// gtest builds a new fixture object for each test, so buffers_ is shared by the cases within one
// test but not between tests.
class CanvasSnapshotTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { context_ = std::make_unique<harness::Harness>(); }
  static void TearDownTestSuite() { context_.reset(); }

  // A target of the picture's size holding exactly its pixels (a point-filtered copy).
  static std::unique_ptr<RenderTarget> CanvasOf(PixelTexture picture) {
    auto canvas = std::make_unique<RenderTarget>(picture.width(), picture.height(), "canvas");
    // The picture came in by value, so the filter mode and Apply act on this copy, not the
    // caller's. With equal sizes and point sampling each target pixel takes one source pixel;
    // blending would spoil the exact comparisons.
    picture.SetFilterMode(engine::FilterMode::Point);
    picture.Apply();
    engine::Graphics::Blit(picture, *canvas);
    return canvas;
  }
  static PixelTexture Read(RenderTarget& canvas) {
    PixelTexture out(canvas.width(), canvas.height());
    canvas.ReadPixels({0, 0, canvas.width(), canvas.height()}, out, 0, 0);
    return out;
  }

  CanvasSnapshot::Buffers buffers_;

private:
  static inline std::unique_ptr<harness::Harness> context_;  // the GL context
};

TEST_F(CanvasSnapshotTest, EveryPictureComesBackExactly) {
  // Selects the size check below: noise must stay at its raw size, the other two must shrink.
  enum class Kind { Flat, Painted, Noise };
  const struct {
    const char* what;
    int width, height;
    std::function<PixelTexture(int, int)> make;
    Kind kind;
  } cases[] = {
      {"flat, three bands, the last short", 200, 150, Flat, Kind::Flat},
      {"painted, odd size, a last band of one row", 77, 129, Painted, Kind::Painted},
      {"painted, an exact number of bands", 50, 128, Painted, Kind::Painted},
      {"noise: no band shrinks", 96, 100, Noise, Kind::Noise},
      {"one row", 300, 1, Noise, Kind::Noise},
      {"one column", 1, 300, Painted, Kind::Painted},
      {"one pixel", 1, 1, Flat, Kind::Flat},
      {"so wide that a band has fewer rows", 5000, 70, Painted, Kind::Painted},
  };
  // One set of buffers serves all of them, as in the painter: bands of every size pass through.
  std::vector<std::unique_ptr<CanvasSnapshot>> snapshots;
  // Canvases and pictures outlive their iteration because the last loop restores every snapshot
  // again and compares it with its own picture.
  std::vector<std::unique_ptr<RenderTarget>> canvases;
  std::vector<PixelTexture> pictures;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pictures.push_back(c.make(c.width, c.height));
    canvases.push_back(CanvasOf(pictures.back()));
    RenderTarget& canvas = *canvases.back();
    // Checked before the capture, so that a later difference can be blamed on the snapshot and not
    // on the copy to the canvas.
    ASSERT_EQ(CountDifferences(Read(canvas), pictures.back()), 0) << "the set-up copy";

    // Capture has to leave the active target as it found it, so an unrelated one is made active
    // first. It is deactivated again before it goes out of scope at the end of the iteration.
    RenderTarget other(2, 2);
    RenderTarget::SetActive(&other);
    snapshots.push_back(std::make_unique<CanvasSnapshot>(c.what));
    CanvasSnapshot& s = *snapshots.back();
    ASSERT_TRUE(s.Capture(canvas, buffers_));
    EXPECT_EQ(RenderTarget::active(), &other);
    RenderTarget::SetActive(nullptr);

    const int rows = CanvasSnapshot::BandRows(c.width);
    // Rounds up, so a partial last band counts: with 64 rows a band, 129 rows give (129 + 63) / 64
    // = 3.
    EXPECT_EQ(s.bandCount(), static_cast<size_t>((c.height + rows - 1) / rows));
    const size_t raw = static_cast<size_t>(c.width) * c.height * 4;
    if (c.kind == Kind::Noise) {
      EXPECT_EQ(s.compressedBytes(), raw) << "kept as read";
    } else if (raw > 10000) {
      // Flat 200 x 150 is 120000 raw bytes and must take fewer than 1200; painted 77 x 129 is
      // 39732 and must take fewer than 9933. Pictures of 10000 raw bytes or less have no size
      // check.
      EXPECT_LT(s.compressedBytes(), raw / (c.kind == Kind::Flat ? 100 : 4));
    }

    // Wipes the canvas, since otherwise a Restore that did nothing would pass the comparison.
    canvas.Clear({1, 0, 1, 1});
    ASSERT_TRUE(s.Restore(canvas, buffers_));
    EXPECT_EQ(CountDifferences(Read(canvas), pictures.back()), 0);
  }
  // Every snapshot still restores after the buffers served the others.
  for (size_t i = 0; i < snapshots.size(); ++i) {
    canvases[i]->Clear({0, 1, 0, 1});
    ASSERT_TRUE(snapshots[i]->Restore(*canvases[i], buffers_)) << cases[i].what;
    EXPECT_EQ(CountDifferences(Read(*canvases[i]), pictures[i]), 0) << cases[i].what;
  }
}

TEST_F(CanvasSnapshotTest, ASnapshotThatCannotBeRestoredLeavesTheCanvasAlone) {
  // Three bands: painted (compressed), noise (kept raw), one painted row (compressed).
  const int w = 77, h = 129;
  PixelTexture picture = Painted(w, h);
  const PixelTexture noise = Noise(w, 64);
  // Rows 64..127 are exactly the second band at this width. Row 128, alone in the third, is just
  // 25 red, 14 white and 38 blue pixels, so it still compresses.
  for (int y = 64; y < 128; ++y)
    for (int x = 0; x < w; ++x) picture.SetPixel(x, y, noise.GetPixel(x, y - 64));
  const std::unique_ptr<RenderTarget> source = CanvasOf(picture);

  const struct {
    const char* what;
    std::function<void(CanvasSnapshot&)> damage;
    int canvasHeight;
    const char* log;
  } cases[] = {
      {"a byte of a compressed band changed",
       [](CanvasSnapshot& s) { CanvasSnapshotAccess::Bytes(s, 0)[20] ^= 0x40; }, h,
       "band 0 is damaged"},
      {"a byte of a band kept raw changed",
       [](CanvasSnapshot& s) { CanvasSnapshotAccess::Bytes(s, 1)[1000] ^= 1; }, h,
       "band 1 is damaged"},
      {"a compressed band cut short",
       [](CanvasSnapshot& s) { CanvasSnapshotAccess::Bytes(s, 2).resize(3); }, h,
       "band 2 is damaged"},
      {"a band kept raw cut short, checksum made to fit",
       [](CanvasSnapshot& s) {
         // With the checksum recomputed, only the length, 19711 bytes instead of 77 * 64 * 4 =
         // 19712, gives the damage away.
         CanvasSnapshotAccess::Bytes(s, 1).pop_back();
         CanvasSnapshotAccess::Reseal(s, 1);
       },
       h, "band 1 is damaged"},
      {"a compressed band the decompressor rejects, checksum made to fit",
       [](CanvasSnapshot& s) {
         // Resealing lets the halved data past the checksum, so that the failure comes from the
         // decompressor itself.
         CanvasSnapshotAccess::Bytes(s, 0).resize(CanvasSnapshotAccess::Bytes(s, 0).size() / 2);
         CanvasSnapshotAccess::Reseal(s, 0);
       },
       h, "band 0 does not decompress"},
      {"a band missing", [](CanvasSnapshot& s) { CanvasSnapshotAccess::DropBand(s); }, h,
       "cannot be restored"},
      {"a canvas of another size", [](CanvasSnapshot&) {}, h - 1, "taken at 77x129"},
      {"never taken", [](CanvasSnapshot& s) { s = CanvasSnapshot("never taken"); }, h,
       "holds no picture"},
      {"taken from a target that cannot be read",
       [this](CanvasSnapshot& s) {
         // The snapshot already holds a good picture here, so this also shows that a failed
         // Capture does not leave the earlier one restorable.
         RenderTarget none(0, 0, "none");
         EXPECT_FALSE(s.Capture(none, buffers_));
       },
       h, "holds no picture"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CanvasSnapshot s("damaged");
    ASSERT_TRUE(s.Capture(*source, buffers_));
    // The damage cases rely on this layout: they edit bands 0 and 2 as compressed data and band 1
    // as raw pixels.
    ASSERT_FALSE(CanvasSnapshotAccess::Raw(s, 0));
    ASSERT_TRUE(CanvasSnapshotAccess::Raw(s, 1));
    ASSERT_FALSE(CanvasSnapshotAccess::Raw(s, 2));
    // Capturing starts after the good Capture and before the damage, so the expected message can
    // only come from the damaged snapshot's handling. The echo is off just while failures are
    // expected.
    engine::LogCapture log;
    engine::SetLogEcho(false);
    c.damage(s);
    // A flat picture unlike the source, so any band written before the failure would show. That
    // matters most when band 1 or 2 is damaged, as the bands before it are intact.
    const std::unique_ptr<RenderTarget> canvas = CanvasOf(Flat(w, c.canvasHeight));
    const PixelTexture before = Read(*canvas);
    EXPECT_FALSE(s.Restore(*canvas, buffers_));
    engine::SetLogEcho(true);
    EXPECT_TRUE(log.Contains(c.log)) << (log.lines().empty() ? "" : log.lines().back());
    EXPECT_EQ(CountDifferences(Read(*canvas), before), 0);
  }
}

}  // namespace
