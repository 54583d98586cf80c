/*
 * Echoes log lines to stderr and copies them into the live LogCapture objects, which add
 * themselves to a shared list on construction and leave it on destruction.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {
std::vector<LogCapture*>& Captures() {
  static std::vector<LogCapture*> captures;
  return captures;
}
bool g_echo = true;
// Lines may come from helper threads (textures decoded side by side): one at a time.
std::mutex g_lines;
}  // namespace

// One lock covers the echo and the captures, so lines from several threads stay whole and reach
// both in the same order.
void Log(std::string_view line) {
  const std::lock_guard<std::mutex> lock(g_lines);
  if (g_echo) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  for (LogCapture* c : Captures()) c->lines_.emplace_back(line);
}

void SetLogEcho(bool echo) {
  g_echo = echo;
}

LogCapture::LogCapture() {
  Captures().push_back(this);
}
LogCapture::~LogCapture() {
  std::erase(Captures(), this);
}

bool LogCapture::Contains(std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

size_t LogCapture::Count(std::string_view line) const {
  return std::count(lines_.begin(), lines_.end(), line);
}

}  // namespace engine
