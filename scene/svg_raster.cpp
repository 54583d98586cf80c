/*
 * Turns an SVG into a PNG by running rsvg-convert and waiting for it to finish, then hands back
 * the PNG's path in a cache folder. A later call for the same unchanged file finds that PNG and
 * starts no process.
 */
#include "scene/svg_raster.h"

#include <spawn.h>
#include <sys/wait.h>

#include <functional>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

std::optional<fs::path> RasterizeSvg(const fs::path& svg, std::string& error) {
  std::error_code ec;
  const fs::path cacheDir = fs::temp_directory_path(ec) / "colorbook-svg-cache";
  fs::create_directories(cacheDir, ec);
  const auto stamp = fs::last_write_time(svg, ec).time_since_epoch().count();
  // Path and modification time are hashed together, so an edited SVG gets a new file name and is
  // drawn again instead of showing its old PNG.
  const size_t key = std::hash<std::string>{}(fs::absolute(svg).string() + std::to_string(stamp));
  const fs::path out = cacheDir / (svg.stem().string() + "-" + std::to_string(key) + ".png");
  if (fs::exists(out, ec)) return out;

  // Arguments go straight to the program: a file name can never become a command.
  const std::string in = fs::absolute(svg).string(), outPath = out.string();
  std::vector<std::string> args = {
      "rsvg-convert", "--width", "1080", "--keep-aspect-ratio", "--background-color", "white",
      "--output",     outPath,   in};
  std::vector<char*> argv;
  // These pointers reach into args, so args must stay unchanged until the spawn.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "rsvg-convert", nullptr, nullptr, argv.data(), environ) != 0) {
    error = "cannot run rsvg-convert to read " + svg.string() + " (install librsvg2-bin)";
    return std::nullopt;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !fs::exists(out, ec)) {
    error = "rsvg-convert could not read " + svg.string();
    // A half-written PNG must go, or the exists check above would return it as finished next time.
    fs::remove(out, ec);
    return std::nullopt;
  }
  return out;
}
