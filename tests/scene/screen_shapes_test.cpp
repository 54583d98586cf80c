// The whole game on the screen shapes of today's phones and tablets, portrait and landscape:
// every control a child can press lies on the screen on each screen and panel, is large
// enough for a finger (9 mm on real screens held either way, 10 mm on a 6-inch phone), each
// text is large enough to read, a turned screen is laid out anew, and the back key does what
// each screen's visible back or close control does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/game_manager.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/store/settings_store.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "scene/builder.h"
#include "scene/game_setup.h"
#include "tests/harness/harness.h"

using engine::SceneObject;

namespace {

// The game, started as the program starts it, at one window size and density. A coarse fixed
// frame time keeps the screens' changes short in frames.
class Game {
public:
  // `gate`: the edition with the grown-ups' gate before the parents' settings; `eraser`: the
  // edition with an eraser among the painting tools; `stickers`: with stickers.
  explicit Game(int width, int height, float dpi = 160, bool gate = false, bool eraser = false,
                bool stickers = false) {
    GameStart start{COLORBOOK_BINARY_DIR "/assets", {}, std::nullopt};
    ConfigResult config = LoadStartConfig(start);
    if (!config.config) throw std::runtime_error(config.error);
    config.config->edition.ParentGate = gate;
    config.config->edition.Eraser = eraser;
    config.config->edition.Stickers = stickers;
    harness::HarnessOptions options;
    options.windowWidth = width;
    options.windowHeight = height;
    options.dpi = dpi;
    options.fixedDt = 1.f / 20;
    h = std::make_unique<harness::Harness>(
        [&](engine::Scene& s) {
          // A start after the ad consent was answered, so no panel covers the home screen.
          engine::SettingsStore::Current().SetInt("PersonalizeAds", 1);
          assets = StartGame(s, start, std::move(*config.config));
        },
        options);
    Run("wait 1.5");
  }

  void Run(const std::string& lines) {
    const engine::ScriptResult r = h->Run(lines);
    ASSERT_TRUE(r.ok) << r.message;
  }
  // Goes to a place, closing the interstitial a change of screen may show on the way (unless
  // the place is the interstitial).
  void Reach(const std::string& lines, bool keepCard = false) {
    Run(lines);
    if (!keepCard && h->Find("Card")) Run("tap-object Close\nframes 2");
  }
  GameManager& gm() { return *GameManager::instance; }

  std::unique_ptr<SceneAssets> assets;
  std::unique_ptr<harness::Harness> h;
};

// Whether a finger can reach the control: a tap at its centre (brought onto the screen, for a
// control that sticks out) lands on it. Controls slid away or behind another screen do not.
bool Reachable(engine::Selectable& control, const engine::Rect& r) {
  engine::PointerEventData tap;
  tap.position = {std::clamp(r.center().x, 1.f, engine::Screen::width - 1.f),
                  std::clamp(r.center().y, 1.f, engine::Screen::height - 1.f)};
  std::vector<engine::RaycastResult> hits;
  engine::EventSystem::current()->RaycastAll(tap, hits);
  return !hits.empty() && engine::FindHandlerInParents<engine::PointerClickHandler>(
                              hits.front().object) == &control.object();
}

// Every control a child can press now, with its rectangle on screen and whether it scrolls.
struct Control {
  engine::Selectable* control;
  engine::Rect rect;
  bool scrolls;
};
std::vector<Control> PressableControls(engine::Scene& scene) {
  std::vector<Control> out;
  for (SceneObject* o : scene.AllObjects()) {
    if (!o->activeInHierarchy()) continue;
    const auto* rt = o->GetComponent<engine::RectTransform>();
    if (!rt) continue;
    for (engine::Selectable* s : o->GetComponents<engine::Selectable>())
      if (s->isActiveAndEnabled() && s->IsInteractable() && Reachable(*s, rt->worldRect()))
        out.push_back(
            {s, rt->worldRect(), o->GetComponentInParent<engine::ScrollRect>() != nullptr});
  }
  return out;
}

// The game's screens and panels, each reached from a fresh home screen by script lines.
struct Place {
  const char* name;
  const char* reach;
  bool gate = false;      // in the edition with the grown-ups' gate
  bool card = false;      // the interstitial ad stays up
  bool eraser = false;    // in the edition with an eraser
  bool stickers = false;  // in the edition with stickers
};
const Place kPlaces[] = {
    {"home", "expect-active DrawButton"},
    {"gallery", "tap-object DrawButton\nwait 2.5\nexpect-active ScrollRectImage"},
    {"options", "tap-object SettingsButton\nwait 0.6\nexpect-active OptionsPanel"},
    {"rate us", "tap-object RateUsButton\nwait 0.6\nexpect-active RateUsPanel"},
    {"more games", "tap-object MoreGameButton\nwait 0.6\nexpect-active MoreGamePanel"},
    {"watch a video",
     "tap-object DrawButton\nwait 2.5\ntap-object Image 5\nwait 0.6\nexpect-active AdWatchPanel"},
    {"painting",
     "tap-object DrawButton\nwait 2.5\ntap-object Image 0\nwait 2.5\nexpect-active BackButton"},
    {"fireworks", "tap-object FireWorksButton\nwait 3\nexpect-active BackFromFireWorksButton"},
    {"ad consent",
     "tap-object SettingsButton\nwait 0.6\ntap-object AdSettingsButton\nwait 0.6\n"
     "expect-active AdSettingsPanel"},
    {"grown-ups' gate",
     "tap-object SettingsButton\nwait 0.6\ntap-object AdSettingsButton\nwait 0.6\n"
     "expect-active ParentGatePanel",
     true},
    {"interstitial",
     "tap-object DrawButton\nwait 2.5\ntap-object Image 0\nframes 2\nexpect-active Card", false,
     true},
    {"painting with the eraser",
     "tap-object DrawButton\nwait 2.5\ntap-object Image 0\nwait 2.5\nexpect-active EraserButton",
     false, false, true},
    // Nine tools with the eraser: turned, the block takes a third column.
    {"painting with the sticker tray",
     "tap-object DrawButton\nwait 2.5\ntap-object Image 0\nwait 2.5\ntap-object-if-active Close\n"
     "frames 2\ntap-object StickerButton\nwait 0.5\nexpect-active StickerTray",
     false, false, true, true},
};

// A game at one place, as a child or a parent reaches it.
std::unique_ptr<Game> GameAt(const Place& place, int width, int height, float dpi = 160) {
  auto game = std::make_unique<Game>(width, height, dpi, place.gate, place.eraser, place.stickers);
  game->Reach(place.reach, place.card);
  return game;
}

struct Size {
  int w, h;
};
class ScreenShape : public ::testing::TestWithParam<Size> {};

// The active rectangles under o (its badges, for a tile).
void Descendants(SceneObject& o, std::vector<const engine::RectTransform*>& out) {
  for (SceneObject* child : o.children()) {
    if (!child->activeInHierarchy()) continue;
    if (auto* rt = child->GetComponent<engine::RectTransform>()) out.push_back(rt);
    Descendants(*child, out);
  }
}

TEST_P(ScreenShape, EveryControlLiesOnTheScreen) {
  const Size size = GetParam();
  const float W = static_cast<float>(size.w), H = static_cast<float>(size.h);
  for (const Place& place : kPlaces) {
    SCOPED_TRACE(place.name);
    auto game = GameAt(place, size.w, size.h);
    const std::vector<Control> controls = PressableControls(game->h->scene());
    EXPECT_FALSE(controls.empty());
    for (const Control& c : controls) {
      const engine::Rect& r = c.rect;
      const std::string what = c.control->object().path();
      EXPECT_GE(r.x, -0.5f) << what;
      EXPECT_LE(r.x + r.width, W + 0.5f) << what;
      if (!c.scrolls) {
        EXPECT_GE(r.y, -0.5f) << what;
        EXPECT_LE(r.y + r.height, H + 0.5f) << what;
        continue;
      }
      // A scrolling tile may stand below the fold, but never off the sides, and its badges
      // stay on the screen with it.
      std::vector<const engine::RectTransform*> parts;
      Descendants(c.control->object(), parts);
      for (const engine::RectTransform* part : parts) {
        const engine::Rect p = part->worldRect();
        EXPECT_GE(p.x, -0.5f) << part->object().path();
        EXPECT_LE(p.x + p.width, W + 0.5f) << part->object().path();
      }
    }
  }
}

// Phones of 19.5:9 and 16:9, a 4:3 tablet, and each of them turned.
INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShape,
                         ::testing::Values(Size{1080, 2340}, Size{1080, 1920}, Size{1536, 2048},
                                           Size{2340, 1080}, Size{1920, 1080}, Size{2048, 1536}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

TEST(ScreenShapes, EveryControlIsTenMillimetresOnASixInchPhone) {
  // 1080 x 2340 over a 6-inch diagonal.
  const float dpi = std::hypot(1080.f, 2340.f) / 6;
  for (const Place& place : kPlaces) {
    SCOPED_TRACE(place.name);
    auto game = GameAt(place, 1080, 2340, dpi);
    for (const Control& c : PressableControls(game->h->scene())) {
      const engine::Rect& r = c.rect;
      const float mm = std::min(r.width, r.height) / dpi * 25.4f;
      EXPECT_GE(mm, 10.f) << c.control->object().path() << " is " << mm << " mm";
    }
  }
}

// Real screens with their real densities, held upright and turned: on every screen and panel
// each control is at least 9 mm on its smaller side and each text at least 2.5 mm high.
struct Device {
  const char* name;
  int w, h;
  float inches;  // the diagonal
  float dpi() const { return std::hypot(float(w), float(h)) / inches; }
};
void PrintTo(const Device& d, std::ostream* os) {
  *os << d.name;
}
class RealScreen : public ::testing::TestWithParam<Device> {};

// The texts on show: active, with words, drawn, and at least partly on the screen.
std::vector<const engine::Text*> ShownTexts(engine::Scene& scene) {
  std::vector<const engine::Text*> out;
  for (SceneObject* o : scene.AllObjects()) {
    const auto* text = o->GetComponent<engine::Text>();
    const auto* rt = o->GetComponent<engine::RectTransform>();
    if (!o->activeInHierarchy() || !text || !rt || text->text.empty() || text->color.a <= 0)
      continue;
    const engine::Rect r = rt->worldRect();
    if (r.x < engine::Screen::width && r.y < engine::Screen::height && r.x + r.width > 0 &&
        r.y + r.height > 0)
      out.push_back(text);
  }
  return out;
}

TEST_P(RealScreen, EveryControlIsNineMillimetresAndEveryTextTwoAndAHalf) {
  const Device d = GetParam();
  const float mmPerPixel = 25.4f / d.dpi();
  for (const Place& place : kPlaces) {
    SCOPED_TRACE(place.name);
    auto game = GameAt(place, d.w, d.h, d.dpi());
    const std::vector<Control> controls = PressableControls(game->h->scene());
    EXPECT_FALSE(controls.empty());
    for (const Control& c : controls) {
      const float mm = std::min(c.rect.width, c.rect.height) * mmPerPixel;
      EXPECT_GE(mm, 9.f) << c.control->object().path() << " is " << mm << " mm";
    }
    for (const engine::Text* text : ShownTexts(game->h->scene())) {
      const engine::Mat4 m = text->object().localToWorld();
      const float mm = text->fontSize * m.TransformVector({0, 1, 0}).Length() * mmPerPixel;
      EXPECT_GE(mm, 2.5f) << text->object().path() << " is " << mm << " mm high";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Devices, RealScreen,
    ::testing::Values(Device{"Phone5inQhd", 540, 960, 5}, Device{"Phone5inQhdTurned", 960, 540, 5},
                      Device{"Phone5inHd", 720, 1280, 5}, Device{"Phone5inHdTurned", 1280, 720, 5},
                      Device{"Phone61in", 1080, 2340, 6.1f},
                      Device{"Phone61inTurned", 2340, 1080, 6.1f},
                      Device{"Tablet97in", 1536, 2048, 9.7f},
                      Device{"Tablet97inTurned", 2048, 1536, 9.7f}),
    [](const ::testing::TestParamInfo<Device>& info) { return std::string(info.param.name); });

// The screen rectangle of an active object.
engine::Rect RectOf(Game& game, const char* name) {
  SceneObject* o = game.h->Find(name);
  EXPECT_NE(o, nullptr) << name;
  const auto* rt = o ? o->GetComponent<engine::RectTransform>() : nullptr;
  return rt ? rt->worldRect() : engine::Rect{};
}

void Resize(Game& game, int width, int height) {
  std::string error;
  ASSERT_TRUE(game.h->platform().ResizeWindow(width, height, error)) << error;
  game.Run("frames 3");
}

const char* const kTools[] = {"BrushButton",  "MarkerButton",  "PenButton",
                              "BucketButton", "GlitterButton", "AnimatedGlitterButton",
                              "PatternButton"};

// Turned, the painting screen is laid out anew, not scaled: the drawing area takes most of
// the height, the seven tools stand in a column beside it, the palette under it; turned
// back, every control is where it was.
TEST(ScreenShapes, TurningThePhoneLaysThePaintingScreenOutForItsShape) {
  Game game(1080, 2340, 420);
  game.Reach(kPlaces[6].reach);
  std::vector<engine::Rect> upright;
  for (const Control& c : PressableControls(game.h->scene())) upright.push_back(c.rect);

  Resize(game, 2340, 1080);
  const engine::Rect area = RectOf(game, "CustomSize");
  EXPECT_GE(area.height, 0.6f * 1080) << "the drawing area is a strip";
  for (const char* tool : kTools) {
    const engine::Rect r = RectOf(game, tool);
    EXPECT_GE(r.x, area.x + area.width) << tool << " is not beside the drawing area";
    EXPECT_GE(std::min(r.width, r.height), Builder::kTouchTarget - 0.5f) << tool;
  }
  const engine::Rect palette = RectOf(game, "Palette");
  EXPECT_LE(palette.y + palette.height, area.y + 0.5f) << "the palette is not under the area";
  EXPECT_GE(palette.x, 0);
  EXPECT_LE(palette.x + palette.width, area.x + area.width + 0.5f);

  Resize(game, 1080, 2340);
  std::vector<engine::Rect> again;
  for (const Control& c : PressableControls(game.h->scene())) again.push_back(c.rect);
  ASSERT_EQ(again.size(), upright.size());
  for (size_t i = 0; i < again.size(); ++i) {
    EXPECT_NEAR(again[i].x, upright[i].x, 0.5f) << i;
    EXPECT_NEAR(again[i].y, upright[i].y, 0.5f) << i;
    EXPECT_NEAR(again[i].width, upright[i].width, 0.5f) << i;
    EXPECT_NEAR(again[i].height, upright[i].height, 0.5f) << i;
  }
}

// The gallery shows as many columns of tiles as fit: three on a phone, more on a tablet and
// on a turned phone, re-counted when the window changes.
TEST(ScreenShapes, TheGalleryFitsItsColumnsToTheWidth) {
  auto columns = [](Game& game) {
    std::vector<float> xs;
    for (int i = 0; i < 17; ++i) {
      const float x = RectOf(game, ("Image " + std::to_string(i)).c_str()).x;
      if (std::none_of(xs.begin(), xs.end(), [x](float o) { return std::fabs(o - x) < 1; }))
        xs.push_back(x);
    }
    return xs.size();
  };
  Game game(1080, 2340, 420);
  game.Reach(kPlaces[1].reach);
  EXPECT_EQ(columns(game), 3u);
  Resize(game, 2340, 1080);
  EXPECT_EQ(columns(game), 6u);
  // The content is as tall as its rows: the last row can be scrolled to, no further.
  const engine::Rect last = RectOf(game, "Image 16");
  const engine::Rect content = RectOf(game, "Content");
  EXPECT_NEAR(last.y - content.y, 24, 1) << "the bottom padding under the last row";
  Resize(game, 1536, 2048);
  EXPECT_EQ(columns(game), 4u);
}

// The back key, screen by screen: what it leads to, and that the home screen stays.
TEST(BackKey, DoesWhatEachScreensBackOrCloseControlDoes) {
  struct Case {
    const char* where;
    const char* reach;
    const char* after;  // script lines that check the result of one back key
  };
  const Case cases[] = {
      {"home", "", "wait 1\nexpect-active DrawButton\nexpect-inactive ScrollRectImage"},
      {"gallery", kPlaces[1].reach,
       "wait 3\nexpect-inactive ScrollRectImage\nexpect-active DrawButton"},
      {"options", kPlaces[2].reach, "wait 0.6\nexpect-inactive OptionsPanel"},
      {"rate us", kPlaces[3].reach, "wait 0.6\nexpect-inactive RateUsPanel"},
      {"more games", kPlaces[4].reach, "wait 0.6\nexpect-inactive MoreGamePanel"},
      {"watch a video", kPlaces[5].reach,
       "wait 0.6\nexpect-inactive AdWatchPanel\nexpect-active ScrollRectImage"},
      {"painting", kPlaces[6].reach,
       "wait 2.5\nexpect-inactive painterPanel\nexpect-active ScrollRectImage"},
      {"fireworks", kPlaces[7].reach,
       "wait 3.5\nexpect-inactive FireWorksPanel\nexpect-active DrawButton"},
      // The consent must be answered: it has no close control, and the key leaves it up.
      {"ad consent", kPlaces[8].reach, "wait 0.6\nexpect-active AdSettingsPanel"},
      // While a change of screen blocks input, the key does nothing either.
      {"opening the gallery", "tap-object DrawButton\nwait 0.5",
       "wait 2.5\nexpect-active ScrollRectImage"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Game game(540, 960);
    game.Reach(c.reach);
    game.Run("back");
    game.Run(c.after);
    EXPECT_FALSE(game.h->platform().quitRequested());
  }
}

TEST(ScreenShapes, FirstStartPlaysTheMusic) {
  Game game(540, 960);
  EXPECT_NE(game.h->Find("BackgroundMusic"), nullptr);
}

}  // namespace
