// The log: plain lines without levels. Lines go to stderr and to every active LogCapture,
// so tests can assert on what the program said.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

void Log(std::string_view line);

// Collects every line logged while it lives (captures nest; each sees all lines).
class LogCapture {
public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  bool Contains(std::string_view text) const;  // some line contains text
  size_t Count(std::string_view line) const;   // lines equal to line
  void Clear() { lines_.clear(); }

private:
  friend void Log(std::string_view line);
  std::vector<std::string> lines_;
};

// Silences stderr echo (captures still see lines); for tests that log on purpose.
void SetLogEcho(bool echo);

}  // namespace engine
