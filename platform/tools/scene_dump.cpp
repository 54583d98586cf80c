/*
 * Turns a scene, or one object of it, into JSON. A first walk over the scene collects the
 * addresses of its objects and components; a second writes each object, with one visitor handling
 * both the facts of other layers and the fields of components. References are looked up among
 * those addresses before they are followed.
 */
#include "platform/tools/scene_dump.h"

#include <cmath>
#include <fstream>
#include <unordered_set>

#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/tools/screen_rects.h"

namespace engine {

namespace {

using nlohmann::json;

json ToJson(Vec2 v) {
  return json::array({v.x, v.y});
}
json ToJson(Vec3 v) {
  return json::array({v.x, v.y, v.z});
}

// What a reference may lead to: only pointers found here are followed, so a stale raw pointer
// in a component is written as null instead of being read.
struct LiveSet {
  std::unordered_set<const SceneObject*> objects;
  std::unordered_set<const Component*> components;

  // A snapshot of addresses: it holds only while no object or component is added or destroyed, so
  // build it right before the dump that uses it.
  explicit LiveSet(Scene& scene) {
    for (SceneObject* o : scene.AllObjects()) {
      objects.insert(o);
      for (auto& c : o->components()) components.insert(c.get());
    }
  }
};

// Writes each visited field into a JSON object.
class JsonWriter : public FieldVisitor {
public:
  // Keeps references to both arguments, so they must outlive the writer. A field name visited
  // twice keeps the later value.
  JsonWriter(json& out, const LiveSet& live) : out_(out), live_(live) {}

  void Field(std::string_view n, bool& v) override { out_[std::string(n)] = v; }
  void Field(std::string_view n, int& v) override { out_[std::string(n)] = v; }
  void Field(std::string_view n, float& v) override {
    // JSON has no NaN or infinity; null says the value is not a number.
    out_[std::string(n)] = std::isfinite(v) ? json(v) : json(nullptr);
  }
  void Field(std::string_view n, std::string& v) override { out_[std::string(n)] = v; }
  void Field(std::string_view n, Vec2& v) override { out_[std::string(n)] = ToJson(v); }
  void Field(std::string_view n, Vec3& v) override { out_[std::string(n)] = ToJson(v); }
  void Field(std::string_view n, ColorF& c) override {
    out_[std::string(n)] = {{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}};
  }
  void Field(std::string_view n, std::vector<int>& v) override { out_[std::string(n)] = v; }
  void ObjectRef(std::string_view n, SceneObject*& o) override {
    // The lookup compares the address alone, and path() runs only after it succeeds.
    out_[std::string(n)] = o && live_.objects.contains(o) ? json(o->path()) : json(nullptr);
  }
  void ComponentRef(std::string_view n, Component*& c) override {
    // The path is that of the owning object, so references to two components of one object read
    // the same.
    out_[std::string(n)] =
        c && live_.components.contains(c) ? json(c->object().path()) : json(nullptr);
  }
  using FieldVisitor::Field;

private:
  json& out_;
  const LiveSet& live_;
};

json Dump(SceneObject& o, const LiveSet& live) {
  json j;
  j["name"] = o.name();
  j["path"] = o.path();
  j["activeSelf"] = o.activeSelf();
  j["activeInHierarchy"] = o.activeInHierarchy();
  j["position"] = ToJson(o.position());
  json facts = json::object();
  JsonWriter factWriter(facts, live);
  ObjectFacts::Visit(o, factWriter);
  // Facts land beside the built-in keys: one called "position" replaces the value set above, while
  // one called "components" is itself overwritten below.
  for (auto& [key, value] : facts.items()) j[key] = value;
  json components = json::array();
  for (auto& c : o.components()) {
    // Starts as an object so that a component reflecting nothing gives {} and not null.
    json fields = json::object();
    JsonWriter writer(fields, live);
    c->Reflect(writer);
    components.push_back({{"type", c->TypeName()}, {"enabled", c->enabled()}, {"fields", fields}});
  }
  j["components"] = std::move(components);
  return j;
}

}  // namespace

json DumpScene(Scene& scene) {
  const LiveSet live(scene);
  json objects = json::array();
  for (SceneObject* o : scene.AllObjects()) objects.push_back(Dump(*o, live));
  const json screen = {{"width", Screen::width}, {"height", Screen::height}, {"dpi", Screen::dpi}};
  return {{"frame", scene.frameCount()}, {"screen", screen}, {"objects", std::move(objects)}};
}

json DumpObject(SceneObject& object) {
  // The set covers the whole scene, so references to other objects still resolve; the temporary
  // lives until Dump returns.
  return Dump(object, LiveSet(object.scene()));
}

std::string WriteSceneDump(Scene& scene, const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return "cannot write '" + file.string() + "'";
  // Names are not guaranteed to be UTF-8; bad bytes are replaced rather than failing the dump.
  out << DumpScene(scene).dump(2, ' ', false, json::error_handler_t::replace) << '\n';
  // Closing flushes the buffered bytes, so a full disk shows in the check below instead of being
  // lost in the destructor.
  out.close();
  if (!out) return "cannot write '" + file.string() + "'";
  return {};
}

}  // namespace engine
