/*
 * Turns the program's arguments into an AppOptions and an error text. One table holds each flag's
 * name, help and handler, and both entry points build it afresh: ParseAppOptions runs it over the
 * arguments, AppUsage prints its help. The handlers write straight into the AppOptions they were
 * built with. A handler for a value returns an empty string to accept it or a message to refuse
 * it. Rules that join two flags are checked after the whole line is parsed.
 */
#include "app_options.h"

#include "config/editions.h"
#include "platform/tools/command_line.h"

namespace {

using engine::CommandLine;
using engine::ParseFloat;
using engine::ParseInt;
using engine::ParseSize;

// The flag table. Values are checked here so that a bad value is refused before anything starts.
CommandLine BuildCommandLine(AppOptions& o) {
  // The handlers keep a reference to o, so o must outlive the returned table.
  CommandLine cl;
  cl.Value("--data-dir", "DIR", "folder of the settings file (default: the per-user folder)",
           [&o](std::string_view v) -> std::string {
             // An empty dataDir already stands for the default folder, so an empty value is
             // refused rather than taken as that default.
             if (v.empty()) return "expected a folder";
             o.dataDir = v;
             return {};
           });
  cl.Value("--window", "WxH", "window size in pixels (default 540x960)",
           [&o](std::string_view v) -> std::string {
             if (!ParseSize(v, o.windowWidth, o.windowHeight))
               return "expected WIDTHxHEIGHT with sizes 1 to 16384, got '" + std::string(v) + "'";
             return {};
           });
  cl.Value("--dpi", "N", "screen density to report (default: the display's, 0 if unknown)",
           [&o](std::string_view v) -> std::string {
             float dpi = 0;
             if (!ParseFloat(v, dpi) || dpi < 0)
               return "expected a number of 0 or more, got '" + std::string(v) + "'";
             // Setting the optional makes an explicit 0 differ from leaving the flag out, which
             // keeps dpi empty.
             o.dpi = dpi;
             return {};
           });
  cl.Value("--fixed-dt", "S", "seconds per frame instead of real time (e.g. 0.016667)",
           [&o](std::string_view v) -> std::string {
             float dt = 0;
             // A floor keeps every timed wait finite: at 1e-30 s a frame, nothing ever ends.
             if (!ParseFloat(v, dt) || dt < 0.0001f || dt > 1)
               return "expected seconds from 0.0001 to 1, got '" + std::string(v) + "'";
             o.fixedDt = dt;
             return {};
           });
  cl.Value("--script", "FILE", "play an input script (see README: Scripts)",
           [&o](std::string_view v) -> std::string {
             // Refusing an empty name lets ParseAppOptions read an empty scriptFile as "no
             // --script given".
             if (v.empty()) return "expected a file";
             o.scriptFile = v;
             return {};
           });
  cl.Value("--screenshot-dir", "DIR", "folder for the script's screenshots (default: here)",
           [&o](std::string_view v) -> std::string {
             if (v.empty()) return "expected a folder";
             o.screenshotDir = v;
             return {};
           });
  cl.Value("--seed", "N", "seed of the random numbers (0 to 4294967295)",
           [&o](std::string_view v) -> std::string {
             // Parsed wider than the 32-bit field so that the range test comes before the cast:
             // 4294967296 is refused here, where the cast alone would turn it into 0.
             long long seed = 0;
             if (!ParseInt(v, seed) || seed < 0 || seed > 0xFFFFFFFFll)
               return "expected an integer from 0 to 4294967295, got '" + std::string(v) + "'";
             o.seed = static_cast<uint32_t>(seed);
             return {};
           });
  cl.Switch("--exit-after-script", "quit when the script ends (status 0 if it passed)",
            [&o] { o.exitAfterScript = true; });
  cl.Switch("--offline", "behave as if no network were reachable", [&o] { o.offline = true; });
  cl.Switch("--list-notifications", "print the pending notifications (UTC time, title, text)",
            [&o] { o.listNotifications = true; });
  cl.Value("--config", "FILE", "play an edition's configuration instead of the built-in one",
           [&o](std::string_view v) -> std::string {
             if (v.empty()) return "expected a file";
             o.configFile = v;
             return {};
           });
  cl.Value("--edition", "NAME", "play a built-in edition: family (child-safe ads, gated exits)",
           [&o](std::string_view v) -> std::string {
             if (!IsBuiltInEdition(v))
               return "expected a built-in edition (family), got '" + std::string(v) + "'";
             o.edition = v;
             return {};
           });
  cl.Value("--open-picture", "N", "open picture N straight into the painting screen",
           [&o](std::string_view v) -> std::string {
             long long n = 0;
             // The upper limit keeps the cast to int lossless. Whether such a picture exists is
             // not checked here.
             if (!ParseInt(v, n) || n < 0 || n > 100000)
               return "expected a picture number from 0, got '" + std::string(v) + "'";
             o.openPicture = static_cast<int>(n);
             return {};
           });
  cl.Value("--add-picture", "FILE",
           "make a colouring page of a JPEG or PNG photo at start (editions with OwnPictures)",
           [&o](std::string_view v) -> std::string {
             if (v.empty()) return "expected a file";
             o.addPicture = v;
             return {};
           });
  cl.Switch("--help", "show this help", [&o] { o.help = true; });
  return cl;
}

}  // namespace

ParsedOptions ParseAppOptions(std::span<const std::string> args) {
  ParsedOptions result;
  // The table is a temporary that is gone after this statement, so no handler still refers to
  // result when it is returned.
  result.error = BuildCommandLine(result.options).Parse(args);
  // Tested after parsing, so the two flags may come in either order. An earlier error is kept, not
  // overwritten.
  if (result.error.empty() && result.options.exitAfterScript && result.options.scriptFile.empty())
    result.error = "--exit-after-script needs --script";
  if (result.error.empty() && !result.options.edition.empty() && !result.options.configFile.empty())
    result.error = "--edition and --config cannot be used together";
  // On an error the options may be partly filled, so look at error before using them.
  return result;
}

std::string AppUsage(std::string_view program) {
  // Only gives the handlers something to refer to; printing the help needs no parsed values.
  AppOptions ignored;
  return BuildCommandLine(ignored).Usage(program);
}
