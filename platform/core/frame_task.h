// FrameTask: a routine that runs across frames (a C++20 coroutine), stepped by the scene's
// TaskRunner. Starting one runs its first step at once, inside the starting call, up to its
// first wait. On which frame each wait resumes (frame phases as in scene.h):
//   co_await NextFrame{}   - the tasks phase of the next frame (after Update).
//   co_await EndOfFrame{}  - the end-of-frame phase of the current frame (after rendering);
//                            awaited during that phase itself, the next frame's.
//   co_await Seconds{s}    - the tasks phase of the first later frame whose scaled time has
//                            reached the time of the await plus s (never the same frame, so
//                            Seconds{0} behaves like NextFrame).
//   co_await SecondsRealtime{s} - the same on unscaled time.
//   co_await WaitUntil{f}  - at once if f() already holds; otherwise the tasks phase of the
//                            first later frame in which f() holds.
//   co_await task          - starts the child task (its first step runs at once) and resumes
//                            like WaitUntil on its completion.
// Animations are awaited through WaitUntil (platform/anim adds an awaiter): an animation
// that completes in frame N's animation phase resumes its waiter in frame N+1's tasks phase.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "platform/core/coroutine.h"

namespace engine {

class SceneObject;
class TaskRunner;

using TaskId = uint64_t;

enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, SecondsRealtime, Until };

class FrameTask {
public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double resumeAt = 0;          // for Seconds / SecondsRealtime
    int64_t parkedFrame = 0;      // frame in which the task suspended
    bool parkedAtEnd = false;     // suspended during the end-of-frame phase
    std::function<bool()> until;  // for Until
    std::shared_ptr<bool> done = std::make_shared<bool>(false);
    std::exception_ptr error;

    FrameTask get_return_object() {
      return FrameTask(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      *done = true;
      return {};
    }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  FrameTask() = default;
  explicit FrameTask(Handle h) : handle_(h) {}
  FrameTask(FrameTask&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  FrameTask& operator=(FrameTask&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  FrameTask(const FrameTask&) = delete;
  FrameTask& operator=(const FrameTask&) = delete;
  ~FrameTask() {
    if (handle_) handle_.destroy();
  }

  bool valid() const { return bool(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a task from inside another task starts it as a child.
  struct ChildAwaiter {
    std::shared_ptr<bool> done;
    bool await_ready() const { return !done || *done; }
    void await_suspend(Handle parent);
    void await_resume() const {}
  };
  ChildAwaiter operator co_await() &&;

private:
  Handle handle_;
};

struct NextFrame {
  bool await_ready() const { return false; }
  void await_suspend(FrameTask::Handle h) const;
  void await_resume() const {}
};

struct EndOfFrame {
  bool await_ready() const { return false; }
  void await_suspend(FrameTask::Handle h) const;
  void await_resume() const {}
};

struct Seconds {
  float seconds = 0;
  bool await_ready() const { return false; }
  void await_suspend(FrameTask::Handle h) const;
  void await_resume() const {}
};

struct SecondsRealtime {
  float seconds = 0;
  bool await_ready() const { return false; }
  void await_suspend(FrameTask::Handle h) const;
  void await_resume() const {}
};

struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(FrameTask::Handle h) const;
  void await_resume() const {}
};

}  // namespace engine
