/*
 * Collects raw pointer events in a queue and replays them in order once per frame. BeginFrame
 * feeds each event to TrackTouch, which keeps the list of all pointers, and then updates the
 * primary pointer's state. All state is static, so the whole program shares one pointer.
 */
#include "platform/core/input.h"

#include <algorithm>

namespace engine {

std::vector<Input::Event> Input::queue_;
std::vector<Input::Touch> Input::touches_;
bool Input::pressed_ = false;
bool Input::held_ = false;
bool Input::released_ = false;
bool Input::down_ = false;
bool Input::back_ = false;
int64_t Input::primary_ = 0;
Vec2 Input::position_{};

void Input::QueueDown(int64_t id, Vec2 p) {
  queue_.push_back({Kind::Down, id, p});
}
void Input::QueueMove(int64_t id, Vec2 p) {
  queue_.push_back({Kind::Move, id, p});
}
void Input::QueueUp(int64_t id, Vec2 p) {
  queue_.push_back({Kind::Up, id, p});
}
void Input::QueueCancel() {
  queue_.push_back({Kind::Cancel, 0, {}});
}
void Input::QueueBack() {
  queue_.push_back({Kind::Back, 0, {}});
}

void Input::BeginFrame() {
  // These three last one frame; down_ carries over, so a press held across frames stays held.
  pressed_ = released_ = back_ = false;
  for (const Event& e : queue_) {
    TrackTouch(e);
    switch (e.kind) {
      case Kind::Down:
        if (down_) break;  // a second finger: ignored
        down_ = true;
        primary_ = e.id;
        pressed_ = true;
        position_ = e.position;
        break;
      case Kind::Move:
        if (down_ && e.id == primary_) position_ = e.position;
        // The mouse reports its position even without a button held.
        if (!down_ && e.id == kMouse) position_ = e.position;
        break;
      case Kind::Up:
        // When the primary lifts, a finger still down is not promoted; the next Down event picks
        // the new primary.
        if (!down_ || e.id != primary_) break;
        down_ = false;
        released_ = true;
        position_ = e.position;
        break;
      case Kind::Cancel:
        // position_ keeps its last value, since a cancel carries no position.
        if (!down_) break;
        down_ = false;
        released_ = true;
        break;
      case Kind::Back:
        back_ = true;
        break;
    }
  }
  queue_.clear();
  // Taken after the whole queue: Up then Down in one frame leaves released, pressed and held all
  // true.
  held_ = down_;
}

void Input::TrackTouch(const Event& e) {
  // Cancel and Back carry id 0, which may match a real finger, so their cases ignore the result.
  auto it =
      std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == e.id; });
  switch (e.kind) {
    case Kind::Down:
      // A repeated Down for a known id adds no second entry and keeps the old position.
      if (it == touches_.end()) touches_.push_back({e.id, e.position});
      break;
    case Kind::Move:
      if (it != touches_.end()) it->position = e.position;
      break;
    case Kind::Up:
      if (it != touches_.end()) touches_.erase(it);
      break;
    case Kind::Cancel:
      touches_.clear();
      break;
    case Kind::Back:  // a key, not a finger
      break;
  }
}

void Input::Reset() {
  queue_.clear();
  touches_.clear();
  pressed_ = held_ = released_ = down_ = back_ = false;
  primary_ = 0;
  position_ = {};
}

}  // namespace engine
