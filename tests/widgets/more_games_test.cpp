// The more-games panel in the whole game, played through the harness as a finger plays it:
// the row opens on the first game, flicks move one page, slow drags settle on the nearest,
// the buttons step and stop at the ends, every page change plays Slash, the Play button opens
// the game's address (and an address of another scheme opens nothing); one game and none; the
// arrows beside the row at every screen shape.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/sound_player.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/services/open_url.h"
#include "platform/ui/rect_transform.h"
#include "scene/builder.h"
#include "scene/game_setup.h"
#include "tests/harness/harness.h"
#include "widgets/scroll_snap_rect.h"

namespace {

// A rectangle on screen, in pixels with the origin at the bottom left.
struct ScreenRect {
  float left, bottom, right, top;
  bool Overlaps(const ScreenRect& o) const {
    return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
  }
};

class MoreGames : public ::testing::Test {
protected:
  // The game with `games` promoted games (the built-in two, repeated), the panel open, in a
  // window of the given size.
  void Open(int games, const std::string& url = {}, int width = 540, int height = 960) {
    GameStart start{COLORBOOK_BINARY_DIR "/assets", {}, std::nullopt};
    ConfigResult config = LoadStartConfig(start);
    ASSERT_TRUE(config.config) << config.error;
    const std::vector<MoreGameEntry> builtIn = config.config->moreGames;
    config.config->moreGames.clear();
    for (int i = 0; i < games; ++i) {
      MoreGameEntry e = builtIn[i % builtIn.size()];
      e.GameName.append(" ").append(std::to_string(i));
      e.GameURL = url.empty() ? e.GameURL + "/" + std::to_string(i) : url;
      config.config->moreGames.push_back(e);
    }
    harness::HarnessOptions options;
    options.windowWidth = width;
    options.windowHeight = height;
    h.reset();
    h = std::make_unique<harness::Harness>(
        [&](engine::Scene& s) { assets = StartGame(s, start, std::move(*config.config)); },
        options);
    h->scene().AddHook(engine::FramePhase::Render, [this] { CountSlash(); });
    engine::ClearOpenedUrls();
    lastSlash = {};
    slashes = 0;
    // A first start asks about ads first.
    ASSERT_TRUE(h->Run("wait 1.5\ntap-object ConsentNoButton\nwait 0.5\n"
                       "tap-object MoreGameButton\nwait 1")
                    .ok);
    snap = h->Find("MoreGameScroll")->GetComponent<ScrollSnapRect>();
    content = h->Find("MoreGameContent")->GetComponent<engine::RectTransform>();
    row = OnScreen("MoreGameScroll");
    // Window pixels per canvas unit: the row is 600 units wide.
    perUnit = (row.right - row.left) / 600;
  }

  ScreenRect OnScreen(const std::string& name) const {
    const auto c = h->Find(name)->GetComponent<engine::RectTransform>()->GetWorldCorners();
    return {c[0].x, c[0].y, c[2].x, c[2].y};
  }

  // A new effect object playing the slash clip is one more Slash.
  void CountSlash() {
    engine::SceneObject* sound = h->scene().Find("Sound");
    auto* player = sound ? sound->GetComponent<engine::SoundPlayer>() : nullptr;
    if (!player || !player->clip || player->clip->name() != "slash") return;
    if (lastSlash.get() == sound) return;
    lastSlash = sound;
    ++slashes;
  }

  // A finger on the row: down at `from` (canvas units right of the row's centre; by default
  // 240 units on the side it leaves from), 24 units on to start the drag, then `units` more
  // (left when positive) in even steps over `seconds` (measured from the drag's first move),
  // then up.
  void Swipe(float units, float seconds, std::optional<float> from = std::nullopt) {
    const float sign = units > 0 ? -1.f : 1.f;
    const float startUnits = from ? *from : -sign * 240;
    // Window pixels from the top left.
    const float y = h->ToWindow({0, (row.bottom + row.top) / 2}).y;
    auto x = [&](float unitsFromCentre) {
      return h->ToWindow({(row.left + row.right) / 2 + unitsFromCentre * perUnit, 0}).x;
    };
    h->Press(x(startUnits), y);
    const float begun = startUnits + sign * 24;
    h->Move(x(begun), y);
    const int moves = std::max(1, static_cast<int>(seconds * 60 + 0.5f) - 1);
    for (int i = 1; i <= moves; ++i) h->Move(x(begun - units * i / moves), y);
    h->Release(x(begun - units), y);
    h->Step(45);  // the 0.6 s slide
  }
  void Tap(const std::string& name) { ASSERT_TRUE(h->Run("tap-object " + name + "\nwait 0.7").ok); }
  float X() const { return content->anchoredPosition().x; }

  std::unique_ptr<SceneAssets> assets;
  std::unique_ptr<harness::Harness> h;
  ScrollSnapRect* snap = nullptr;
  engine::RectTransform* content = nullptr;
  engine::ObjectHandle lastSlash;
  int slashes = 0;
  ScreenRect row{};
  float perUnit = 0;
};

TEST_F(MoreGames, OpensOnTheFirstGameWithOnePagePerGame) {
  Open(5);
  ASSERT_EQ(snap->pageCount(), 5);
  // Pages 600 apart, centred on the content; the row slid from the middle page to page 0.
  const std::vector<engine::Vec2> positions = snap->pagePositions();
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(positions[i].x, 1200 - 600 * i);
  EXPECT_EQ(snap->currentPage(), 0);
  EXPECT_FLOAT_EQ(X(), 1200);
  EXPECT_EQ(slashes, 1);
  EXPECT_EQ(snap->litPage(), 0);
  EXPECT_EQ(h->Field("Game 0", "GameInfo", "URLGame"), "https://example.com/games/puzzle/0");
  EXPECT_EQ(h->Field("Game 3", "GameInfo", "URLGame"), "https://example.com/games/racing/3");

  // Closing and opening again adds nothing and keeps the page.
  ASSERT_TRUE(h->Run("tap-object CloseMoreGameButton\nwait 1\nexpect-inactive MoreGamePanel\n"
                     "tap-object MoreGameButton\nwait 1\nexpect-active Game 4")
                  .ok);
  EXPECT_EQ(content->object().childCount(), 5u);
  EXPECT_EQ(slashes, 1);
}

TEST_F(MoreGames, FlicksMoveOnePageAndSlowDragsSettleOnTheNearest) {
  struct Case {
    const char* what;
    // How far the content moves after the drag's first move (which moves it 24), left when
    // positive.
    float units;
    float seconds;
    int page;  // from page 2
  };
  const Case cases[] = {
      {"quick flick left", 150, 0.2f, 3},
      {"quick flick right", -150, 0.2f, 1},
      {"too slow for a flick", 150, 0.4f, 2},
      {"too short for a flick", 50, 0.1f, 2},
      {"a page or more is no flick: nearest", 700, 0.2f, 3},
      {"far past a page: nearest, two on", 1000, 0.2f, 4},
      {"slow, more than half a page", 320, 1, 3},
      {"slow, less than half a page", 250, 1, 2},
  };
  Open(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    while (snap->currentPage() < 2) Tap("MoreNextButton");
    while (snap->currentPage() > 2) Tap("MorePrevButton");
    const int before = slashes;
    Swipe(c.units, c.seconds);
    EXPECT_EQ(snap->currentPage(), c.page);
    EXPECT_NEAR(X(), 1200 - 600 * c.page, 0.01);
    EXPECT_EQ(snap->litPage(), c.page);
    EXPECT_EQ(slashes, before + 1);  // a settle on the same page still slides and sounds
  }
}

// The arrows stand beside the row, not over it, at every screen shape: a flick that starts
// just inside the row's edge, next to an arrow, pages the row instead of pressing the arrow.
TEST_F(MoreGames, TheArrowsStandBesideTheRowAndAFlickAtItsEdgesPages) {
  struct Shape {
    int width, height;
  };
  for (Shape shape : {Shape{540, 960}, Shape{1080, 2340}, Shape{1536, 2048}, Shape{2340, 1080}}) {
    SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
    Open(5, {}, shape.width, shape.height);
    for (const char* arrow : {"MorePrevButton", "MoreNextButton"}) {
      const ScreenRect r = OnScreen(arrow);
      EXPECT_FALSE(r.Overlaps(row)) << arrow;
      EXPECT_GE(r.left, 0) << arrow;
      EXPECT_LE(r.right, shape.width) << arrow;
      // Canvas units: at least a fingertip's target.
      const engine::Vec2 size =
          h->Find(arrow)->GetComponent<engine::RectTransform>()->rect().size();
      EXPECT_GE(size.x, Builder::kTouchTarget) << arrow;
      EXPECT_GE(size.y, Builder::kTouchTarget) << arrow;
    }
    // 10 units inside each edge: leftwards from beside the next arrow, rightwards from beside
    // the previous one.
    Swipe(150, 0.2f, 290);
    EXPECT_EQ(snap->currentPage(), 1);
    Swipe(150, 0.2f, 290);
    EXPECT_EQ(snap->currentPage(), 2);
    Swipe(-150, 0.2f, -290);
    EXPECT_EQ(snap->currentPage(), 1);
    EXPECT_NEAR(X(), 600, 0.01);
  }
}

TEST_F(MoreGames, ButtonsStepAndStopAtTheEnds) {
  Open(5);
  Tap("MorePrevButton");  // already on the first page
  EXPECT_EQ(snap->currentPage(), 0);
  for (int i = 0; i < 5; ++i) Tap("MoreNextButton");
  EXPECT_EQ(snap->currentPage(), 4);
  EXPECT_FLOAT_EQ(X(), -1200);
  EXPECT_EQ(snap->litPage(), 4);
  Tap("MorePrevButton");
  EXPECT_EQ(snap->currentPage(), 3);
  // The opening slide, then one Slash for each of the seven taps, the clamped ones too.
  EXPECT_EQ(slashes, 8);
}

TEST_F(MoreGames, PlayOpensTheGamesAddress) {
  Open(3);
  engine::LogCapture log;
  Tap("MoreNextButton");
  Tap("Download 1");
  EXPECT_EQ(engine::OpenedUrls(), std::vector<std::string>{"https://example.com/games/racing/1"});
  EXPECT_TRUE(log.Contains("OpenURL: https://example.com/games/racing/1"));
  // A drag that starts on the button pages instead of pressing it.
  Swipe(150, 0.2f);
  EXPECT_EQ(snap->currentPage(), 2);
  EXPECT_EQ(engine::OpenedUrls().size(), 1u);
}

TEST_F(MoreGames, AnAddressOfAnotherSchemeOpensNothing) {
  // Past the configuration's own check (which refuses it when the file loads).
  Open(1, "javascript:alert(1)");
  engine::SetLogEcho(false);
  engine::LogCapture log;
  Tap("Download 0");
  engine::SetLogEcho(true);
  EXPECT_TRUE(engine::OpenedUrls().empty());
  EXPECT_TRUE(log.Contains("OpenURL refused"));
}

TEST_F(MoreGames, OneGameAndNone) {
  Open(1);
  EXPECT_EQ(snap->pageCount(), 1);
  EXPECT_FLOAT_EQ(X(), 0);
  Tap("MoreNextButton");
  Tap("MorePrevButton");
  Swipe(150, 0.2f);
  EXPECT_EQ(snap->currentPage(), 0);
  EXPECT_FLOAT_EQ(X(), 0);
  EXPECT_EQ(slashes, 4);  // opening, both buttons and the flick: each slides in place

  Open(0);
  EXPECT_EQ(snap->pageCount(), 0);
  Tap("MoreNextButton");
  Swipe(150, 0.2f);
  ASSERT_TRUE(h->Run("tap-object CloseMoreGameButton\nwait 1\ntap-object MoreGameButton\n"
                     "wait 1\nexpect-active MoreGamePanel")
                  .ok);
  EXPECT_EQ(content->object().childCount(), 0u);
}

}  // namespace
