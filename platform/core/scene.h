// Scene: owns every object, runs the lifecycle and the frame loop.
//
// Lifecycle of a component:
//   created (Awake)  - once: at Begin() for components built before it, otherwise as soon as
//                      the component is added (for Instantiate: after the whole copy exists and
//                      its references are re-pointed), whether or not the object is active.
//   enabled          - each time the effective state (component enabled and object active in
//                      hierarchy) becomes true; right after created when it already is.
//   before first frame (Start) - once, in the start phase of the first frame in which the
//                      component is enabled (a component enabled during a frame's updates
//                      starts in the next frame).
//   every frame (Update), after updates (LateUpdate) - while enabled.
//   disabled         - each time the effective state becomes false, and before destroyed.
//   application paused / resumed - SetApplicationPaused().
//   application quitting - NotifyApplicationQuit(), once, before the scene goes.
//   destroyed        - once, when its object is destroyed (end of frame), children first.
//
// One frame, in this order:
//   1. time advances; 2. input hooks (platform input, UI pointer events); 3. Start of
//   components not yet started; 4. Update; 5. tasks waiting for the next frame, for seconds or
//   for a condition; 6. animation hooks; 7. LateUpdate; 8. render hooks (off-screen targets
//   first, the UI last); 9. tasks waiting for the end of the frame; 10. objects destroyed during
//   the frame, and delayed destructions that are due, are removed.
//
// Between two frames (after one is drawn and handed to the display, before the next one's
// input) the host runs the work deferred with AfterFrame: heavy work a press starts, kept out
// of the frame the child sees so that it shows in the next one. A host that does not run it
// leaves it to the start of the next Frame().
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/core/task_runner.h"

namespace engine {

enum class FramePhase { Input, Animation, Render };

class Scene {
public:
  Scene();
  ~Scene();  // disables and destroys every object
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The scene most recently created and still alive (components reach it through here).
  static Scene* current();

  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  // Deep copy of a template (often inactive) with components; references that lead inside the
  // copied subtree are re-pointed to the copy. The copy keeps the template's own active flag.
  SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
  // Destroys at the end of the current frame, or when delaySeconds of scaled time have passed.
  void Destroy(SceneObject* object, float delaySeconds = 0);

  // An active object by name anywhere in the scene (first in tree order), or nullptr. Objects
  // destroyed during this frame (they go at its end) are not found.
  SceneObject* Find(std::string_view name) const;
  // An object by path from the top ("Canvas/Home"), active or not.
  SceneObject* FindPath(std::string_view path) const;
  std::vector<SceneObject*> roots() const;
  // Every object in tree order (active or not).
  std::vector<SceneObject*> AllObjects() const;

  // Creates and enables every component built so far; the first Frame() calls it if needed.
  void Begin();
  bool begun() const { return begun_; }
  // One frame of unscaledDelta seconds (scaled by Time::timeScale for the scaled clock).
  void Frame(float unscaledDelta);
  int64_t frameCount() const;

  // Application paused (backgrounded, minimised) or resumed; reaches every component.
  void SetApplicationPaused(bool paused);
  // The application is about to quit (window closed, quit asked); reaches every component
  // while the scene is still whole, before anything is destroyed.
  void NotifyApplicationQuit();

  // Services (input, animation, rendering) hook into their phase; returns an id for removal.
  int AddHook(FramePhase phase, std::function<void()> fn);
  void RemoveHook(int id);

  TaskRunner& tasks() { return tasks_; }

  // Runs job between this frame and the next (see above), unless owner is destroyed first.
  // Jobs run in the order they were deferred; a job deferred by a job runs after the next frame.
  void AfterFrame(SceneObject* owner, std::function<void()> job);
  // Runs the deferred jobs; returns how many ran. The host calls it between frames.
  int RunAfterFrameWork();
  // Whether jobs wait for RunAfterFrameWork (a host shows the frame that deferred them first).
  bool hasAfterFrameWork() const { return !afterFrame_.empty(); }

private:
  friend class SceneObject;
  void ComponentAttached(Component& c);
  void ActiveChanged(SceneObject& root);
  void DestroyNow(SceneObject* object);
  void CollectComponents(SceneObject& o, std::vector<Component*>& out, bool activeOnly) const;
  void ProcessDestroyQueue();
  void RunHooks(FramePhase phase);

  std::unique_ptr<SceneObject> root_;
  TaskRunner tasks_;
  bool begun_ = false;
  bool inFrame_ = false;
  int instantiating_ = 0;  // components attached by Instantiate are created after the copy
  struct PendingDestroy {
    ObjectHandle object;
    double at;  // scaled time; 0 with endOfFrame
    bool endOfFrame;
  };
  std::vector<PendingDestroy> destroyQueue_;
  struct Deferred {
    ObjectHandle owner;
    std::function<void()> job;
  };
  std::vector<Deferred> afterFrame_;
  struct Hook {
    int id;
    FramePhase phase;
    std::function<void()> fn;
  };
  std::vector<Hook> hooks_;
  int nextHookId_ = 1;
};

}  // namespace engine
