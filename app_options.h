// The program's command line: every flag the game understands, parsed into AppOptions.
// To add a flag: a field here and one row in BuildCommandLine (app_options.cpp).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

struct AppOptions {
  std::string dataDir;  // empty: SDL's per-user folder
  int windowWidth = 540;
  int windowHeight = 960;
  std::optional<float> dpi;      // overrides what the display reports
  std::optional<float> fixedDt;  // seconds per frame instead of real time
  std::string scriptFile;
  std::string screenshotDir;  // empty: the current folder
  std::optional<uint32_t> seed;
  bool exitAfterScript = false;
  bool offline = false;            // no network reachable: ads fail to load
  bool listNotifications = false;  // print the pending notifications and quit
  std::string configFile;          // empty: the built-in configuration
  std::string edition;             // a built-in edition by name (config/editions.h)
  std::optional<int> openPicture;  // open this picture straight into the painting screen
  std::string addPicture;          // make a colouring page of this image file at start
  bool help = false;
};

struct ParsedOptions {
  AppOptions options;
  std::string error;  // empty when the command line was good
};

// Exit statuses of the program.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // a script failed, or the platform could not start
inline constexpr int kExitUsage = 2;    // bad command line

ParsedOptions ParseAppOptions(std::span<const std::string> args);
std::string AppUsage(std::string_view program);
