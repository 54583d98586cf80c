// A small table-driven command-line parser: each flag is one row with its help text and the code
// that applies its value, so adding a flag is adding a row. Unknown flags, missing values and
// stray arguments are errors with a message; nothing is silently ignored.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class CommandLine {
public:
  // Applies a flag's value; returns an error message, or an empty string when the value is good.
  using ApplyValue = std::function<std::string(std::string_view value)>;

  // A flag that takes a value: "--name VALUE" or "--name=VALUE".
  void Value(std::string name, std::string valueName, std::string help, ApplyValue apply);
  // A flag without a value.
  void Switch(std::string name, std::string help, std::function<void()> apply);

  // Parses the arguments after the program name; returns an error message or an empty string.
  std::string Parse(std::span<const std::string> args) const;
  // The usage text: one line per flag, in the order they were added.
  std::string Usage(std::string_view program) const;

private:
  struct Flag {
    std::string name;       // with the leading "--"
    std::string valueName;  // empty for a switch
    std::string help;
    ApplyValue applyValue;
    std::function<void()> applySwitch;
  };
  const Flag* Lookup(std::string_view name) const;

  std::vector<Flag> flags_;
};

// Value parsers shared by the flag tables; each returns false on anything but a clean number.
bool ParseInt(std::string_view text, long long& out);
bool ParseFloat(std::string_view text, float& out);
// "WxH" with two positive integers.
bool ParseSize(std::string_view text, int& width, int& height);

}  // namespace engine
