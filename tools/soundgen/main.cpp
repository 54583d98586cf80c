// Writes the game's sound clips: colorbook_soundgen OUTPUT_DIR NAME... writes OUTPUT_DIR/NAME.wav
// for each named clip (every clip when no name is given); --list prints the names it knows.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/soundgen/clips.h"
#include "tools/soundgen/wav.h"

int main(int argc, char** argv) {
  using soundgen::recipes;
  if (argc == 2 && std::string(argv[1]) == "--list") {
    for (const auto& r : recipes()) std::printf("%s\n", r.name.c_str());
    return 0;
  }
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR [NAME...] | --list\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "soundgen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  std::vector<const soundgen::Recipe*> chosen;
  for (int i = 2; i < argc; ++i) {
    const soundgen::Recipe* found = nullptr;
    for (const auto& r : recipes()) {
      if (r.name == argv[i]) found = &r;
    }
    if (!found) {
      std::fprintf(stderr, "soundgen: unknown clip '%s' (try --list)\n", argv[i]);
      return 2;
    }
    chosen.push_back(found);
  }
  if (chosen.empty()) {
    for (const auto& r : recipes()) chosen.push_back(&r);
  }
  for (const soundgen::Recipe* r : chosen) {
    std::string error;
    if (!soundgen::writeWav((dir / (r->name + ".wav")).string(), r->make(), error)) {
      std::fprintf(stderr, "soundgen: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
