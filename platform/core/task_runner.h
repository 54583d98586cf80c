// Steps every FrameTask of a scene. Tasks are resumed in the order they were started; a task
// started while the runner steps others is not stepped again in the same phase.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/frame_task.h"

namespace engine {

class TaskRunner {
public:
  TaskRunner();
  ~TaskRunner();
  TaskRunner(const TaskRunner&) = delete;
  TaskRunner& operator=(const TaskRunner&) = delete;

  // Runs the first step now; the task belongs to owner (it ends when owner is destroyed).
  TaskId Start(FrameTask task, SceneObject* owner);
  void Stop(TaskId id);
  void StopOwnedBy(const SceneObject* owner);  // every task of one object
  void StopAll();
  bool IsRunning(TaskId id) const;
  size_t count() const { return tasks_.size(); }

  // Phases, called by the scene's frame loop.
  void ResumeFrameWaits();  // NextFrame, Seconds, Until
  void ResumeEndOfFrame();

  // The runner whose task is being stepped (awaiters park their task with it).
  static TaskRunner* Current();
  // The runner new tasks go to when no task is running (the scene sets it).
  static void SetDefault(TaskRunner* runner);

  // Used by the awaiters: the task that is suspending now.
  void Park(FrameTask::Handle h, WaitKind kind);

private:
  struct Entry;
  void Step(Entry& e);
  void Sweep();

  std::vector<std::unique_ptr<Entry>> tasks_;
  TaskId nextId_ = 1;
  bool inEndOfFrame_ = false;
  int depth_ = 0;
};

}  // namespace engine
