// Hierarchy, sibling order, transforms, lookup, Instantiate with re-pointed references, random.
#include <gtest/gtest.h>

#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

using namespace engine;

namespace {
// Small object trees are built by hand and then checked for order, position, lookup, copying and
// timed removal; the last test covers random ranges. Holder gives the copy test one reference to
// an object, one to a component and a plain value. Its Reflect lists all three, which lets
// Instantiate find the references and point them into the copy.
struct Holder : Cloneable<Holder> {
  SceneObject* target = nullptr;
  Holder* peer = nullptr;
  int value = 0;
  void Reflect(FieldVisitor& v) override {
    v.Ref("target", target);
    v.Ref("peer", peer);
    v.Field("value", value);
  }
};
}  // namespace

TEST(SceneGraph, SiblingOrder) {
  Scene scene;
  SceneObject* p = scene.CreateObject("P");
  SceneObject* a = scene.CreateObject("A", p);
  SceneObject* b = scene.CreateObject("B", p);
  SceneObject* c = scene.CreateObject("C", p);
  EXPECT_EQ(c->siblingIndex(), 2);
  c->SetAsFirstSibling();
  EXPECT_EQ(p->child(0), c);
  a->SetAsLastSibling();
  EXPECT_EQ(p->child(2), a);
  // The order is now C, B, A. Index 99 is cut to the last valid one, 2, which leaves C, A, B.
  b->SetSiblingIndex(99);  // clamped
  EXPECT_EQ(b->siblingIndex(), 2);
}

TEST(SceneGraph, WorldPositionFollowsParents) {
  Scene scene;
  SceneObject* p = scene.CreateObject("P");
  p->SetLocalPosition({10, 20, 0});
  p->SetLocalScale({2, 2, 1});
  SceneObject* c = scene.CreateObject("C", p);
  c->SetLocalPosition({1, 1, 0});
  // The parent's scale applies before its position: 10 + 2 * 1 = 12 and 20 + 2 * 1 = 22.
  EXPECT_EQ(c->position(), (Vec3{12, 22, 0}));
  c->SetPosition({0, 0, 0});
  // Setting a world position works backwards through the parent: (0 - 10) / 2 = -5 and (0 - 20) /
  // 2 = -10.
  EXPECT_EQ(c->localPosition(), (Vec3{-5, -10, 0}));
  p->SetLocalEulerAngles({0, 0, 90});
  const Vec3 w = c->position();
  // Local (-5, -10) scaled by 2 is (-10, -20); turned a quarter anticlockwise, (20, -10).
  EXPECT_NEAR(w.x, 30, 1e-4);
  // The parent's position (10, 20) is added to the turned offset (20, -10), giving (30, 10).
  EXPECT_NEAR(w.y, 10, 1e-4);
  SceneObject* other = scene.CreateObject("Other");
  other->SetLocalPosition({100, 0, 0});
  c->SetLocalPosition({1, 0, 0});
  const Vec3 before = c->position();
  // Passing true keeps the world position. The child is at (10, 22), so under a parent at (100, 0)
  // its local position has to become (-90, 22).
  c->SetParent(other, true);
  EXPECT_NEAR(c->position().x, before.x, 1e-4);
  EXPECT_NEAR(c->position().y, before.y, 1e-4);
}

TEST(SceneGraph, FindSeesOnlyActiveObjects) {
  Scene scene;
  SceneObject* p = scene.CreateObject("Panel");
  scene.CreateObject("Button", p);
  EXPECT_NE(scene.Find("Button"), nullptr);
  // Only the panel is switched off; the button is hidden from Find because its parent is inactive.
  // FindPath still reaches it.
  p->SetActive(false);
  EXPECT_EQ(scene.Find("Button"), nullptr);
  EXPECT_NE(scene.FindPath("Panel/Button"), nullptr);
  EXPECT_EQ(scene.FindPath("Panel/Button")->path(), "Panel/Button");
}

TEST(SceneGraph, InstantiateRepointsInsideReferencesOnly) {
  Scene scene;
  SceneObject* outside = scene.CreateObject("Outside");
  SceneObject* tmpl = scene.CreateObject("Tile");
  tmpl->SetActive(false);
  SceneObject* icon = scene.CreateObject("Icon", tmpl);
  Holder& h = tmpl->AddComponent<Holder>();
  Holder& iconHolder = icon->AddComponent<Holder>();
  h.target = icon;
  h.peer = &iconHolder;
  h.value = 7;
  // This reference leaves the template's subtree, so the copy must keep it unchanged.
  iconHolder.target = outside;
  scene.Begin();

  SceneObject* copy = scene.Instantiate(*tmpl, outside);
  ASSERT_NE(copy, tmpl);
  EXPECT_EQ(copy->parent(), outside);
  EXPECT_FALSE(copy->activeSelf()) << "keeps the template's own flag";
  Holder* ch = copy->GetComponent<Holder>();
  ASSERT_NE(ch, nullptr);
  EXPECT_EQ(ch->value, 7);
  EXPECT_EQ(ch->target, copy->child(0)) << "inside reference points at the copy";
  EXPECT_EQ(ch->peer, copy->child(0)->GetComponent<Holder>());
  EXPECT_EQ(copy->child(0)->GetComponent<Holder>()->target, outside) << "outside stays";
  EXPECT_EQ(h.target, icon) << "template untouched";
}

TEST(SceneGraph, DelayedDestroy) {
  Time::Reset();
  Scene scene;
  SceneObject* o = scene.CreateObject("Burst");
  scene.Destroy(o, 0.5f);
  // After 29 frames about 0.483 s have passed, short of the 0.5 s delay. The thirtieth frame
  // reaches it.
  for (int i = 0; i < 29; ++i) scene.Frame(1.f / 60);
  EXPECT_NE(scene.Find("Burst"), nullptr);
  scene.Frame(1.f / 60);
  EXPECT_EQ(scene.Find("Burst"), nullptr);
}

TEST(RandomNumbers, RangesAndSeeding) {
  Random::Seed(42);
  const float first = Random::Range(0.f, 1.f);
  Random::Seed(42);
  EXPECT_EQ(Random::Range(0.f, 1.f), first);
  for (int i = 0; i < 1000; ++i) {
    const float f = Random::Range(-2.f, 3.f);
    EXPECT_GE(f, -2.f);
    EXPECT_LE(f, 3.f);
    // The whole-number range leaves out its upper end, so this gives 1, 2 or 3, while the float
    // range above may touch both ends.
    const int n = Random::Range(1, 4);
    EXPECT_GE(n, 1);
    EXPECT_LT(n, 4);
  }
  // An empty or reversed range returns its first argument.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);
  EXPECT_EQ(Random::Range(1, 2), 1);
}
