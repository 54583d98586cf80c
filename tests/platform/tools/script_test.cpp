// Input scripts: parsing, pointer commands by position and by object name, expectations,
// screenshots and the scene dump, all through the harness's real platform.
#include "platform/tools/script.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/gfx/camera.h"
#include "platform/store/png_codec.h"
#include "platform/tools/screen_rects.h"
#include "tests/harness/harness.h"

namespace engine {
namespace {

using harness::Harness;

// A rectangle on screen that counts the presses landing in it.
class Target : public Cloneable<Target> {
public:
  // Serves both the hit test in Update and the provider that tells scripts where the object is, so
  // a tap aimed by name and the count of presses agree.
  ScreenRect rect;
  int presses = 0;
  Vec2 lastPress{};

  void Reflect(FieldVisitor& v) override { v.Field("presses", presses); }
  std::string TypeName() const override { return "Target"; }

protected:
  void Update() override {
    // Counts only the frame in which the press begins, so a pointer held down over several frames
    // is one press.
    if (Input::pressedThisFrame() && rect.Contains(Input::position())) {
      ++presses;
      lastPress = Input::position();
    }
  }
};

// Target objects report their rectangle, as the UI toolkit does for its objects.
ScopedProvider<ScreenRects> TargetRects() {
  // An object without a Target has no rectangle, which is what makes tap-object fail for the plain
  // Label object further down.
  return ScopedProvider<ScreenRects>([](const SceneObject& o) -> std::optional<ScreenRect> {
    if (auto* t = o.GetComponent<Target>()) return t->rect;
    return std::nullopt;
  });
}

// The rectangle is set after the component is added. The reference points into the scene, so it
// may be used only while the harness that owns the scene lives.
Target& AddTarget(Scene& s, const char* name, ScreenRect rect, SceneObject* parent = nullptr) {
  Target& t = s.CreateObject(name, parent)->AddComponent<Target>();
  t.rect = rect;
  return t;
}

TEST(Script, TapObjectPressesTheCentreOfTheActiveObjectOfThatName) {
  const auto rects = TargetRects();
  Target *hidden = nullptr, *shown = nullptr;
  Harness h([&](Scene& s) {
    // The inactive object of the same name is created first, so a search that stopped at the first
    // match would pick the wrong one.
    hidden = &AddTarget(s, "Play", {0, 0, 100, 100});
    hidden->object().SetActive(false);
    shown = &AddTarget(s, "Play", {200, 300, 100, 60});
    AddTarget(s, "Elsewhere", {0, 800, 50, 50});
  });
  const ScriptResult r = h.Run("tap-object Play\nexpect-active Play");
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(shown->presses, 1);
  EXPECT_EQ(hidden->presses, 0);
  // The centre of the shown rectangle: 200 + 100 / 2 is 250 and 300 + 60 / 2 is 330. The hidden
  // one would have given 50, 50.
  EXPECT_NEAR(shown->lastPress.x, 250, 1);
  EXPECT_NEAR(shown->lastPress.y, 330, 1);
  EXPECT_EQ(h.Field("Elsewhere", "Target", "presses"), 0);
  // The tap is over: press, a frame, release, a frame.
  EXPECT_FALSE(Input::held());
  // Still true because the script ends with the frame of the release and no further frame has run.
  EXPECT_TRUE(Input::releasedThisFrame());
}

// Shows or hides an object after a number of frames, as a screen change does.
class Switcher : public Cloneable<Switcher> {
public:
  SceneObject* target = nullptr;
  int frames = 0;
  bool show = true;

  void Reflect(FieldVisitor&) override {}
  std::string TypeName() const override { return "Switcher"; }

protected:
  void Update() override {
    if (target && frames > 0 && --frames == 0) target->SetActive(show);
  }
};

// Slides a target's rectangle down by 10 pixels a frame for a number of frames, as a panel
// drops in from above the screen.
class Slider : public Cloneable<Slider> {
public:
  Target* target = nullptr;
  int frames = 0;

  void Reflect(FieldVisitor&) override {}
  std::string TypeName() const override { return "Slider"; }

protected:
  void Update() override {
    if (target && frames > 0 && frames--) target->rect.y -= 10;
  }
};

void SwitchAfter(Scene& s, SceneObject* target, int frames, bool show) {
  Switcher& sw = s.CreateObject("Switcher")->AddComponent<Switcher>();
  sw.target = target;
  sw.frames = frames;
  sw.show = show;
}

// The waits that replace fixed seconds: each ends in the frame its condition first holds, and
// fails with what still stood in the way when its time is up.
TEST(Script, WaitsEndOnceTheObjectIsReady) {
  const auto rects = TargetRects();
  // A press at a point lands on Cover (an overlay over everything) while it is active, and
  // else on the target under it; Label is a part of Play, so a press on it is a press on Play.
  SceneObject *cover = nullptr, *label = nullptr;
  const ScopedProvider<PressTargets> presses([&](Vec2 at) -> SceneObject* {
    if (cover && cover->activeInHierarchy()) return cover;
    return ScreenRect{100, 100, 50, 50}.Contains(at) ? label : nullptr;
  });
  struct Case {
    const char* script;
    int showAfter;        // frames until Later appears (0: never)
    int coverFor;         // frames until Cover goes (0: never)
    int slideFor;         // frames Drop slides down into the screen (from 1000 to 1000 - 10 n)
    int frames;           // frames the script ran
    const char* message;  // empty when it succeeds
  };
  const Case cases[] = {
      {"wait-active 1 Later", 5, 1, 0, 5, ""},
      {"wait-active 1 Later", 1, 1, 0, 1, ""},
      {"wait-active 0.5 Later", 0, 1, 0, 30,
       "script:1: no object named 'Later' is active after 0.5 s"},
      // A tap needs the target to stand still for a frame, so the wait runs at least one.
      {"wait-tappable 1 Play", 0, 1, 0, 1, ""},
      {"wait-tappable 1 Play", 0, 12, 0, 12, ""},
      {"wait-tappable 0.5 Play", 0, 0, 0, 30,
       "script:1: 'Play' cannot be tapped after 0.5 s: Cover is in front of it"},
      {"wait-tappable 0.5 Later", 0, 1, 0, 30,
       "script:1: 'Later' cannot be tapped after 0.5 s: no active object named 'Later'"},
      {"wait-tappable 1 Later", 3, 1, 0, 4, ""},
      // Drop's centre enters the 960-pixel screen in frame 7 and stops after frame 20.
      {"wait-tappable 1 Drop", 0, 1, 20, 21, ""},
      {"wait-tappable 0.05 Drop", 0, 1, 20, 3,
       "script:1: 'Drop' cannot be tapped after 0.05 s: its centre is off the screen"},
      {"wait-tappable 0.2 Drop", 0, 1, 20, 12,
       "script:1: 'Drop' cannot be tapped after 0.2 s: it is moving"},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.script) + " after " + std::to_string(c.showAfter));
    Harness h([&](Scene& s) {
      SceneObject* play = &AddTarget(s, "Play", {100, 100, 50, 50}).object();
      label = s.CreateObject("Label", play);
      SceneObject* later = &AddTarget(s, "Later", {0, 0, 10, 10}).object();
      later->SetActive(false);
      if (c.showAfter) SwitchAfter(s, later, c.showAfter, true);
      cover = s.CreateObject("Cover");
      if (c.coverFor) SwitchAfter(s, cover, c.coverFor, false);
      Slider& slider = s.CreateObject("Slider")->AddComponent<Slider>();
      slider.target = &AddTarget(s, "Drop", {300, c.slideFor ? 1000.f : 900.f, 50, 40});
      slider.frames = c.slideFor;
    });
    const int64_t before = Time::frameCount;
    const ScriptResult r = h.Run(c.script);
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(Time::frameCount - before, c.frames);
    cover = label = nullptr;
  }
}

// A question only some starts ask is answered when it is there and skipped when it is not.
TEST(Script, TapObjectIfActiveTapsOnlyAShownObject) {
  const auto rects = TargetRects();
  Target* consent = nullptr;
  Harness h([&](Scene& s) { consent = &AddTarget(s, "Consent", {10, 10, 40, 40}); });
  int64_t before = Time::frameCount;
  ASSERT_TRUE(h.Run("tap-object-if-active Consent").ok);
  EXPECT_EQ(consent->presses, 1);
  EXPECT_EQ(Time::frameCount - before, 2);
  consent->object().SetActive(false);
  for (const char* line : {"tap-object-if-active Consent", "tap-object-if-active Nobody"}) {
    before = Time::frameCount;
    const ScriptResult r = h.Run(line);
    EXPECT_TRUE(r.ok) << line << ": " << r.message;
    EXPECT_EQ(Time::frameCount - before, 0) << line;
  }
  EXPECT_EQ(consent->presses, 1);
}

TEST(Script, PressObjectKeepsThePointerDown) {
  const auto rects = TargetRects();
  Harness h([&](Scene& s) { AddTarget(s, "Brush", {10, 10, 40, 40}); });
  ASSERT_TRUE(h.Run("press-object Brush").ok);
  EXPECT_TRUE(Input::held());
  EXPECT_EQ(h.Field("Brush", "Target", "presses"), 1);
}

TEST(Script, EachCommandRunsItsFrames) {
  struct Case {
    const char* line;
    int frames;
  };
  // At 60 frames a second, wait 0.5 takes 30 frames. A tap takes one frame for the press and one
  // for the release; a drag with 4 moves takes 1 + 4 + 1 = 6.
  const Case cases[] = {
      {"frames 3", 3},  {"frames 0", 0},           {"wait 0.5", 30},
      {"press 1 1", 1}, {"move 2 2", 1},           {"release 2 2", 1},
      {"tap 5 5", 2},   {"drag 0 0 100 100 4", 6}, {"# only a comment", 0},
  };
  Harness h;  // 1/60 s a frame
  for (const Case& c : cases) {
    // All cases share one harness and the frame counter keeps running, so only the difference
    // counts.
    const int64_t before = Time::frameCount;
    const ScriptResult r = h.Run(c.line);
    ASSERT_TRUE(r.ok) << c.line << ": " << r.message;
    EXPECT_EQ(Time::frameCount - before, c.frames) << c.line;
  }
}

TEST(Script, DragMovesEvenlyAndEndsWhereItWasAimed) {
  Harness h;
  ASSERT_TRUE(h.Run("press 0 960").ok);
  ASSERT_TRUE(h.Run("drag 100 860 200 760 2").ok);
  EXPECT_TRUE(Input::releasedThisFrame());
  // The script's 200, 760 arrives as the middle of that pixel, with y counted from the opposite
  // edge: 760.5 + 199.5 makes 960.
  EXPECT_NEAR(Input::position().x, 200.5f, 0.01f);
  EXPECT_NEAR(Input::position().y, 199.5f, 0.01f);
}

TEST(Script, FailuresNameTheLine) {
  const auto rects = TargetRects();
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"frames 1\nexpect-inactive Play",
       "script:2: expected 'Play' to be inactive, but Play is active"},
      {"expect-active Tool",
       "script:1: expected 'Tool' to be active, but Panel/Tool is inactive (a parent is inactive)"},
      {"expect-active Nobody", "script:1: no object named 'Nobody'"},
      {"expect-inactive Nobody", "script:1: no object named 'Nobody'"},
      {"tap-object Nobody", "script:1: no active object named 'Nobody'"},
      {"tap-object Label", "script:1: the object 'Label' has no rectangle on screen"},
      {"# comment\n\nframes 1   # trailing comment\nbogus 1", "script:4: unknown command 'bogus'"},
      {"tap 1", "script:1: expected tap X Y"},
      {"tap 1 y", "script:1: 'y' is not a number; expected tap X Y"},
      {"wait inf", "script:1: 'inf' is not a number"},
      {"frames 1.5", "script:1: frames takes a whole number"},
      {"frames -1", "script:1: frames takes a whole number"},
      {"drag 0 0 9 9 0", "script:1: drag takes a whole number of moves from 1"},
      {"screenshot", "script:1: expected screenshot NAME"},
      // Screenshots and dumps stay inside the screenshot folder.
      {"dump /dev/null/x.json", "script:1: dump takes a file name inside the screenshot folder"},
      {"dump ../escape.json", "script:1: dump takes a file name inside the screenshot folder"},
      {"screenshot ../../tmp/x", "script:1: screenshot takes a file name inside the screenshot"},
      {"screenshot new/folders/x", "script:1: screenshot takes a file name inside"},
      {"dump ..", "script:1: dump '..' is not a file name"},
      // The seconds come first, so that a NAME may end in a number.
      {"wait-active Image 0", "script:1: 'Image' is not a number; expected wait-active SECONDS"},
      {"wait-tappable 5", "script:1: expected wait-tappable SECONDS NAME"},
      {"wait-active -1 Play", "script:1: wait-active takes seconds from 0 to 3600"},
      {"tap-object-if-active", "script:1: expected tap-object-if-active NAME"},
  };
  Harness h([&](Scene& s) {
    AddTarget(s, "Play", {0, 0, 10, 10});
    SceneObject* panel = s.CreateObject("Panel");
    AddTarget(s, "Tool", {0, 0, 10, 10}, panel);
    panel->SetActive(false);
    s.CreateObject("Label");
  });
  for (const Case& c : cases) {
    const ScriptResult r = h.Run(c.script);
    EXPECT_FALSE(r.ok) << c.script;
    EXPECT_EQ(r.message.rfind(c.message, 0), 0u) << "got: " << r.message;
  }
}

TEST(Script, ScreenshotIsAPngOfTheFrame) {
  Harness h(
      [](Scene& s) {
        // Chosen to give whole bytes: 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153, the colour
        // expected in the corners.
        s.CreateObject("Camera")->AddComponent<Camera>().backgroundColor = {0.2f, 0.4f, 0.6f, 1};
      },
      {.windowWidth = 120, .windowHeight = 200});
  // Has to be the first command, while the harness has not run a frame yet.
  ASSERT_EQ(h.Run("screenshot early").message, "script:1: no frame has been drawn yet");
  ASSERT_TRUE(h.Run("frames 1\nscreenshot first").ok);
  // The script names only "first"; the screenshot command adds the extension, whereas dump is
  // given its full file name.
  std::ifstream in(h.tempDir() / "first.png", std::ios::binary);
  ASSERT_TRUE(in);
  // The extra parentheses keep this from being read as a function declaration; the empty braces
  // are the end-of-stream iterator.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  const PngDecodeResult png = DecodePng(bytes);
  ASSERT_TRUE(png.ok()) << png.error;
  EXPECT_EQ(png.texture->width(), 120);
  EXPECT_EQ(png.texture->height(), 200);
  // The camera's background, in every corner.
  for (auto [x, y] : {std::pair{0, 0}, {119, 0}, {0, 199}, {119, 199}})
    EXPECT_EQ(png.texture->GetPixel(x, y), Color8(51, 102, 153)) << x << "," << y;

  // A link planted under the name is not written through, dangling or not.
  const std::filesystem::path elsewhere = h.tempDir() / "elsewhere.json";
  // The target does not exist, so writing through either link would create it. The last check
  // therefore shows that neither command did, besides both reporting the link.
  std::filesystem::create_symlink(elsewhere, h.tempDir() / "planted.png");
  std::filesystem::create_symlink(elsewhere, h.tempDir() / "planted.json");
  EXPECT_NE(h.Run("screenshot planted").message.find("is a link"), std::string::npos);
  EXPECT_NE(h.Run("dump planted.json").message.find("is a link"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(elsewhere));
}

}  // namespace
}  // namespace engine
