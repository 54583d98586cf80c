/*
 * Owns a tree of objects under an unnamed root and drives their components, tasks and hooks
 * through a fixed sequence in each Frame. The first Frame runs Begin, which announces the
 * components attached so far; later ones are announced as they are attached or, for copies, at the
 * end of Instantiate. Destroy only queues an object, and the queue is worked off at the end of the
 * frame, so the component lists gathered for a phase stay usable while callbacks ask for
 * destruction. The live scenes share one list, whose last entry is the current scene and supplies
 * the default task runner.
 */
#include "platform/core/scene.h"
#include "platform/core/frame_demand.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/time.h"

namespace engine {
namespace {
// Live scenes, oldest first; the newest is current.
std::vector<Scene*>& LiveScenes() {
  static std::vector<Scene*> scenes;
  return scenes;
}

// Re-points references into the original subtree at their copies.
class RemapVisitor : public FieldVisitor {
public:
  std::unordered_map<const SceneObject*, SceneObject*> objects;
  std::unordered_map<const Component*, Component*> components;

  // A reference that is null or leads outside the copied subtree is not in the map and stays as it
  // is, so the copy and the original share outside targets.
  void ObjectRef(std::string_view, SceneObject*& o) override {
    if (auto it = objects.find(o); it != objects.end()) o = it->second;
  }
  void ComponentRef(std::string_view, Component*& c) override {
    if (auto it = components.find(c); it != components.end()) c = it->second;
  }
};
}  // namespace

Scene::Scene() : root_(std::make_unique<SceneObject>(this, "")) {
  LiveScenes().push_back(this);
  TaskRunner::SetDefault(&tasks_);
}

Scene::~Scene() {
  // Components are told while the root, the task runner and the scene's place in the live list
  // still exist, as their callbacks may use them.
  for (SceneObject* top : root_->children()) DestroyNow(top);
  tasks_.StopAll();
  root_.reset();
  // Scenes may die in any order; the newest one still alive becomes current.
  std::erase(LiveScenes(), this);
  Scene* now = current();
  TaskRunner::SetDefault(now ? &now->tasks_ : nullptr);
}

Scene* Scene::current() {
  return LiveScenes().empty() ? nullptr : LiveScenes().back();
}

SceneObject* Scene::CreateObject(std::string name, SceneObject* parent) {
  SceneObject* p = parent ? parent : root_.get();
  auto obj = std::make_unique<SceneObject>(this, std::move(name));
  obj->parent_ = p;
  SceneObject* ref = obj.get();
  p->children_.push_back(std::move(obj));
  ref->RefreshActiveInHierarchy();
  return ref;
}

// Does nothing before Begin or while Instantiate is copying: both run these two calls later
// themselves, once the whole set is in place.
void Scene::ComponentAttached(Component& c) {
  if (!begun_ || instantiating_) return;
  c.RunCreated();
  c.SyncEnabledState();
}

void Scene::CollectComponents(SceneObject& o, std::vector<Component*>& out, bool activeOnly) const {
  // One inactive object cuts off its entire subtree. Otherwise an object's components come before
  // those of its children.
  if (activeOnly && !o.activeInHierarchy_) return;
  for (auto& c : o.components_) out.push_back(c.get());
  for (auto& ch : o.children_) CollectComponents(*ch, out, activeOnly);
}

void Scene::ActiveChanged(SceneObject& root) {
  root.RefreshActiveInHierarchy();
  if (!begun_) return;
  std::vector<Component*> comps;
  // Inactive objects are included, because the components that have just been switched off must
  // hear of it as well.
  CollectComponents(root, comps, false);
  for (Component* c : comps) c->SyncEnabledState();
}

void Scene::Begin() {
  if (begun_) return;
  // Set before the callbacks run, so that a component attached by one of them, which is missing
  // from the list below, is announced by ComponentAttached.
  begun_ = true;
  std::vector<Component*> comps;
  CollectComponents(*root_, comps, false);
  // Two passes: every listed component is created before the first one is enabled, so enabling
  // code can rely on the others.
  for (Component* c : comps) c->RunCreated();
  for (Component* c : comps) c->SyncEnabledState();
}

SceneObject* Scene::Instantiate(const SceneObject& original, SceneObject* parent) {
  RemapVisitor remap;
  std::vector<Component*> created;
  // Holds back ComponentAttached while the clones still refer to the original's objects.
  ++instantiating_;
  // Copies one object and its subtree under `into`, recording what maps to what.
  auto copy = [&](auto& self, const SceneObject& src, SceneObject* into) -> SceneObject* {
    SceneObject* dst = CreateObject(src.name_, into);
    dst->activeSelf_ = src.activeSelf_;
    dst->layer_ = src.layer_;
    dst->localPosition_ = src.localPosition_;
    dst->localEuler_ = src.localEuler_;
    dst->localScale_ = src.localScale_;
    remap.objects[&src] = dst;
    for (auto& c : src.components_) {
      std::unique_ptr<Component> clone = c->Clone();
      remap.components[c.get()] = clone.get();
      created.push_back(clone.get());
      dst->Attach(std::move(clone));
    }
    for (auto& ch : src.children_) self(self, *ch, dst);
    return dst;
  };
  SceneObject* top = copy(copy, original, parent ? parent : root_.get());
  --instantiating_;
  // Remapping waits for the complete copy, since a component may refer to an object copied after
  // it. If child A refers to its sibling B, the new A now refers to the new B.
  for (Component* c : created) c->Reflect(remap);
  // CreateObject worked out the active state before activeSelf_ was copied, so it is refreshed
  // here for the finished copy.
  top->RefreshActiveInHierarchy();
  if (begun_) {
    for (Component* c : created) c->RunCreated();
    for (Component* c : created) c->SyncEnabledState();
  }
  return top;
}

// Without a delay the object is marked at once, which hides it from Find, and goes at the end of
// the frame. A delay runs on scaled time: asked for at time 10 with 2 seconds, it falls due at 12,
// and until then the object is not marked.
void Scene::Destroy(SceneObject* object, float delaySeconds) {
  if (!object || object == root_.get()) return;
  if (delaySeconds <= 0) {
    object->destroyPending_ = true;
    destroyQueue_.push_back({ObjectHandle(object), 0, true});
  } else {
    destroyQueue_.push_back({ObjectHandle(object), Time::time + delaySeconds, false});
  }
}

void Scene::DestroyNow(SceneObject* object) {
  // Every component of the subtree hears of it (children first, each disabled then destroyed)
  // before any object is freed, since components may refer to their children's components.
  auto notify = [&](auto& self, SceneObject* o) -> void {
    for (SceneObject* child : o->children()) self(self, child);
    for (auto& c : o->components_) c->RunDestroyed();
    tasks_.StopOwnedBy(o);
  };
  notify(notify, object);
  SceneObject* p = object->parent_;
  // The root has no parent, so its components are notified but it is not freed here.
  if (!p) return;
  auto& siblings = p->children_;
  auto it =
      std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == object; });
  if (it == siblings.end()) return;
  // Ownership is taken out first, so the object has already left its parent's list when it is
  // freed on return.
  std::unique_ptr<SceneObject> doomed = std::move(*it);
  siblings.erase(it);
}

void Scene::ProcessDestroyQueue() {
  // OnDestroy may destroy further objects; those go in the same pass (bounded, never endless).
  for (int round = 0; round < 16 && !destroyQueue_.empty(); ++round) {
    std::vector<PendingDestroy> due, later;
    for (auto& d : destroyQueue_)
      (d.endOfFrame || Time::time >= d.at - 1e-6 ? due : later).push_back(d);
    // The queue is replaced before anything is destroyed, so requests made by callbacks land in it
    // for the next round. What remains after 16 rounds waits for the next frame.
    destroyQueue_ = std::move(later);
    if (due.empty()) break;
    for (auto& d : due)
      if (SceneObject* o = d.object.get()) DestroyNow(o);
  }
}

SceneObject* Scene::Find(std::string_view name) const {
  // Depth first: a child's whole subtree is searched before its next sibling, and the first match
  // wins.
  auto walk = [&](auto& self, const SceneObject& o) -> SceneObject* {
    for (auto& c : o.children_) {
      // An object destroyed this frame (and all below it) is already gone for lookups.
      if (!c->activeInHierarchy_ || c->destroyPending_) continue;
      if (c->name_ == name) return c.get();
      if (SceneObject* f = self(self, *c)) return f;
    }
    return nullptr;
  };
  return walk(walk, *root_);
}

SceneObject* Scene::FindPath(std::string_view path) const {
  return root_->FindChild(path);
}

std::vector<SceneObject*> Scene::roots() const {
  return root_->children();
}

std::vector<SceneObject*> Scene::AllObjects() const {
  std::vector<SceneObject*> out;
  auto walk = [&](auto& self, const SceneObject& o) -> void {
    for (auto& c : o.children_) {
      out.push_back(c.get());
      self(self, *c);
    }
  };
  walk(walk, *root_);
  return out;
}

int64_t Scene::frameCount() const {
  return Time::frameCount;
}

void Scene::AfterFrame(SceneObject* owner, std::function<void()> job) {
  afterFrame_.push_back({ObjectHandle(owner), std::move(job)});
}

int Scene::RunAfterFrameWork() {
  std::vector<Deferred> jobs;
  // Swapped out first, so a job that defers another one adds it to the next run instead of this
  // loop.
  jobs.swap(afterFrame_);
  int ran = 0;
  for (Deferred& d : jobs)
    if (d.owner.get()) {
      d.job();
      ++ran;
    }
  return ran;
}

void Scene::Frame(float unscaledDelta) {
  Begin();
  // Work deferred by the last frame that the host did not run between the frames.
  RunAfterFrameWork();
  inFrame_ = true;
  // A negative delta counts as zero and a long stall is cut to the maximum, so time neither runs
  // backwards nor leaps.
  const float dt = std::clamp(unscaledDelta, 0.f, Time::maximumDeltaTime);
  ++Time::frameCount;
  Time::unscaledDeltaTime = dt;
  Time::deltaTime = dt * Time::timeScale;
  Time::unscaledTime += dt;
  Time::realtimeSinceStartup += dt;
  Time::time += Time::deltaTime;

  RunHooks(FramePhase::Input);

  std::vector<Component*> comps;
  CollectComponents(*root_, comps, true);
  for (Component* c : comps)
    if (!c->started() && c->isActiveAndEnabled()) c->RunStart();

  // Gathered again because RunStart may have created objects or changed which are active.
  comps.clear();
  CollectComponents(*root_, comps, true);
  for (Component* c : comps) c->RunUpdate();

  tasks_.ResumeFrameWaits();
  RunHooks(FramePhase::Animation);

  comps.clear();
  CollectComponents(*root_, comps, true);
  for (Component* c : comps) c->RunLateUpdate();

  RunHooks(FramePhase::Render);
  // Runs before the destroy queue, so objects that these tasks destroy without a delay still go in
  // this frame.
  tasks_.ResumeEndOfFrame();
  ProcessDestroyQueue();
  // Tasks and delayed destructions wait for time, which passes only in frames.
  if (tasks_.count() > 0 || !destroyQueue_.empty() || !afterFrame_.empty()) FrameDemand::Request();
  inFrame_ = false;
}

void Scene::SetApplicationPaused(bool paused) {
  std::vector<Component*> comps;
  CollectComponents(*root_, comps, true);
  for (Component* c : comps) c->RunApplicationPause(paused);
}

void Scene::NotifyApplicationQuit() {
  std::vector<Component*> comps;
  CollectComponents(*root_, comps, true);
  for (Component* c : comps) c->RunApplicationQuit();
}

int Scene::AddHook(FramePhase phase, std::function<void()> fn) {
  const int id = nextHookId_++;
  hooks_.push_back({id, phase, std::move(fn)});
  return id;
}

void Scene::RemoveHook(int id) {
  std::erase_if(hooks_, [&](const Hook& h) { return h.id == id; });
}

// Hooks of a phase run in the order they were added. One removed during the pass still runs in it
// if it was copied, and one added waits for the next pass.
void Scene::RunHooks(FramePhase phase) {
  // Copy: a hook may add or remove hooks.
  std::vector<std::function<void()>> run;
  for (auto& h : hooks_)
    if (h.phase == phase) run.push_back(h.fn);
  for (auto& f : run) f();
}

}  // namespace engine
