// Lifecycle order of components on creation, activation, deactivation and destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/time.h"

using namespace engine;

namespace {
// Probes append their tag and the name of each lifecycle call to this shared list, and the tests
// compare the whole list, so a missing, extra or misplaced call fails. The list outlives each
// scene and test: the fixture empties it before a test, and a test empties it again once its setup
// calls are done.
std::vector<std::string> g_calls;

class Probe : public Cloneable<Probe> {
public:
  std::string tag;
  explicit Probe(std::string t = "") : tag(std::move(t)) {}

protected:
  void Awake() override { g_calls.push_back(tag + ".created"); }
  void OnEnable() override { g_calls.push_back(tag + ".enabled"); }
  void Start() override { g_calls.push_back(tag + ".start"); }
  void Update() override { g_calls.push_back(tag + ".update"); }
  void LateUpdate() override { g_calls.push_back(tag + ".late"); }
  void OnDisable() override { g_calls.push_back(tag + ".disabled"); }
  void OnDestroy() override { g_calls.push_back(tag + ".destroyed"); }
};

struct Lifecycle : ::testing::Test {
  void SetUp() override {
    Time::Reset();
    g_calls.clear();
  }
};
}  // namespace

TEST_F(Lifecycle, SceneStartCreatesEverythingThenEnablesActiveOnes) {
  Scene scene;
  SceneObject* a = scene.CreateObject("A");
  a->AddComponent<Probe>("a");
  SceneObject* b = scene.CreateObject("B");
  // The object is switched off before its probe is added, so the probe is inactive from the start.
  b->SetActive(false);
  b->AddComponent<Probe>("b");
  EXPECT_TRUE(g_calls.empty()) << "nothing runs before the scene begins";
  // There is no Begin call here: the first Frame begins the scene itself. Both probes are created
  // before either is enabled, and the inactive one gets nothing after creation.
  scene.Frame(1.f / 60);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.created", "b.created", "a.enabled", "a.start",
                                               "a.update", "a.late"}));
}

TEST_F(Lifecycle, ActivationTable) {
  struct Case {
    const char* name;
    std::function<void(SceneObject* parent, SceneObject* child, Probe& p)> act;
    std::vector<std::string> expected;
  };
  // The expected calls are those made at once, inside the action, as no frame runs afterwards.
  // That is why "destroy" expects none: its calls wait for the end of a frame.
  const std::vector<Case> cases = {
      {"deactivate parent",
       [](SceneObject* parent, SceneObject*, Probe&) { parent->SetActive(false); },
       {"p.disabled"}},
      {"deactivate then reactivate",
       [](SceneObject* parent, SceneObject*, Probe&) {
         parent->SetActive(false);
         parent->SetActive(true);
       },
       {"p.disabled", "p.enabled"}},
      {"disable component",
       [](SceneObject*, SceneObject*, Probe& p) { p.SetEnabled(false); },
       {"p.disabled"}},
      {"child inactive then parent toggled",
       [](SceneObject* parent, SceneObject* child, Probe&) {
         // This disables the probe and logs the single expected entry. The child's own flag then
         // stays off, so toggling the parent changes nothing for it.
         child->SetActive(false);
         parent->SetActive(false);
         parent->SetActive(true);
       },
       {"p.disabled"}},
      {"destroy",
       [](SceneObject* parent, SceneObject*, Probe&) { parent->scene().Destroy(parent); },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new scene, so an object left inactive or marked for destruction does not
    // carry over.
    Scene scene;
    SceneObject* parent = scene.CreateObject("Parent");
    SceneObject* child = scene.CreateObject("Child", parent);
    Probe& p = child->AddComponent<Probe>("p");
    scene.Begin();
    // Drops the calls made by Begin, so that only those caused by the action are compared.
    g_calls.clear();
    c.act(parent, child, p);
    EXPECT_EQ(g_calls, c.expected);
  }
}

TEST_F(Lifecycle, DestroyTakesEffectAtEndOfFrameChildrenFirst) {
  Scene scene;
  SceneObject* parent = scene.CreateObject("Parent");
  parent->AddComponent<Probe>("parent");
  SceneObject* child = scene.CreateObject("Child", parent);
  child->AddComponent<Probe>("child");
  // This frame gets creation, enabling and Start out of the way before the list is cleared.
  scene.Frame(0.1f);
  g_calls.clear();
  scene.Destroy(parent);
  EXPECT_NE(scene.FindPath("Parent/Child"), nullptr) << "still there until the frame ends";
  EXPECT_EQ(scene.Find("Child"), nullptr) << "but no longer found by name";
  scene.Frame(0.1f);
  // Both objects still get a full frame of updates, parent first. Removal then runs the other way:
  // the child is disabled and destroyed before its parent is touched.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"parent.update", "child.update", "parent.late",
                                               "child.late", "child.disabled", "child.destroyed",
                                               "parent.disabled", "parent.destroyed"}));
  EXPECT_EQ(scene.Find("Parent"), nullptr);
}
