// Input scripts: plain text, one command a line, '#' starts a comment, coordinates are window
// pixels from the top-left. The player drives a ScriptHost (the app, or the test harness), so
// scripts take exactly the path of real input.
//
//   frames N                   run N frames
//   wait S                     run frames until S seconds of frame time have passed
//   press X Y | move X Y | release X Y     one pointer event, then one frame
//   tap X Y                    press, one frame, release, one frame
//   drag X1 Y1 X2 Y2 N         press, N evenly spaced moves, release (a frame after each)
//   tap-object NAME | press-object NAME    the same at the centre of the active object NAME
//   tap-object-if-active NAME  tap-object when an object NAME is active, else nothing (no frame)
//   wait-active S NAME         run frames until an object NAME is active, failing after S seconds
//   wait-tappable S NAME       the same until a tap on NAME would reach it: it is active, its
//                              centre on the screen, it stands still (where it was a frame
//                              earlier), and nothing in front of its centre takes the press
//   back                       the system's back key, then one frame
//   screenshot NAME            NAME.png of the last frame, in the screenshot folder
//   dump FILE                  JSON of the whole scene, in the screenshot folder
//   expect-active NAME | expect-inactive NAME
// Limits: a script file of at most 16 MB; screenshot and dump names are plain file names (no
// folders, no ".."), written only inside the screenshot folder and never through a link.
//
// NAME is the rest of the line; a NAME with '/' is a path from the top of the scene.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/vec.h"
#include "platform/tools/pointer_action.h"
#include "platform/tools/screen_rects.h"

namespace engine {

class Scene;
class SceneObject;

struct ScriptCommand {
  int line = 0;
  std::string verb;
  std::vector<float> numbers;
  std::string text;  // NAME or FILE
};

struct Script {
  std::string name;  // the file, for messages
  std::vector<ScriptCommand> commands;
};

// Parses script text; on the first bad line returns nothing and sets error to "name:line: why".
std::optional<Script> ParseScript(std::string_view text, std::string name, std::string& error);
std::optional<Script> LoadScript(const std::filesystem::path& file, std::string& error);

// What a script needs from the program running it.
class ScriptHost {
public:
  virtual ~ScriptHost() = default;
  virtual Scene& scene() = 0;
  virtual void StepFrame() = 0;
  // Pointer events at window positions; they take effect in the next frame.
  virtual void QueuePointer(PointerAction action, Vec2 window) = 0;
  // The system's back key; it takes effect in the next frame.
  virtual void QueueBackKey() = 0;
  virtual Vec2 ScreenToWindow(Vec2 screen) const = 0;
  // Writes a PNG of the last frame; returns an error message or an empty string.
  virtual std::string WriteScreenshot(const std::filesystem::path& file) = 0;
  // True when the program is closing (the window was closed): the script stops.
  virtual bool closing() const = 0;
};

struct ScriptResult {
  bool ok = true;
  std::string message;  // "file:line: why" when not ok
};

class ScriptPlayer {
public:
  ScriptPlayer(ScriptHost& host, std::filesystem::path screenshotDir = {})
      : host_(host), screenshotDir_(std::move(screenshotDir)) {}

  // Runs every command; stops at the first failure.
  ScriptResult Run(const Script& script);
  // Parses and runs one line (tests, the harness).
  ScriptResult RunLine(std::string_view line);

private:
  // Returns an error message or an empty string.
  std::string Execute(const ScriptCommand& c);
  std::string PointerAt(const std::string& name, bool release);
  // The first active object NAME with a rectangle on screen, or why there is none.
  std::string OnScreen(const std::string& name, ScreenRect* rect, SceneObject** object);
  // Why a tap on NAME would not reach it now, or an empty string; lastFrame is where it was
  // when last asked (a frame earlier), and becomes where it is now.
  std::string NotTappable(const std::string& name, std::optional<ScreenRect>& lastFrame);
  // Runs frames until notYet() has no reason left, for at most seconds of frame time; returns
  // its last reason when the time is up.
  std::string WaitFor(float seconds, const std::function<std::string()>& notYet);
  // Where a screenshot or dump called name goes, or why it may not be written.
  std::string OutputFile(const std::string& name, std::filesystem::path* file) const;
  void Pointer(PointerAction action, Vec2 window);

  ScriptHost& host_;
  std::filesystem::path screenshotDir_;
};

}  // namespace engine
