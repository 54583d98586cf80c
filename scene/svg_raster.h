// Line art given as SVG by an edition's configuration is rasterised at load time with
// rsvg-convert (run directly, never through a shell), into a cache folder beside the temp dir.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The PNG of the SVG at the canvas width (1080 px), or nullopt with an error message.
std::optional<std::filesystem::path> RasterizeSvg(const std::filesystem::path& svg,
                                                  std::string& error);
