// The stored lock list: any text parses to a list (bad pieces dropped), and a list written
// back parses to itself.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "catalogue/lock_list.h"
#include "platform/core/log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::SetLogEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<int32_t> list = ParseLockList(text);
  const std::string stored = FormatLockList(list);
  // The empty list is stored as the empty text, which the game reads without parsing.
  if (!list.empty() && ParseLockList(stored) != list) __builtin_trap();
  return 0;
}
