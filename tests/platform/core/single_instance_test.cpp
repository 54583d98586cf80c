// SingleInstance: the live copy is registered when created and cleared when destroyed; an older
// copy going away leaves a newer registration alone.
#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/core/single_instance.h"
#include "platform/core/time.h"

using namespace engine;

namespace {
// Two managers are created and destroyed in turn while the shared instance pointer is checked
// after each step. Awake stores what the pointer held at that moment, which shows that
// registration comes before a manager's own Awake. A frame follows each change, because creation
// and destruction take effect while a frame runs.
class Manager : public SingleInstance<Manager> {
public:
  Manager* seenInAwake = nullptr;

protected:
  void Awake() override { seenInAwake = instance; }
};
}  // namespace

TEST(SingleInstance, RegisteredWhenCreatedClearedWhenDestroyed) {
  Time::Reset();
  Scene scene;
  SceneObject* a = scene.CreateObject("A");
  Manager& first = a->AddComponent<Manager>();
  EXPECT_EQ(Manager::instance, nullptr) << "nothing is created before the scene begins";
  scene.Frame(1.f / 60);
  EXPECT_EQ(Manager::instance, &first);
  EXPECT_EQ(first.seenInAwake, &first) << "its own Awake already finds it";

  SceneObject* b = scene.CreateObject("B");
  Manager& second = b->AddComponent<Manager>();
  scene.Frame(1.f / 60);
  EXPECT_EQ(Manager::instance, &second) << "the newest copy wins";

  scene.Destroy(a);
  scene.Frame(1.f / 60);
  EXPECT_EQ(Manager::instance, &second) << "an older copy going away leaves it alone";

  scene.Destroy(b);
  scene.Frame(1.f / 60);
  // The older manager is already gone, so clearing the newest leaves null.
  EXPECT_EQ(Manager::instance, nullptr);
}
