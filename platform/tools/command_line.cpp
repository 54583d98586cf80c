/*
 * Keeps a table of flags, walks the arguments against it and hands each value to the callback
 * stored in the matching row. Parsing and the usage text read the same table, so flags must be
 * added before either is asked for. Errors travel as text, with an empty string for success. The
 * number parsers below don't use the table; callbacks can call them to check a value.
 */
#include "platform/tools/command_line.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace engine {

// The value name must not be empty, because Parse takes a row with an empty one for a switch.
void CommandLine::Value(std::string name, std::string valueName, std::string help,
                        ApplyValue apply) {
  flags_.push_back({std::move(name), std::move(valueName), std::move(help), std::move(apply), {}});
}

void CommandLine::Switch(std::string name, std::string help, std::function<void()> apply) {
  flags_.push_back({std::move(name), {}, std::move(help), {}, std::move(apply)});
}

const CommandLine::Flag* CommandLine::Lookup(std::string_view name) const {
  for (const Flag& f : flags_)
    if (f.name == name) return &f;
  return nullptr;
}

// Callbacks run as their flags are met, so an error leaves the earlier flags applied, and a
// repeated flag is applied again.
std::string CommandLine::Parse(std::span<const std::string> args) const {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    if (!arg.starts_with("--")) return "unexpected argument '" + std::string(arg) + "'";
    std::string_view name = arg;
    std::optional<std::string_view> inlineValue;
    // Only the first '=' splits: "--a=b=c" gives the value "b=c", and "--a=" gives an empty value,
    // not a missing one.
    if (const size_t eq = arg.find('='); eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
    }
    const Flag* flag = Lookup(name);
    if (!flag) return "unknown flag '" + std::string(name) + "'";
    if (flag->valueName.empty()) {
      if (inlineValue) return flag->name + " takes no value";
      flag->applySwitch();
      continue;
    }
    std::string_view value;
    if (inlineValue) {
      value = *inlineValue;
    } else if (i + 1 < args.size()) {
      // The next argument is taken whatever it looks like, even with a leading "--"; advancing i
      // keeps it from being parsed as a flag.
      value = args[++i];
    } else {
      return flag->name + " needs a value (" + flag->valueName + ")";
    }
    if (std::string error = flag->applyValue(value); !error.empty())
      return flag->name + ": " + error;
  }
  return {};
}

std::string CommandLine::Usage(std::string_view program) const {
  std::string out = "usage: " + std::string(program) + " [flags]\n";
  for (const Flag& f : flags_) {
    std::string left = "  " + f.name + (f.valueName.empty() ? "" : " " + f.valueName);
    if (left.size() < 28)
      left.resize(28, ' ');
    else
      left += "  ";
    out += left + f.help + "\n";
  }
  return out;
}

bool ParseInt(std::string_view text, long long& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // Requiring ptr to reach the end refuses "12px", though out already holds 12 by then.
  return !text.empty() && ec == std::errc() && ptr == end;
}

bool ParseFloat(std::string_view text, float& out) {
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
  // Older libc++ (the browser build's) has no from_chars for floats; strtof reads the same
  // decimal forms once what from_chars refuses (spaces, a '+', hexadecimal) is refused first.
  if (text.empty() || text.front() == '+' ||
      std::isspace(static_cast<unsigned char>(text.front())) ||
      text.find_first_of("xX") != std::string_view::npos)
    return false;
  const std::string copy(text);
  char* stop = nullptr;
  // strtof sets errno on a range error but doesn't clear it on success.
  errno = 0;
  out = std::strtof(copy.c_str(), &stop);
  return errno == 0 && stop == copy.c_str() + copy.size() && std::isfinite(out);
#else
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc() && ptr == end && std::isfinite(out);
#endif
}

bool ParseSize(std::string_view text, int& width, int& height) {
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  long long w = 0, h = 0;
  // 16384 is beyond any display and keeps the pixel count far from overflowing an int.
  if (!ParseInt(text.substr(0, x), w) || !ParseInt(text.substr(x + 1), h)) return false;
  // Checked before the narrowing casts; width and height stay untouched on failure.
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

}  // namespace engine
