// The editions built into the game, each a configuration file beside the built assets:
// "game.json" is the book as designed; the others extend it.
#pragma once

#include <array>
#include <string_view>

// The family edition: child-safe ads, the grown-ups' gate, forgiving tools (family.json).
inline constexpr std::array<std::string_view, 1> kBuiltInEditions = {"family"};

inline bool IsBuiltInEdition(std::string_view name) {
  for (std::string_view e : kBuiltInEditions)
    if (e == name) return true;
  return false;
}
