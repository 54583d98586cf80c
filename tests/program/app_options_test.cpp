/*
 * Checks how a list of command-line arguments becomes either options or an error message, without
 * starting the program. Every parse goes through one helper and gives a result holding both an
 * error text and the options, where an empty error means the line was accepted. Accepted lines are
 * compared value by value, refused ones by a fragment of their message.
 */
#include "app_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The list holds the arguments alone, with no program name in front: a lone "picture.png" at index
// 0 is refused, not skipped.
ParsedOptions Parse(std::vector<std::string> args) {
  return ParseAppOptions(args);
}

TEST(AppOptions, EveryFlagParses) {
  // Covers both spellings of a value: joined by an equals sign, as for --window, and as the next
  // argument, as for the others.
  const ParsedOptions p = Parse({"--data-dir", "/tmp/d", "--window=300x500", "--dpi", "326",
                                 "--fixed-dt", "0.02", "--script", "s.txt", "--screenshot-dir",
                                 "shots", "--seed", "4294967295", "--exit-after-script"});
  ASSERT_EQ(p.error, "");
  const AppOptions& o = p.options;
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.windowWidth, 300);
  EXPECT_EQ(o.windowHeight, 500);
  EXPECT_FLOAT_EQ(o.dpi.value(), 326);
  EXPECT_FLOAT_EQ(o.fixedDt.value(), 0.02f);
  EXPECT_EQ(o.scriptFile, "s.txt");
  EXPECT_EQ(o.screenshotDir, "shots");
  // The largest 32-bit unsigned value, 2^32 - 1; the table of refusals below holds the next one
  // up.
  EXPECT_EQ(o.seed.value(), 4294967295u);
  EXPECT_TRUE(o.exitAfterScript);
  EXPECT_FALSE(o.help);
  EXPECT_EQ(Parse({"--edition", "family"}).options.edition, "family");
}

TEST(AppOptions, DefaultsWithoutFlags) {
  const ParsedOptions p = Parse({});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.windowWidth, 540);
  EXPECT_EQ(p.options.windowHeight, 960);
  // These three are empty unless their flag was given, so a --dpi of 0 stays distinct from no
  // --dpi.
  EXPECT_FALSE(p.options.dpi || p.options.fixedDt || p.options.seed);
  EXPECT_TRUE(p.options.dataDir.empty());
}

TEST(AppOptions, RefusesBadCommandLines) {
  struct Case {
    std::vector<std::string> args;
    std::string error;  // a part of the message
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown flag '--bogus'"},
      {{"--window"}, "--window needs a value (WxH)"},
      {{"--window", "540"}, "--window: expected WIDTHxHEIGHT"},
      {{"--window", "0x960"}, "--window: expected"},
      {{"--window", "540x-1"}, "--window: expected"},
      {{"--window", "540x960x3"}, "--window: expected"},
      {{"--window", "99999x10"}, "--window: expected"},
      {{"--dpi", "-1"}, "--dpi: expected a number of 0 or more, got '-1'"},
      {{"--dpi", "lots"}, "--dpi: expected"},
      {{"--fixed-dt", "0"}, "--fixed-dt: expected seconds from 0.0001 to 1"},
      // So short a frame that no wait would ever end.
      {{"--fixed-dt", "1e-30"}, "--fixed-dt: expected seconds from 0.0001 to 1"},
      {{"--fixed-dt", "nan"}, "--fixed-dt: expected"},
      {{"--fixed-dt", "2"}, "--fixed-dt: expected"},
      {{"--seed", "-1"}, "--seed: expected an integer"},
      {{"--seed", "4294967296"}, "--seed: expected"},
      {{"--seed", "12abc"}, "--seed: expected"},
      {{"--data-dir="}, "--data-dir: expected a folder"},
      {{"--help=yes"}, "--help takes no value"},
      {{"picture.png"}, "unexpected argument 'picture.png'"},
      {{"--exit-after-script"}, "--exit-after-script needs --script"},
      {{"--edition", "deluxe"}, "--edition: expected a built-in edition (family), got 'deluxe'"},
      {{"--edition", "family", "--config", "x.json"}, "--edition and --config cannot be used"},
  };
  for (const Case& c : cases) {
    const ParsedOptions p = Parse(c.args);
    // An empty fragment would be found in any message, even that of an accepted line, so each row
    // needs some text. Each row also needs at least one argument, because the failure message
    // reads args[0].
    EXPECT_NE(p.error.find(c.error), std::string::npos)
        << "args[0]=" << c.args[0] << " gave '" << p.error << "'";
  }
}

TEST(AppOptions, UsageListsEveryFlag) {
  const std::string usage = AppUsage("colorbook");
  // Flags are searched for together with their value's placeholder, so changing either in the
  // usage text fails here.
  for (const char* flag :
       {"--data-dir DIR", "--window WxH", "--dpi N", "--fixed-dt S", "--script FILE",
        "--screenshot-dir DIR", "--seed N", "--exit-after-script", "--edition NAME", "--help"})
    EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}

}  // namespace
