// Pointer state per frame, through SDL's event queue and the backend's conversion.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/input.h"
#include "platform/sdl/sdl_platform.h"
#include "tests/harness/harness.h"

namespace engine {
namespace {

using harness::Harness;

// Feeds pointer events through SDL's queue and checks what Input reports for the frame that
// follows. The tests queue events, step the harness one frame, then compare the pressed, held and
// released flags and often the position. Pressed and released are edges that last a single frame,
// while held stays up between them. Some events go in through the harness helpers; others are
// built here as raw SDL events, to set fields such as the mouse id or the button mask. The last
// test checks the window-to-screen conversion by itself.
struct State {
  bool pressed, held, released;
};

// The label is printed on failure, because the same check runs several times within one test.
void ExpectState(State want, const char* when) {
  EXPECT_EQ(Input::pressedThisFrame(), want.pressed) << when;
  EXPECT_EQ(Input::held(), want.held) << when;
  EXPECT_EQ(Input::releasedThisFrame(), want.released) << when;
}

void ExpectPosition(Vec2 want, const char* when) {
  EXPECT_FLOAT_EQ(Input::position().x, want.x) << when;
  EXPECT_FLOAT_EQ(Input::position().y, want.y) << when;
}

// The event carries the id of the harness's own window, so it is addressed to that window.
SDL_Event WindowEvent(Harness& h, SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = id;
  e.window.windowID = h.platform().windowId();
  return e;
}

// SDL keeps motion and button events in different union members, so the fields are filled by type.
// A motion carries the mask of all buttons held, while a button event names the one button that
// changed; the buttons argument is therefore ignored for presses and releases.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint32 buttons = SDL_BUTTON_LMASK) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = buttons;
  } else {
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

TEST(SdlInput, MousePressHoldMoveReleaseInScreenPixels) {
  Harness h;  // 540 x 960
  h.Queue(PointerAction::Down, {10, 20});
  h.Step();
  ExpectState({true, true, false}, "press");
  // The window pixel (10, 20) from the top-left is the screen pixel (10, 939) from the bottom.
  ExpectPosition({10.5f, 939.5f}, "press");
  h.Step();
  ExpectState({false, true, false}, "hold");
  h.Queue(PointerAction::Move, {30, 940});
  h.Step();
  ExpectState({false, true, false}, "move");
  // Screen y counts up from the bottom and points at pixel centres: 960 - 940 - 0.5 = 19.5.
  ExpectPosition({30.5f, 19.5f}, "move");
  h.Queue(PointerAction::Up, {31, 941});
  h.Step();
  ExpectState({false, false, true}, "release");
  ExpectPosition({31.5f, 18.5f}, "release");
  // A frame with no events must clear the release flag, or one release would be seen twice.
  h.Step();
  ExpectState({false, false, false}, "after");
}

TEST(SdlInput, SecondFingerNeverMovesOrReleasesThePrimary) {
  Harness h;
  h.QueueFinger(PointerAction::Down, 7, {100, 100});
  h.Step();
  ExpectState({true, true, false}, "first finger down");
  // Kept so that the checks below can show the second finger leaves the position unchanged. The
  // comparison with numbers has a tolerance because SDL passes touches as fractions of the window.
  const Vec2 first = Input::position();
  EXPECT_NEAR(first.x, 100.5f, 0.01f);
  EXPECT_NEAR(first.y, 859.5f, 0.01f);

  h.QueueFinger(PointerAction::Down, 8, {300, 300});
  h.QueueFinger(PointerAction::Move, 8, {310, 310});
  h.Step();
  ExpectState({false, true, false}, "second finger down and moving");
  ExpectPosition(first, "second finger down and moving");
  h.QueueFinger(PointerAction::Up, 8, {310, 310});
  h.Step();
  ExpectState({false, true, false}, "second finger up");

  // The release arrives 20 pixels to the right of the press with no move between them, so the
  // position has to be taken from the release event itself.
  h.QueueFinger(PointerAction::Up, 7, {120, 100});
  h.Step();
  ExpectState({false, false, true}, "first finger up");
  EXPECT_NEAR(Input::position().x, 120.5f, 0.01f);
}

TEST(SdlInput, MouseSynthesisedFromTouchIsNotFedTwice) {
  Harness h;
  // SDL reports a touch as the finger and again as a mouse with SDL_TOUCH_MOUSEID.
  h.QueueFinger(PointerAction::Down, 1, {50, 50});
  h.platform().PushEvent(Mouse(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_TOUCH_MOUSEID));
  h.Step();
  ExpectState({true, true, false}, "touch down");
  h.QueueFinger(PointerAction::Up, 1, {50, 50});
  h.platform().PushEvent(Mouse(SDL_MOUSEBUTTONUP, 50, 50, SDL_TOUCH_MOUSEID));
  h.Step();
  ExpectState({false, false, true}, "touch up");
  // The synthesised mouse alone moves and presses nothing.
  h.platform().PushEvent(Mouse(SDL_MOUSEBUTTONDOWN, 400, 400, SDL_TOUCH_MOUSEID));
  h.platform().PushEvent(Mouse(SDL_MOUSEMOTION, 410, 410, SDL_TOUCH_MOUSEID));
  h.Step();
  ExpectState({false, false, false}, "synthesised mouse alone");
  // The position is still that of the finger, not 400.5 or 410.5 from the ignored mouse events.
  EXPECT_NEAR(Input::position().x, 50.5f, 0.01f);
}

TEST(SdlInput, ReleaseOutsideTheWindowEndsTheHold) {
  Harness h;
  // Press runs a frame itself, so the press edge is already over when the next Step is checked.
  h.Press(10, 20);
  h.platform().PushEvent(Mouse(SDL_MOUSEMOTION, -40, 1000));
  h.Step();
  ExpectState({false, true, false}, "dragged outside");
  // Positions outside the window are not clamped: x is -40 + 0.5 = -39.5 and y is 960 - 1000 - 0.5
  // = -40.5.
  ExpectPosition({-39.5f, -40.5f}, "dragged outside");
  h.platform().PushEvent(Mouse(SDL_MOUSEBUTTONUP, -40, 1000));
  h.Step();
  ExpectState({false, false, true}, "released outside");
  EXPECT_FALSE(h.platform().pointer().mouseHeld());
}

TEST(SdlInput, ReleasesMissedOutsideTheWindowAreMadeUp) {
  struct Case {
    const char* name;
    uint32_t buttonsOutside;  // what the desktop reports on leave
    bool releasedOnLeave;
  };
  for (const Case c :
       {Case{"up outside", 0, true}, Case{"still held outside", SDL_BUTTON_LMASK, false}}) {
    Harness h;
    // Replaces the desktop's button query with a fixed answer, so the result does not depend on
    // the real mouse.
    h.platform().pointer().globalButtons = [&] { return c.buttonsOutside; };
    h.Press(10, 20);
    h.platform().PushEvent(WindowEvent(h, SDL_WINDOWEVENT_LEAVE));
    h.Step();
    // With mask 0 the leave event ends the hold and gives {false, false, true}. With the left
    // button still down the hold goes on and gives {false, true, false}.
    ExpectState({false, !c.releasedOnLeave, c.releasedOnLeave}, c.name);
    if (!c.releasedOnLeave) {
      // Released out there after all: seen when the pointer comes back.
      h.platform().pointer().globalButtons = [] { return 0u; };
      h.platform().PushEvent(WindowEvent(h, SDL_WINDOWEVENT_ENTER));
      h.Step();
      ExpectState({false, false, true}, "entered with the button up");
    }
    // Its late button-up is not a second release.
    h.platform().PushEvent(Mouse(SDL_MOUSEBUTTONUP, 10, 20));
    h.Step();
    ExpectState({false, false, false}, c.name);
  }
}

TEST(SdlInput, MoveWithoutTheButtonEndsAMissedRelease) {
  Harness h;
  h.Press(10, 20);
  // The last argument is an empty button mask: the mouse moves with nothing held, which proves
  // that the release was missed.
  h.platform().PushEvent(Mouse(SDL_MOUSEMOTION, 15, 25, 0, 0));
  h.Step();
  ExpectState({false, false, true}, "move without button");
}

TEST(SdlInput, FocusLossCancelsMouseAndTouch) {
  for (bool touch : {false, true}) {
    Harness h;
    const char* name = touch ? "touch" : "mouse";
    if (touch)
      h.QueueFinger(PointerAction::Down, 3, {60, 60});
    else
      h.Queue(PointerAction::Down, {60, 60});
    h.Step();
    // Losing focus ends the hold in the same way for both kinds of pointer, as a normal one-frame
    // release.
    h.platform().PushEvent(WindowEvent(h, SDL_WINDOWEVENT_FOCUS_LOST));
    h.Step();
    ExpectState({false, false, true}, name);
    // The pointer's own release, arriving later, is not reported again.
    if (touch)
      h.QueueFinger(PointerAction::Up, 3, {60, 60});
    else
      h.Queue(PointerAction::Up, {60, 60});
    h.Step();
    ExpectState({false, false, false}, name);
    // And the next press works as usual.
    h.Press(70, 70);
    ExpectState({true, true, false}, name);
  }
}

TEST(SdlInput, OnlyTheFirstMouseButtonPresses) {
  Harness h;
  SDL_Event right = Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  // The helper fills in the left button, so it is overwritten here before the event is pushed.
  right.button.button = SDL_BUTTON_RIGHT;
  h.platform().PushEvent(right);
  h.Step();
  ExpectState({false, false, false}, "right button");
}

TEST(WindowGeometry, ConvertsWindowPointsToDrawablePixels) {
  // The geometry lists the window size in points, then the drawable size in pixels.
  struct Case {
    WindowGeometry g;
    Vec2 window, screen;
  };
  const Case cases[] = {
      {{540, 960, 540, 960}, {0, 0}, {0.5f, 959.5f}},
      {{540, 960, 540, 960}, {539, 959}, {539.5f, 0.5f}},
      // HiDPI: a point is 2 x 2 pixels.
      {{540, 960, 1080, 1920}, {10, 20}, {21, 1879}},
  };
  for (const Case& c : cases) {
    const Vec2 s = c.g.WindowToScreen(c.window);
    EXPECT_FLOAT_EQ(s.x, c.screen.x);
    EXPECT_FLOAT_EQ(s.y, c.screen.y);
    // The way back removes the half-point offset. In the HiDPI case x goes (10 + 0.5) * 2 = 21 and
    // returns as 21 / 2 - 0.5 = 10.
    const Vec2 back = c.g.ScreenToWindow(s);
    EXPECT_FLOAT_EQ(back.x, c.window.x);
    EXPECT_FLOAT_EQ(back.y, c.window.y);
  }
  const WindowGeometry hidpi{540, 960, 1080, 1920};
  // Touch fractions scale straight to the drawable with no half-pixel offset: 0.5 * 1080 = 540,
  // and 1920 - 0.25 * 1920 = 1440.
  const Vec2 touch = hidpi.NormalizedToScreen(0.5f, 0.25f);
  EXPECT_FLOAT_EQ(touch.x, 540);
  EXPECT_FLOAT_EQ(touch.y, 1440);
}

}  // namespace
}  // namespace engine
