#include "platform/tools/script.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/tools/command_line.h"
#include "platform/tools/scene_dump.h"
#include "platform/tools/screen_rects.h"

namespace engine {

namespace {

// Limits that keep a typo from running for hours.
constexpr float kMaxFrames = 1'000'000;
constexpr float kMaxWaitSeconds = 3600;
constexpr double kMaxWaitFrames = 36'000'000;  // an hour at 0.1 ms a frame
constexpr float kMaxDragMoves = 10'000;
// The largest script file read; a recorded session of hours is a few megabytes.
constexpr std::streamsize kMaxScriptBytes = 16 << 20;

// Screenshots and dumps are written into the screenshot folder only: their NAME is one plain
// file name, never a path that could climb out of it or make folders.
std::string FileNameRefusal(std::string_view name) {
  if (name == "." || name == "..") return "'" + std::string(name) + "' is not a file name";
  for (const char c : name) {
    if (c == '/' || c == '\\')
      return "takes a file name inside the screenshot folder, without folders";
    if (static_cast<unsigned char>(c) < 0x20) return "a file name cannot hold control characters";
  }
  return {};
}

struct Syntax {
  std::string_view verb;
  int numbers;  // how many numbers follow
  bool text;    // the rest of the line (after the numbers) is a NAME or FILE
  std::string_view usage;
};

constexpr Syntax kCommands[] = {
    {"frames", 1, false, "frames N"},
    {"wait", 1, false, "wait SECONDS"},
    {"press", 2, false, "press X Y"},
    {"move", 2, false, "move X Y"},
    {"release", 2, false, "release X Y"},
    {"tap", 2, false, "tap X Y"},
    {"drag", 5, false, "drag X1 Y1 X2 Y2 N"},
    {"tap-object", 0, true, "tap-object NAME"},
    {"press-object", 0, true, "press-object NAME"},
    {"tap-object-if-active", 0, true, "tap-object-if-active NAME"},
    {"wait-active", 1, true, "wait-active SECONDS NAME"},
    {"wait-tappable", 1, true, "wait-tappable SECONDS NAME"},
    {"back", 0, false, "back"},
    {"screenshot", 0, true, "screenshot NAME"},
    {"dump", 0, true, "dump FILE"},
    {"expect-active", 0, true, "expect-active NAME"},
    {"expect-inactive", 0, true, "expect-inactive NAME"},
};

std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// "2.5 s", for messages.
std::string FormatSeconds(float seconds) {
  std::ostringstream text;
  text << seconds << " s";
  return text.str();
}

bool IsWholeNumber(float v) {
  return std::floor(v) == v;
}

// Range checks of the numbers; returns an error message or an empty string.
std::string CheckNumbers(const ScriptCommand& c) {
  const std::string& v = c.verb;
  if (v == "frames" &&
      (!IsWholeNumber(c.numbers[0]) || c.numbers[0] < 0 || c.numbers[0] > kMaxFrames))
    return "frames takes a whole number from 0 to 1000000";
  if (v == "wait" && (c.numbers[0] < 0 || c.numbers[0] > kMaxWaitSeconds))
    return "wait takes seconds from 0 to 3600";
  if ((v == "wait-active" || v == "wait-tappable") &&
      (c.numbers[0] < 0 || c.numbers[0] > kMaxWaitSeconds))
    return v + " takes seconds from 0 to 3600 before the NAME";
  if (v == "drag" &&
      (!IsWholeNumber(c.numbers[4]) || c.numbers[4] < 1 || c.numbers[4] > kMaxDragMoves))
    return "drag takes a whole number of moves from 1 to 10000";
  return {};
}

// Parses one line; an empty verb means a blank or comment line.
std::string ParseLine(std::string_view raw, int lineNumber, ScriptCommand& out) {
  std::string_view line = raw;
  if (const size_t hash = line.find('#'); hash != std::string_view::npos)
    line = line.substr(0, hash);
  line = Trim(line);
  out = ScriptCommand{};
  out.line = lineNumber;
  if (line.empty()) return {};
  const size_t space = line.find_first_of(" \t");
  const std::string_view verb = line.substr(0, space);
  std::string_view rest = space == std::string_view::npos ? "" : Trim(line.substr(space));
  const Syntax* syntax = nullptr;
  for (const Syntax& s : kCommands)
    if (s.verb == verb) syntax = &s;
  if (!syntax) return "unknown command '" + std::string(verb) + "'";
  out.verb = verb;
  // The numbers come first, so that a NAME may hold spaces and digits ("Image 0").
  if (syntax->text && syntax->numbers > 0) {
    const size_t end = rest.find_first_of(" \t");
    const std::string word(rest.substr(0, end));
    float value = 0;
    if (rest.empty() || end == std::string_view::npos)
      return "expected " + std::string(syntax->usage);
    if (!ParseFloat(word, value))
      return "'" + word + "' is not a number; expected " + std::string(syntax->usage);
    out.numbers.push_back(value);
    out.text = Trim(rest.substr(end));
    return CheckNumbers(out);
  }
  if (syntax->text) {
    if (rest.empty()) return "expected " + std::string(syntax->usage);
    out.text = rest;
    if (verb == "screenshot" || verb == "dump") {
      if (std::string refusal = FileNameRefusal(rest); !refusal.empty())
        return std::string(verb) + " " + refusal;
    }
    return {};
  }
  std::istringstream words{std::string(rest)};
  std::string word;
  while (words >> word) {
    float value = 0;
    if (!ParseFloat(word, value))
      return "'" + word + "' is not a number; expected " + std::string(syntax->usage);
    out.numbers.push_back(value);
  }
  if (int(out.numbers.size()) != syntax->numbers) return "expected " + std::string(syntax->usage);
  return CheckNumbers(out);
}

// Objects that a script NAME means: by path when it has a '/', else every object of that name.
std::vector<SceneObject*> Named(Scene& scene, const std::string& name) {
  std::vector<SceneObject*> found;
  if (name.find('/') != std::string::npos) {
    if (SceneObject* o = scene.FindPath(name)) found.push_back(o);
    return found;
  }
  for (SceneObject* o : scene.AllObjects())
    if (o->name() == name) found.push_back(o);
  return found;
}

bool IsInside(const SceneObject* o, const SceneObject* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

}  // namespace

std::optional<Script> ParseScript(std::string_view text, std::string name, std::string& error) {
  Script script{std::move(name), {}};
  int lineNumber = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    ++lineNumber;
    ScriptCommand command;
    if (std::string e = ParseLine(text.substr(start, end - start), lineNumber, command);
        !e.empty()) {
      error = script.name + ":" + std::to_string(lineNumber) + ": " + e;
      return std::nullopt;
    }
    if (!command.verb.empty()) script.commands.push_back(std::move(command));
    start = end + 1;
  }
  return script;
}

std::optional<Script> LoadScript(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read the script '" + file.string() + "'";
    return std::nullopt;
  }
  // Read with a bound, so that an endless file (a device, a pipe) cannot take all memory.
  std::string text(static_cast<size_t>(kMaxScriptBytes) + 1, '\0');
  in.read(text.data(), kMaxScriptBytes + 1);
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > static_cast<size_t>(kMaxScriptBytes)) {
    error = "the script '" + file.string() + "' is larger than " +
            std::to_string(kMaxScriptBytes >> 20) + " MB";
    return std::nullopt;
  }
  return ParseScript(text, file.string(), error);
}

std::string ScriptPlayer::OutputFile(const std::string& name, std::filesystem::path* file) const {
  std::error_code ec;
  const std::filesystem::path folder = screenshotDir_.empty() ? "." : screenshotDir_;
  // The folder the player was given may be made; nothing below it.
  std::filesystem::create_directories(folder, ec);
  *file = folder / name;
  // A link planted under the name would carry the write elsewhere.
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(*file, ec)))
    return std::string("'")
        .append(file->string())
        .append("' is a link; screenshots and dumps replace only files");
  return {};
}

ScriptResult ScriptPlayer::Run(const Script& script) {
  for (const ScriptCommand& c : script.commands) {
    std::string error = host_.closing() ? "the program closed before the script ended" : Execute(c);
    if (!error.empty()) return {false, script.name + ":" + std::to_string(c.line) + ": " + error};
  }
  return {};
}

ScriptResult ScriptPlayer::RunLine(std::string_view line) {
  std::string error;
  auto script = ParseScript(line, "line", error);
  if (!script) return {false, error};
  return Run(*script);
}

void ScriptPlayer::Pointer(PointerAction action, Vec2 window) {
  host_.QueuePointer(action, window);
  host_.StepFrame();
}

std::string ScriptPlayer::OnScreen(const std::string& name, ScreenRect* rect,
                                   SceneObject** object) {
  bool anyActive = false;
  for (SceneObject* o : Named(host_.scene(), name)) {
    if (!o->activeInHierarchy()) continue;
    anyActive = true;
    if (auto found = ScreenRects::Find(*o)) {
      *rect = *found;
      if (object) *object = o;
      return {};
    }
  }
  if (!anyActive) return "no active object named '" + name + "'";
  return "the object '" + name + "' has no rectangle on screen";
}

std::string ScriptPlayer::PointerAt(const std::string& name, bool release) {
  ScreenRect rect;
  if (std::string why = OnScreen(name, &rect, nullptr); !why.empty()) return why;
  const Vec2 at = host_.ScreenToWindow(rect.center());
  Pointer(PointerAction::Down, at);
  if (release) Pointer(PointerAction::Up, at);
  return {};
}

std::string ScriptPlayer::NotTappable(const std::string& name,
                                      std::optional<ScreenRect>& lastFrame) {
  ScreenRect rect;
  SceneObject* object = nullptr;
  std::optional<ScreenRect> before = lastFrame;
  lastFrame.reset();
  if (std::string why = OnScreen(name, &rect, &object); !why.empty()) return why;
  lastFrame = rect;
  const Vec2 centre = rect.center();
  if (centre.x < 0 || centre.y < 0 || centre.x >= float(Screen::width) ||
      centre.y >= float(Screen::height))
    return "its centre is off the screen";
  // A control still sliding or growing in may leave the finger between press and release.
  if (!before || before->x != rect.x || before->y != rect.y || before->width != rect.width ||
      before->height != rect.height)
    return "it is moving";
  // Nothing that takes presses there (the sky of a world camera) lets the tap through too.
  const SceneObject* front = PressTargets::Frontmost(centre);
  if (!front || IsInside(front, object)) return {};
  return front->path() + " is in front of it";
}

std::string ScriptPlayer::WaitFor(float seconds, const std::function<std::string()>& notYet) {
  double elapsed = 0;
  for (int64_t frame = 0;; ++frame) {
    std::string why = notYet();
    if (why.empty()) return {};
    if (host_.closing()) return "the program closed while waiting: " + why;
    // The same tolerance and frame bound as wait's.
    if (elapsed >= seconds - 1e-5 || frame >= int64_t(kMaxWaitFrames)) return why;
    host_.StepFrame();
    elapsed += Time::unscaledDeltaTime;
  }
}

std::string ScriptPlayer::Execute(const ScriptCommand& c) {
  const std::string& v = c.verb;
  const std::vector<float>& n = c.numbers;
  if (v == "frames") {
    for (int i = 0; i < int(n[0]) && !host_.closing(); ++i) host_.StepFrame();
  } else if (v == "wait") {
    double elapsed = 0;
    // A hair of tolerance: 0.5 s at 1/60 s a frame is 30 frames, not 31.
    // Frame times have a floor (the program refuses a fixed one below 0.1 ms), and a wait no
    // more frames than the script allows in all, so every wait ends.
    for (int64_t frame = 0; elapsed < n[0] - 1e-5 && !host_.closing(); ++frame) {
      if (frame >= int64_t(kMaxWaitFrames))
        return "wait " + std::to_string(n[0]) + " did not end within " +
               std::to_string(int64_t(kMaxWaitFrames)) + " frames";
      host_.StepFrame();
      elapsed += Time::unscaledDeltaTime;
    }
  } else if (v == "press") {
    Pointer(PointerAction::Down, {n[0], n[1]});
  } else if (v == "move") {
    Pointer(PointerAction::Move, {n[0], n[1]});
  } else if (v == "release") {
    Pointer(PointerAction::Up, {n[0], n[1]});
  } else if (v == "tap") {
    Pointer(PointerAction::Down, {n[0], n[1]});
    Pointer(PointerAction::Up, {n[0], n[1]});
  } else if (v == "drag") {
    const Vec2 from{n[0], n[1]}, to{n[2], n[3]};
    const int moves = int(n[4]);
    Pointer(PointerAction::Down, from);
    for (int i = 1; i <= moves; ++i)
      Pointer(PointerAction::Move, Vec2::Lerp(from, to, float(i) / moves));
    Pointer(PointerAction::Up, to);
  } else if (v == "back") {
    host_.QueueBackKey();
    host_.StepFrame();
  } else if (v == "tap-object" || v == "press-object") {
    return PointerAt(c.text, v == "tap-object");
  } else if (v == "tap-object-if-active") {
    // A panel that only some starts show (a first start's question) is answered when it is
    // there; otherwise no frame runs.
    for (SceneObject* o : Named(host_.scene(), c.text))
      if (o->activeInHierarchy()) return PointerAt(c.text, true);
  } else if (v == "wait-active") {
    const std::string why = WaitFor(n[0], [&]() -> std::string {
      for (SceneObject* o : Named(host_.scene(), c.text))
        if (o->activeInHierarchy()) return {};
      return "no object named '" + c.text + "' is active";
    });
    if (!why.empty()) return why + " after " + FormatSeconds(n[0]);
  } else if (v == "wait-tappable") {
    std::optional<ScreenRect> lastFrame;
    const std::string why = WaitFor(n[0], [&] { return NotTappable(c.text, lastFrame); });
    if (!why.empty())
      return "'" + c.text + "' cannot be tapped after " + FormatSeconds(n[0]) + ": " + why;
  } else if (v == "screenshot" || v == "dump") {
    const bool screenshot = v == "screenshot";
    const std::string name = screenshot && std::filesystem::path(c.text).extension() != ".png"
                                 ? c.text + ".png"
                                 : c.text;
    std::filesystem::path file;
    if (std::string refusal = OutputFile(name, &file); !refusal.empty()) return refusal;
    return screenshot ? host_.WriteScreenshot(file) : WriteSceneDump(host_.scene(), file);
  } else if (v == "expect-active" || v == "expect-inactive") {
    const auto objects = Named(host_.scene(), c.text);
    if (objects.empty()) return "no object named '" + c.text + "'";
    const SceneObject* active = nullptr;
    for (SceneObject* o : objects)
      if (o->activeInHierarchy()) active = active ? active : o;
    if (v == "expect-active" && !active)
      return "expected '" + c.text + "' to be active, but " + objects[0]->path() + " is inactive" +
             (objects[0]->activeSelf() ? " (a parent is inactive)" : "");
    if (v == "expect-inactive" && active)
      return "expected '" + c.text + "' to be inactive, but " + active->path() + " is active";
  }
  return {};
}

}  // namespace engine
