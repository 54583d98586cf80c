/*
 * Builds a small scene, dumps it to JSON through a script command and compares the parsed file
 * with the known values. One component reflects a field of each kind under test, and a provider
 * adds layout facts to one object. An object is destroyed and a parent switched off during setup,
 * so the dump must cope with a stale reference and an inactive hierarchy. A frame has to run
 * before the dump, since destruction takes effect only at its end. The last checks read the same
 * scene through the harness without a file.
 */
#include "platform/tools/scene_dump.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/scene.h"
#include "platform/tools/screen_rects.h"
#include "tests/harness/harness.h"

namespace engine {
namespace {

using nlohmann::json;

// The order matters: the dump writes the number of the enumerator, and the test expects 2 for
// Bucket.
enum class Tool { Brush, Pen, Bucket };

// One field of every kind a component can reflect.
class Everything : public Cloneable<Everything> {
public:
  bool flag = true;
  int count = 7;
  float ratio = 0.25f;
  // JSON has no NaN, so the dump must write null here.
  float broken = std::numeric_limits<float>::quiet_NaN();
  std::string label = "hello";
  Vec2 size{3, 4};
  Vec3 offset{1, 2, 3};
  ColorF tint{1, 0.5f, 0, 1};
  std::vector<int> ids{1, 2};
  Tool tool = Tool::Bucket;
  SceneObject* target = nullptr;
  SceneObject* gone = nullptr;
  SceneObject* none = nullptr;
  Component* peer = nullptr;

  // The names given here are the keys looked up in the dump. Pointers go through Ref, which yields
  // the path of the object, or of the object owning the component, rather than its contents.
  void Reflect(FieldVisitor& v) override {
    v.Field("flag", flag);
    v.Field("count", count);
    v.Field("ratio", ratio);
    v.Field("broken", broken);
    v.Field("label", label);
    v.Field("size", size);
    v.Field("offset", offset);
    v.Field("tint", tint);
    v.Field("ids", ids);
    v.Field("tool", tool);
    v.Ref("target", target);
    v.Ref("gone", gone);
    v.Ref("none", none);
    v.Ref("peer", peer);
  }
  std::string TypeName() const override { return "Everything"; }
};

TEST(SceneDump, WritesObjectsAndEveryKindOfField) {
  // The UI toolkit adds layout facts this way.
  ScopedProvider<ObjectFacts> facts([](SceneObject& o, FieldVisitor& v) {
    // The provider is asked about other objects too and adds nothing for them. Its "size" of 100
    // by 50 belongs to the object and must stay apart from the component's own "size" of 3 by 4.
    if (o.name() != "Holder") return;
    Vec2 anchored{10, 20}, size{100, 50};
    v.Field("anchoredPosition", anchored);
    v.Field("size", size);
  });
  Everything* e = nullptr;
  harness::Harness h([&](Scene& s) {
    SceneObject* panel = s.CreateObject("Panel");
    panel->SetLocalPosition({5, 6, 0});
    SceneObject* holder = s.CreateObject("Holder", panel);
    holder->SetLocalPosition({1, 1, 0});
    e = &holder->AddComponent<Everything>();
    e->target = panel;
    e->gone = s.CreateObject("Doomed");
    // The component refers to itself, so a dump that followed references instead of naming them
    // would go round in circles.
    e->peer = e;
    s.Destroy(e->gone);
    // Switches off the parent only: Holder keeps activeSelf true while activeInHierarchy becomes
    // false.
    panel->SetActive(false);
  });
  h.Step();  // the doomed object goes at the end of the frame

  // Into the screenshot folder, the harness's temporary folder.
  const std::filesystem::path file = h.tempDir() / "dump.json";
  ASSERT_TRUE(h.Run("dump dump.json").ok);
  std::ifstream in(file);
  const json dump = json::parse(in);
  // Panel and Holder remain, the parent first; the destroyed object is not listed.
  ASSERT_EQ(dump["objects"].size(), 2u);

  const json& holder = dump["objects"][1];
  EXPECT_EQ(holder["name"], "Holder");
  EXPECT_EQ(holder["path"], "Panel/Holder");
  EXPECT_EQ(holder["activeSelf"], true);
  EXPECT_EQ(holder["activeInHierarchy"], false);
  // The position includes the parent's: 5 + 1 and 6 + 1 give 6 and 7.
  EXPECT_EQ(holder["position"], json::array({6.f, 7.f, 0.f}));
  EXPECT_EQ(holder["anchoredPosition"], json::array({10.f, 20.f}));
  EXPECT_EQ(holder["size"], json::array({100.f, 50.f}));

  const json& c = holder["components"][0];
  EXPECT_EQ(c["type"], "Everything");
  const json& f = c["fields"];
  EXPECT_EQ(f["flag"], true);
  EXPECT_EQ(f["count"], 7);
  EXPECT_FLOAT_EQ(f["ratio"].get<float>(), 0.25f);
  EXPECT_TRUE(f["broken"].is_null());
  EXPECT_EQ(f["label"], "hello");
  EXPECT_EQ(f["size"], json::array({3.f, 4.f}));
  EXPECT_EQ(f["offset"], json::array({1.f, 2.f, 3.f}));
  EXPECT_EQ(f["tint"], json({{"r", 1.f}, {"g", 0.5f}, {"b", 0.f}, {"a", 1.f}}));
  EXPECT_EQ(f["ids"], json::array({1, 2}));
  EXPECT_EQ(f["tool"], 2);
  EXPECT_EQ(f["target"], "Panel");
  EXPECT_TRUE(f["gone"].is_null());  // destroyed: never followed
  EXPECT_TRUE(f["none"].is_null());
  EXPECT_EQ(f["peer"], "Panel/Holder");

  // The harness reads single fields the same way.
  EXPECT_EQ(h.Field("Panel/Holder", "Everything", "count"), 7);
  EXPECT_TRUE(h.Field("Panel/Holder", "Missing", "count").is_null());
  EXPECT_TRUE(h.Inspect("Nobody").is_null());
}

}  // namespace
}  // namespace engine
