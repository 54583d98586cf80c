// PixelTexture: layout (row 0 at the bottom), safe out-of-range access, sizes, versions, copies.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/pixel_texture.h"

using namespace engine;

TEST(PixelTexture, RowMajorFromTheBottom) {
  PixelTexture t(3, 2);
  t.SetPixel(2, 1, Color8(1, 2, 3, 4));
  ASSERT_EQ(t.pixels().size(), 6u);
  EXPECT_EQ(t.pixels()[1 * 3 + 2], Color8(1, 2, 3, 4));
  // Bytes are the same memory, RGBA per pixel.
  EXPECT_EQ(t.bytes()[(1 * 3 + 2) * 4 + 0], 1);
  EXPECT_EQ(t.bytes()[(1 * 3 + 2) * 4 + 3], 4);
  EXPECT_EQ(t.GetPixel(0, 0), Color8(0, 0, 0, 0));  // starts transparent black
}

TEST(PixelTexture, OutOfRangeReadsFollowTheWrapModeAndWritesAreIgnored) {
  PixelTexture t(2, 2);
  t.SetPixels(std::vector<Color8>{{10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {40, 0, 0}});
  const std::vector<Color8> before(t.pixels().begin(), t.pixels().end());
  for (auto [x, y] : {std::pair{-1, 0}, {2, 0}, {0, -1}, {0, 2}, {-100000, 100000}})
    t.SetPixel(x, y, Color8(99, 99, 99));
  EXPECT_EQ(std::vector<Color8>(t.pixels().begin(), t.pixels().end()), before);

  struct Case {
    WrapMode wrap;
    int x, y;
    uint8_t expectedRed;
  };
  for (Case c : {Case{WrapMode::Clamp, -5, 0, 10}, Case{WrapMode::Clamp, 7, 9, 40},
                 Case{WrapMode::Repeat, -1, 0, 20}, Case{WrapMode::Repeat, 2, 3, 30},
                 Case{WrapMode::Repeat, -4, -3, 30}}) {
    t.SetWrapMode(c.wrap);
    EXPECT_EQ(t.GetPixel(c.x, c.y).r, c.expectedRed) << c.x << "," << c.y;
  }
  EXPECT_EQ(PixelTexture().GetPixel(0, 0), Color8(0, 0, 0, 0));
}

TEST(PixelTexture, InvalidSizesAreRefusedAndChangeNothing) {
  PixelTexture t(4, 4);
  t.Fill(Color8(5, 6, 7, 8));
  for (auto [w, h] : {std::pair{-1, 4}, {4, -1}, {PixelTexture::kMaxSide + 1, 1}})
    EXPECT_FALSE(t.Reinitialize(w, h));
  EXPECT_EQ(t.width(), 4);
  EXPECT_EQ(t.GetPixel(3, 3), Color8(5, 6, 7, 8));

  EXPECT_TRUE(PixelTexture(-3, 2).empty());
  EXPECT_TRUE(t.Reinitialize(0, 7));
  EXPECT_TRUE(t.empty());
  EXPECT_EQ(t.height(), 0);
  EXPECT_TRUE(t.Reinitialize(5, 1));
  EXPECT_EQ(t.GetPixel(4, 0), Color8(0, 0, 0, 0));  // new contents are cleared
}

TEST(PixelTexture, WholeImageAccessNeedsTheExactCount) {
  PixelTexture t(2, 1);
  EXPECT_FALSE(t.SetPixels(std::vector<Color8>(3)));
  EXPECT_FALSE(t.SetPixels(std::vector<ColorF>(1)));
  EXPECT_TRUE(t.SetPixels(std::vector<ColorF>{{1, 0, 0, 1}, {0, 0.5f, 2.f, -1}}));
  EXPECT_EQ(t.GetPixel(0, 0), Color8(255, 0, 0, 255));
  EXPECT_EQ(t.GetPixel(1, 0), Color8(0, 128, 255, 0));  // rounded and clamped
  std::vector<ColorF> f = t.GetPixelsF();
  ASSERT_EQ(f.size(), 2u);
  EXPECT_FLOAT_EQ(f[1].g, 128 / 255.f);
}

TEST(PixelTexture, ApplyBumpsTheVersionAndCopiesAreIndependent) {
  PixelTexture t(2, 2, "Snapshot");
  t.SetFilterMode(FilterMode::Point);
  t.SetWrapMode(WrapMode::Repeat);
  uint64_t v = t.version();
  t.SetPixel(0, 0, Color8(1, 1, 1));
  EXPECT_EQ(t.version(), v);  // pixel writes alone do not ask for an upload
  t.Apply();
  EXPECT_NE(t.version(), v);
  EXPECT_NE(PixelTexture(2, 2).version(), t.version()) << "versions are unique across textures";

  PixelTexture copy = t;
  copy.SetPixel(0, 0, Color8(2, 2, 2));
  EXPECT_EQ(t.GetPixel(0, 0), Color8(1, 1, 1));
  EXPECT_EQ(copy.name(), "Snapshot");
  EXPECT_EQ(copy.filterMode(), FilterMode::Point);
  EXPECT_EQ(copy.wrapMode(), WrapMode::Repeat);

  PixelTexture moved = std::move(copy);
  EXPECT_EQ(moved.GetPixel(0, 0), Color8(2, 2, 2));
  EXPECT_EQ(moved.width(), 2);
}

// A drawn-only texture: its pixels can be dropped, and every read brings the same ones back
// from the source; a write makes it an ordinary texture that keeps its pixels.
struct DrawnOnly {
  std::vector<Color8> original{{1, 0, 0, 255}, {2, 0, 0, 255}, {3, 0, 0, 255}, {4, 0, 0, 255}};
  int calls = 0;
  PixelTexture Make() {
    PixelTexture t(2, 2, "art");
    t.SetPixels(original);
    t.SetPixelSource([this]() -> std::optional<std::vector<Color8>> {
      ++calls;
      return original;
    });
    return t;
  }
};

TEST(PixelTexture, DroppedPixelsComeBackFromTheSourceOnEveryKindOfRead) {
  DrawnOnly d;
  PixelTexture t = d.Make();
  const uint64_t version = t.version();
  t.DropPixels();
  EXPECT_FALSE(t.hasPixels());
  EXPECT_EQ(t.width(), 2);
  EXPECT_FALSE(t.empty());
  EXPECT_EQ(t.GetPixel(1, 1), Color8(4, 0, 0, 255));
  EXPECT_EQ(d.calls, 1);
  t.DropPixels();
  const PixelTexture& view = t;
  ASSERT_EQ(view.pixels().size(), 4u);
  EXPECT_EQ(view.pixels()[2], Color8(3, 0, 0, 255));
  t.DropPixels();
  EXPECT_EQ(view.bytes()[4], 2);
  t.DropPixels();
  EXPECT_FLOAT_EQ(t.GetPixelsF()[0].r, 1 / 255.f);
  EXPECT_EQ(d.calls, 4);
  EXPECT_EQ(t.version(), version) << "the same pixels: no new upload is asked for";
  EXPECT_TRUE(t.drawnOnly());

  PixelTexture copy = t;  // a copy of dropped pixels brings them back by the same source
  copy.DropPixels();
  EXPECT_EQ(copy.GetPixel(0, 0), Color8(1, 0, 0, 255));
}

TEST(PixelTexture, AWriteMakesADrawnOnlyTextureOrdinary) {
  DrawnOnly d;
  struct Case {
    const char* name;
    void (*write)(PixelTexture&);
    Color8 at00;
  };
  const Case cases[] = {
      {"SetPixel", [](PixelTexture& t) { t.SetPixel(1, 1, Color8(9, 9, 9)); }, {1, 0, 0, 255}},
      {"Fill", [](PixelTexture& t) { t.Fill(Color8(7, 7, 7)); }, {7, 7, 7, 255}},
      {"mutable pixels", [](PixelTexture& t) { t.pixels()[3] = Color8(9, 9, 9); }, {1, 0, 0, 255}},
      {"SetPixels",
       [](PixelTexture& t) { t.SetPixels(std::vector<Color8>(4, Color8(5, 5, 5))); },
       {5, 5, 5, 255}},
  };
  for (const Case& c : cases) {
    PixelTexture t = d.Make();
    t.DropPixels();
    c.write(t);
    EXPECT_FALSE(t.drawnOnly()) << c.name;
    t.DropPixels();  // an ordinary texture keeps its pixels: the write is not lost
    EXPECT_TRUE(t.hasPixels()) << c.name;
    EXPECT_EQ(t.GetPixel(0, 0), c.at00) << c.name;
  }
  PixelTexture t = d.Make();
  t.DropPixels();
  EXPECT_TRUE(t.Reinitialize(3, 1));
  EXPECT_FALSE(t.drawnOnly());
  EXPECT_EQ(t.GetPixel(2, 0), Color8(0, 0, 0, 0));
}

TEST(PixelTexture, ASourceThatFailsGivesTransparentPixelsAndSaysSo) {
  SetLogEcho(false);
  const std::optional<std::vector<Color8>> answers[] = {std::nullopt, std::vector<Color8>(3)};
  for (const auto& answer : answers) {
    LogCapture log;
    PixelTexture t(2, 2, "lost");
    t.Fill(Color8(1, 2, 3, 4));
    t.SetPixelSource([&answer] { return answer; });
    t.DropPixels();
    EXPECT_EQ(t.GetPixel(1, 0), Color8(0, 0, 0, 0));
    EXPECT_TRUE(log.Contains("PixelTexture lost: its pixels could not be brought back"));
    EXPECT_FALSE(t.drawnOnly()) << "not asked again on every read";
  }
  SetLogEcho(true);
}

// Art known by its file's header: its size from the start, its pixels made when first read
// (its first upload) and only then, once however the reads come; several at once side by side.
TEST(PixelTexture, PixelsMadeLaterAreMadeOnceOnTheFirstRead) {
  const std::vector<Color8> pixels = {{1, 0, 0, 255}, {2, 0, 0, 255}, {3, 0, 0, 255},
                                      {4, 0, 0, 255}, {5, 0, 0, 255}, {6, 0, 0, 255}};
  std::atomic<int> calls[6] = {};
  std::vector<PixelTexture> textures(6);
  for (int i = 0; i < 6; ++i)
    ASSERT_TRUE(textures[i].SetPixelsLater(3, 2, [&, i]() -> std::optional<std::vector<Color8>> {
      ++calls[i];
      return pixels;
    }));
  PixelTexture& first = textures[0];
  EXPECT_EQ(first.width(), 3);
  EXPECT_EQ(first.height(), 2);
  EXPECT_FALSE(first.hasPixels());
  EXPECT_TRUE(first.drawnOnly());
  EXPECT_EQ(calls[0], 0) << "nothing is made before it is needed";
  EXPECT_EQ(first.GetPixel(2, 1), Color8(6, 0, 0, 255));
  EXPECT_EQ(std::as_const(first).bytes()[0], 1);
  EXPECT_EQ(calls[0], 1);

  // Side by side: each texture's pixels made once, a texture named twice or already made
  // included; a null entry is passed over.
  std::vector<const PixelTexture*> all;
  for (const PixelTexture& t : textures) all.push_back(&t);
  all.push_back(&textures[3]);
  all.push_back(nullptr);
  PixelTexture::RestoreAll(all);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(calls[i], 1) << i;
    EXPECT_TRUE(textures[i].hasPixels()) << i;
  }
  EXPECT_EQ(textures[5].GetPixel(0, 0), Color8(1, 0, 0, 255));

  PixelTexture refused;
  EXPECT_FALSE(refused.SetPixelsLater(-1, 2, [] { return std::optional<std::vector<Color8>>(); }));
  EXPECT_FALSE(refused.SetPixelsLater(PixelTexture::kMaxSide + 1, 1,
                                      [] { return std::optional<std::vector<Color8>>(); }));
  EXPECT_TRUE(refused.empty());
  EXPECT_FALSE(refused.drawnOnly());

  // Handing the pixels over makes them once more if they were dropped, and leaves it empty.
  textures[1].DropPixels();
  const std::vector<Color8> taken = std::move(textures[1]).TakePixels();
  EXPECT_EQ(taken, pixels);
  EXPECT_EQ(calls[1], 2);
  EXPECT_TRUE(textures[1].empty());
}
