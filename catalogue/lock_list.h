// The persistent form of the lock list: the indices of the locked pictures in decimal, joined
// by ";" ("2;5;7"; the empty list is the empty text).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

std::string FormatLockList(const std::vector<int32_t>& list);

// Reads a stored list. A piece that is not a decimal 32-bit integer is skipped with a log line
// (the game never writes one); the other pieces are kept in their order.
std::vector<int32_t> ParseLockList(std::string_view text);
