// The command line shared by the build-time generators: TOOL OUTPUT_DIR [NAME...] writes
// OUTPUT_DIR/NAME.EXT for each named item (every item when no name is given); --list prints the
// names it knows. Exit status 0, 1 when a file cannot be written, 2 for a bad command line.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace tools {

// Items: a list of records with a `name` and a `make()`; write(path, made, error) writes one.
template <typename Items, typename Write>
int RunGenerator(int argc, char** argv, const char* tool, const char* kind, const char* extension,
                 const Items& items, Write write) {
  using Item = typename Items::value_type;
  if (argc == 2 && std::string(argv[1]) == "--list") {
    for (const Item& item : items) std::printf("%s\n", item.name.c_str());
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
    std::fprintf(stderr, "%s: cannot create %s: %s\n", tool, dir.c_str(), ec.message().c_str());
    return 1;
  }
  std::vector<const Item*> chosen;
  for (int i = 2; i < argc; ++i) {
    const Item* found = nullptr;
    for (const Item& item : items)
      if (item.name == argv[i]) found = &item;
    if (!found) {
      std::fprintf(stderr, "%s: unknown %s '%s' (try --list)\n", tool, kind, argv[i]);
      return 2;
    }
    chosen.push_back(found);
  }
  if (chosen.empty())
    for (const Item& item : items) chosen.push_back(&item);
  for (const Item* item : chosen) {
    std::string error;
    if (!write((dir / (item->name + extension)).string(), item->make(), error)) {
      std::fprintf(stderr, "%s: %s\n", tool, error.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace tools
