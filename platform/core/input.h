// Pointer input: the primary pointer (the first finger down, or the mouse's first button).
// Backends and tests queue raw events; once per frame (the scene's input phase) BeginFrame turns
// them into this frame's state. Positions are screen pixels, origin bottom-left (see screen.h).
//
// Rules that keep the state consistent:
// - Only the pointer that went down first while none was down becomes primary; other fingers
//   never move or release it.
// - A cancel (focus lost, pointer left the window and was released there) releases the primary.
// - Each frame reports pressed and released at most once; a press and a release queued in the
//   same frame are both reported in that frame, and held is then false.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/vec.h"

namespace engine {

class Input {
public:
  static constexpr int64_t kMouse = -1;  // pointer id of the mouse

  // Raw events, in the order they happened.
  static void QueueDown(int64_t pointerId, Vec2 position);
  static void QueueMove(int64_t pointerId, Vec2 position);
  static void QueueUp(int64_t pointerId, Vec2 position);
  static void QueueCancel();  // release the primary pointer where it is
  // The system's back key (Android's Back, Escape on a desktop) went down.
  static void QueueBack();

  // Applies the queued events; called once at the start of each frame.
  static void BeginFrame();
  static void Reset();

  // This frame's state of the primary pointer.
  static bool pressedThisFrame() { return pressed_; }
  static bool held() { return held_; }
  static bool releasedThisFrame() { return released_; }
  static Vec2 position() { return position_; }
  static bool hasPointer() { return held_ || released_; }
  // The back key went down since the last frame (several presses count as one).
  static bool backPressedThisFrame() { return back_; }

  // Every pointer down after this frame's events, primary or not, in the order they went down
  // (two-finger gestures read it; painting reads only the primary above). A cancel empties it.
  struct Touch {
    int64_t id;
    Vec2 position;
  };
  static const std::vector<Touch>& touches() { return touches_; }

private:
  enum class Kind { Down, Move, Up, Cancel, Back };
  struct Event {
    Kind kind;
    int64_t id;
    Vec2 position;
  };
  static void TrackTouch(const Event& e);

  static std::vector<Event> queue_;
  static std::vector<Touch> touches_;
  static bool pressed_, held_, released_, down_, back_;
  static int64_t primary_;
  static Vec2 position_;
};

}  // namespace engine
