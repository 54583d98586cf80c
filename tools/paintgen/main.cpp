// Writes the paint textures: colorbook_paintgen OUTPUT_DIR NAME... writes OUTPUT_DIR/NAME.png for
// each named texture (every texture when no name is given); --list prints the names it knows.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/paintgen/textures.h"

int main(int argc, char** argv) {
  using paintgen::textures;
  if (argc == 2 && std::string(argv[1]) == "--list") {
    for (const auto& t : textures()) std::printf("%s\n", t.name.c_str());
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
    std::fprintf(stderr, "paintgen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  std::vector<const paintgen::Texture*> chosen;
  for (int i = 2; i < argc; ++i) {
    const paintgen::Texture* found = nullptr;
    for (const auto& t : textures()) {
      if (t.name == argv[i]) found = &t;
    }
    if (!found) {
      std::fprintf(stderr, "paintgen: unknown texture '%s' (try --list)\n", argv[i]);
      return 2;
    }
    chosen.push_back(found);
  }
  if (chosen.empty()) {
    for (const auto& t : textures()) chosen.push_back(&t);
  }
  for (const paintgen::Texture* t : chosen) {
    std::string error;
    if (!paintgen::writePng((dir / (t->name + ".png")).string(), t->make(), error)) {
      std::fprintf(stderr, "paintgen: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
