// FieldTable: one list drives a component's copy and its reflection. A copy takes exactly the
// Copied fields, reflection visits exactly the Shown ones in the table's order, and a shown
// reference inside an instantiated subtree is re-pointed to the copy.
#include "platform/core/field_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/scene.h"

using namespace engine;

namespace {
class Owner : public Cloneable<Owner> {
public:
  float size = 1;                 // copied and shown
  int frameCount = 0;             // shown only: run-time state
  std::shared_ptr<int> shared;    // copied only: not a field a visitor knows
  SceneObject* target = nullptr;  // copied and shown: a reference
  std::unique_ptr<int> owned;     // neither: what makes the default copy impossible

  Owner() = default;
  Owner(const Owner& o);
  void Reflect(FieldVisitor& v) override;
};

constexpr FieldTable kFields(CopiedAndShown("size", &Owner::size),
                             Shown("frameCount", &Owner::frameCount),
                             Copied("shared", &Owner::shared),
                             CopiedAndShown("target", &Owner::target));

Owner::Owner(const Owner& o) : Cloneable<Owner>(o) {
  kFields.CopyInto(*this, o);
}
void Owner::Reflect(FieldVisitor& v) {
  kFields.Reflect(*this, v);
}

struct Names : FieldVisitor {
  std::vector<std::string> seen;
  void Field(std::string_view n, float&) override { seen.emplace_back(n); }
  void Field(std::string_view n, int&) override { seen.emplace_back(n); }
  void ObjectRef(std::string_view n, SceneObject*&) override { seen.emplace_back(n); }
};
}  // namespace

TEST(FieldTable, CopyTakesTheCopiedFieldsOnly) {
  Owner a;
  a.size = 5;
  a.frameCount = 9;
  a.shared = std::make_shared<int>(3);
  a.owned = std::make_unique<int>(4);
  const Owner b(a);
  EXPECT_EQ(b.size, 5);
  EXPECT_EQ(b.frameCount, 0);
  EXPECT_EQ(b.shared, a.shared);
  EXPECT_EQ(b.owned, nullptr);
}

TEST(FieldTable, ReflectionVisitsTheShownFieldsInOrder) {
  Owner a;
  Names names;
  a.Reflect(names);
  EXPECT_EQ(names.seen, (std::vector<std::string>{"size", "frameCount", "target"}));
}

TEST(FieldTable, InstantiateRepointsAShownReferenceInsideTheCopy) {
  Scene scene;
  SceneObject* root = scene.CreateObject("Root");
  SceneObject* child = scene.CreateObject("Child", root);
  Owner& original = root->AddComponent<Owner>();
  original.target = child;
  SceneObject* copy = scene.Instantiate(*root);
  Owner* copied = copy->GetComponent<Owner>();
  ASSERT_NE(copied, nullptr);
  ASSERT_EQ(copy->childCount(), 1);
  EXPECT_EQ(copied->target, copy->child(0));
}
