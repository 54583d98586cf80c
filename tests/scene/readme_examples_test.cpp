// Every script example in the README, played by the real program with the README's own
// command for it: each must end with status 0 and write the screenshots it names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/harness/program_run.h"

namespace {

namespace fs = std::filesystem;

struct Readme {
  std::map<std::string, std::string> scripts;      // file name -> text
  std::vector<std::vector<std::string>> commands;  // the arguments after the program's name
};

// Splits the README's indented code blocks into script examples (a block whose first line is
// "# NAME.txt: ...") and commands that start the program with --script.
Readme ReadReadme() {
  std::ifstream in(fs::path(COLORBOOK_SOURCE_DIR) / "README.md");
  std::vector<std::vector<std::string>> blocks;
  bool inBlock = false;
  for (std::string line; std::getline(in, line);) {
    const bool code = line.rfind("    ", 0) == 0;
    if (code && !inBlock) blocks.emplace_back();
    if (code) blocks.back().push_back(line.substr(4));
    inBlock = code;
  }
  Readme readme;
  for (const auto& block : blocks) {
    const std::string& first = block.front();
    if (first.rfind("# ", 0) == 0 && first.find(".txt: ") != std::string::npos) {
      std::string text;
      for (const std::string& l : block) text += l + "\n";
      readme.scripts[first.substr(2, first.find(".txt: ") + 4 - 2)] = text;
      continue;
    }
    std::string joined;
    for (std::string l : block) {
      const bool continues = !l.empty() && l.back() == '\\';
      if (continues) l.pop_back();
      joined += l + " ";
      if (continues) continue;
      std::istringstream words(joined);
      std::vector<std::string> args;
      bool afterProgram = false;
      for (std::string w; words >> w;) {
        if (afterProgram) args.push_back(w);
        afterProgram = afterProgram || w.ends_with("/colorbook");
      }
      for (const std::string& a : args)
        if (a == "--script") readme.commands.push_back(args);
      joined.clear();
    }
  }
  return readme;
}

std::string Flag(const std::vector<std::string>& args, const std::string& flag) {
  for (size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == flag) return args[i + 1];
  return "";
}

TEST(ReadmeExamples, EveryScriptRunsAsPrinted) {
  const Readme readme = ReadReadme();
  ASSERT_GE(readme.scripts.size(), 2u) << "no script examples found in the README";
  std::map<std::string, int> played;
  for (const auto& args : readme.commands) {
    const std::string script = Flag(args, "--script");
    SCOPED_TRACE(script);
    ASSERT_TRUE(readme.scripts.count(script))
        << "the README plays " << script << " but shows no example of that name";
    ++played[script];
    harness::ProgramRun game;
    std::string line;
    for (const std::string& a : args) line += a + " ";
    game.WriteFile(script, readme.scripts.at(script));
    ASSERT_EQ(game.Run(line), 0) << line << "\n" << game.output;
    // The screenshots the script takes are where the command said.
    const fs::path shots = game.dir / Flag(args, "--screenshot-dir");
    std::istringstream lines(readme.scripts.at(script));
    for (std::string l; std::getline(lines, l);) {
      if (l.rfind("screenshot ", 0) == 0) {
        EXPECT_TRUE(fs::exists(shots / (l.substr(11) + ".png"))) << l;
      }
    }
  }
  for (const auto& [name, text] : readme.scripts) {
    EXPECT_EQ(played[name], 1) << name << " is not played by exactly one command in the README";
  }
}

}  // namespace
