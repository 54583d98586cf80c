/*
 * Converts the lock list to its stored text and back, one number per piece, with no state between
 * calls.
 */
#include "catalogue/lock_list.h"

#include <charconv>

#include "platform/core/log.h"

std::string FormatLockList(const std::vector<int32_t>& list) {
  std::string out;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i) out += ';';
    out += std::to_string(list[i]);
  }
  return out;
}

std::vector<int32_t> ParseLockList(std::string_view text) {
  std::vector<int32_t> out;
  size_t start = 0;
  // With <=, a text ending in ";" still yields one last empty piece, which is skipped.
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view piece = text.substr(start, end - start);
    int32_t value = 0;
    const auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // from_chars stops at the first foreign character, so "5x" reads 5 but leaves ptr short of the
    // end.
    if (!piece.empty() && ec == std::errc() && ptr == piece.data() + piece.size()) {
      out.push_back(value);
    } else {
      engine::Log("LockedImage: skipped a piece that is not a whole number: \"" +
                  std::string(piece) + "\"");
    }
    start = end + 1;
  }
  return out;
}
