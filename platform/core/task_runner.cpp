/*
 * Runs coroutine tasks cooperatively on one thread of control: a task advances until it suspends,
 * and its awaiter parks it with a wait kind that a later phase call tests. Start performs the
 * first step at once, and the phases resume parked tasks through Step. Ending a task only marks
 * its entry finished; Sweep frees the coroutine frame once no task is on the call stack. The
 * file-level pointers tell awaiters which runner and owner are current, so awaiters must run
 * inside a step.
 */
#include "platform/core/task_runner.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace engine {

// Held through unique_ptr, so a reference to an entry stays valid when a task starts another one
// and tasks_ reallocates.
struct TaskRunner::Entry {
  TaskId id = 0;
  FrameTask::Handle handle;
  std::weak_ptr<void> ownerLife;  // empty weak_ptr with hasOwner == false: ownerless task
  const SceneObject* owner = nullptr;
  bool hasOwner = false;
  bool finished = false;

  // The hasOwner test is needed because an empty weak_ptr also reports expired, which would end
  // ownerless tasks at once.
  bool OwnerGone() const { return hasOwner && ownerLife.expired(); }
};

namespace {
TaskRunner* g_default = nullptr;
TaskRunner* g_current = nullptr;
// The entry being stepped, so a child task inherits its owner.
const SceneObject* g_currentOwner = nullptr;
}  // namespace

TaskRunner::TaskRunner() = default;

TaskRunner::~TaskRunner() {
  StopAll();
  // Another runner may have become the default since, and that one must stay.
  if (g_default == this) g_default = nullptr;
}

TaskRunner* TaskRunner::Current() {
  return g_current ? g_current : g_default;
}
void TaskRunner::SetDefault(TaskRunner* runner) {
  g_default = runner;
}

TaskId TaskRunner::Start(FrameTask task, SceneObject* owner) {
  if (!task.valid()) return 0;
  auto e = std::make_unique<Entry>();
  e->id = nextId_++;
  e->handle = task.Release();
  if (owner) {
    e->owner = owner;
    e->ownerLife = owner->lifeToken();
    e->hasOwner = true;
  }
  Entry& ref = *e;
  tasks_.push_back(std::move(e));
  // Copied before stepping, because Sweep may free the entry if the task ends in its first step.
  const TaskId id = ref.id;
  Step(ref);
  Sweep();
  return id;
}

void TaskRunner::Step(Entry& e) {
  if (e.finished) return;
  if (e.OwnerGone()) {
    e.finished = true;
    return;
  }
  // Steps nest when a task starts another, so the previous runner and owner are saved and put back
  // afterwards.
  TaskRunner* prevRunner = g_current;
  const SceneObject* prevOwner = g_currentOwner;
  g_current = this;
  g_currentOwner = e.hasOwner ? e.owner : nullptr;
  ++depth_;
  auto& p = e.handle.promise();
  // Cleared so that the old wait cannot count again; the next awaiter to suspend sets a new one
  // through Park.
  p.wait = WaitKind::None;
  e.handle.resume();
  --depth_;
  g_current = prevRunner;
  g_currentOwner = prevOwner;
  if (e.handle.done()) {
    e.finished = true;
    // An error ends only its own task: it is logged here and does not reach the caller or a
    // waiting parent.
    if (p.error) {
      try {
        std::rethrow_exception(p.error);
      } catch (const std::exception& ex) {
        Log(std::string("FrameTask ended by an error: ") + ex.what());
      } catch (...) {
        Log("FrameTask ended by an unknown error");
      }
    }
  }
}

void TaskRunner::Park(FrameTask::Handle h, WaitKind kind) {
  auto& p = h.promise();
  p.wait = kind;
  p.parkedFrame = Time::frameCount;
  p.parkedAtEnd = inEndOfFrame_;
}

void TaskRunner::ResumeFrameWaits() {
  // Only tasks that exist now; tasks started while stepping wait for their own turn.
  const size_t n = tasks_.size();
  // Ids are looked up again before each step, since stepping can change tasks_ and invalidate
  // iterators.
  std::vector<TaskId> ids;
  ids.reserve(n);
  for (size_t i = 0; i < n; ++i) ids.push_back(tasks_[i]->id);
  for (TaskId id : ids) {
    auto it = std::find_if(tasks_.begin(), tasks_.end(), [&](auto& e) { return e->id == id; });
    if (it == tasks_.end()) continue;
    Entry& e = **it;
    if (e.finished) continue;
    if (e.OwnerGone()) {
      e.finished = true;
      continue;
    }
    auto& p = e.handle.promise();
    // A task parked in frame 7 resumes in frame 8 at the earliest, even after a wait of zero
    // seconds.
    if (p.parkedFrame >= Time::frameCount) continue;  // parked this frame: not yet
    bool ready = false;
    switch (p.wait) {
      case WaitKind::NextFrame:
        ready = true;
        break;
      // A small tolerance keeps float frame times from missing a frame.
      case WaitKind::Seconds:
        ready = Time::time >= p.resumeAt - 1e-6;
        break;
      case WaitKind::SecondsRealtime:
        ready = Time::unscaledTime >= p.resumeAt - 1e-6;
        break;
      case WaitKind::Until:
        ready = !p.until || p.until();
        break;
      default:
        break;
    }
    if (ready) Step(e);
  }
  Sweep();
}

void TaskRunner::ResumeEndOfFrame() {
  inEndOfFrame_ = true;
  std::vector<TaskId> ids;
  for (auto& e : tasks_) ids.push_back(e->id);
  for (TaskId id : ids) {
    auto it = std::find_if(tasks_.begin(), tasks_.end(), [&](auto& e) { return e->id == id; });
    if (it == tasks_.end()) continue;
    Entry& e = **it;
    if (e.finished) continue;
    auto& p = e.handle.promise();
    if (p.wait != WaitKind::EndOfFrame) continue;
    // Parked during this very phase: the next frame's end.
    if (p.parkedAtEnd && p.parkedFrame == Time::frameCount) continue;
    Step(e);
  }
  inEndOfFrame_ = false;
  Sweep();
}

// A task that stops itself still runs on to its next suspension, because its frame cannot be freed
// while depth_ is above zero.
void TaskRunner::Stop(TaskId id) {
  for (auto& e : tasks_)
    if (e->id == id) e->finished = true;
  Sweep();
}

void TaskRunner::StopOwnedBy(const SceneObject* owner) {
  for (auto& e : tasks_)
    if (e->hasOwner && e->owner == owner) e->finished = true;
  Sweep();
}

void TaskRunner::StopAll() {
  for (auto& e : tasks_) e->finished = true;
  Sweep();
}

bool TaskRunner::IsRunning(TaskId id) const {
  // A finished entry that awaits sweeping counts as not running, though count() still includes it.
  return std::any_of(tasks_.begin(), tasks_.end(),
                     [&](auto& e) { return e->id == id && !e->finished; });
}

void TaskRunner::Sweep() {
  // Never free a coroutine frame while one of them is running (it may be the caller's).
  if (depth_ > 0) return;
  for (size_t i = 0; i < tasks_.size();) {
    if (tasks_[i]->finished) {
      // The done flag lives behind the promise, so it is set before the frame goes. Stopped tasks
      // set it too, which releases a parent waiting on them. The entry leaves tasks_ before
      // destroy() runs the destructors of the coroutine's locals.
      auto h = tasks_[i]->handle;
      *h.promise().done = true;
      tasks_.erase(tasks_.begin() + static_cast<long>(i));
      h.destroy();
    } else {
      ++i;
    }
  }
}

// Awaiters ------------------------------------------------------------------------------------

void NextFrame::await_suspend(FrameTask::Handle h) const {
  TaskRunner::Current()->Park(h, WaitKind::NextFrame);
}

void EndOfFrame::await_suspend(FrameTask::Handle h) const {
  TaskRunner::Current()->Park(h, WaitKind::EndOfFrame);
}

void Seconds::await_suspend(FrameTask::Handle h) const {
  // The deadline is fixed at suspension: 0.5 seconds requested at time 10 gives 10.5, however long
  // the frames between are.
  h.promise().resumeAt = Time::time + seconds;
  TaskRunner::Current()->Park(h, WaitKind::Seconds);
}

void SecondsRealtime::await_suspend(FrameTask::Handle h) const {
  h.promise().resumeAt = Time::unscaledTime + seconds;
  TaskRunner::Current()->Park(h, WaitKind::SecondsRealtime);
}

void WaitUntil::await_suspend(FrameTask::Handle h) const {
  h.promise().until = condition;
  TaskRunner::Current()->Park(h, WaitKind::Until);
}

FrameTask::ChildAwaiter FrameTask::operator co_await() && {
  if (!handle_) return ChildAwaiter{nullptr};
  // Taken before the move, which hands the coroutine to the runner. Sweep sets this flag, so a
  // child that finishes in its first step still reads as not done while the parent is being
  // stepped.
  auto done = handle_.promise().done;
  TaskRunner* runner = TaskRunner::Current();
  runner->Start(std::move(*this), const_cast<SceneObject*>(g_currentOwner));
  return ChildAwaiter{done};
}

void FrameTask::ChildAwaiter::await_suspend(Handle parent) {
  auto d = done;
  parent.promise().until = [d] { return *d; };
  TaskRunner::Current()->Park(parent, WaitKind::Until);
}

}  // namespace engine
