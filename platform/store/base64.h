// Base64 with the standard alphabet (A-Z a-z 0-9 + /), "=" padding and no line breaks.
// Decoding is strict: it accepts only the exact text Base64Encode produces for some bytes, so a
// stored value either round-trips or is refused.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::string Base64Encode(std::span<const uint8_t> bytes);

// nullopt on any character outside the alphabet (whitespace included), a length that is not a
// multiple of 4, "=" anywhere but the last one or two places, or non-zero bits left over in the
// last group (such text has a canonical twin and never comes from our encoder).
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

}  // namespace engine
