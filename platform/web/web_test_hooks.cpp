// What the page (the browser test) may ask the running game, by name, like the desktop's
// scripts: where an active object is on the canvas, an object as the scene dump writes it,
// and whether a settings key is stored.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "platform/core/scene.h"
#include "platform/store/settings_store.h"
#include "platform/tools/scene_dump.h"
#include "platform/tools/screen_rects.h"
#include "platform/web/web_platform.h"

extern "C" {
// The centre of the active object NAME in CSS pixels of the canvas, as "x y"; "" when no
// active object of that name has a rectangle on screen.
EMSCRIPTEN_KEEPALIVE const char* cb_object_center(const char* name) {
  static std::string answer;
  answer.clear();
  engine::Scene* scene = engine::Scene::current();
  engine::WebPlatform* platform = engine::WebPlatform::current();
  if (!scene || !name || !platform) return answer.c_str();
  engine::SceneObject* object = scene->Find(name);
  if (!object) return answer.c_str();
  if (auto rect = engine::ScreenRects::Find(*object)) {
    const engine::Vec2 css = platform->geometry().ScreenToCss(rect->center());
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f", css.x, css.y);
    answer = text;
  }
  return answer.c_str();
}

// The active object NAME with its components' fields as JSON, as a script's dump
// writes it; "" when there is none.
EMSCRIPTEN_KEEPALIVE const char* cb_object_dump(const char* name) {
  static std::string answer;
  answer.clear();
  engine::Scene* scene = engine::Scene::current();
  if (!scene || !name) return answer.c_str();
  if (engine::SceneObject* object = scene->Find(name))
    answer =
        engine::DumpObject(*object).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE int cb_has_setting(const char* key) {
  return key && engine::SettingsStore::Current().HasKey(key) ? 1 : 0;
}
}
