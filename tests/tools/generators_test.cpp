// The asset generators as the build runs them: the same bytes on every run (builds are
// reproducible), and a clear message with a non-zero exit for names or folders they cannot use.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/harness/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
  int exitCode;
  std::string output;  // stdout and stderr together
};

ProgramRun Execute(const std::string& command) {
  ProgramRun run{-1, {}};
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  std::array<char, 512> buffer;
  while (fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::vector<char> Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class ScratchDir : public testing::Test {
protected:
  harness::TempDir temp_{"colorbook-generators"};
  fs::path dir_ = temp_.path();
};

struct Generator {
  const char* program;
  const char* builtDir;  // under the build's assets
  const char* sample;    // a file it writes
  const char* extension;
};

const Generator kGenerators[] = {
    {COLORBOOK_SOUNDGEN, "sounds", "rocket_loop_0", ".wav"},
    {COLORBOOK_SOUNDGEN, "sounds", "finish_drawing_0", ".wav"},
    {COLORBOOK_PAINTGEN, "paint", "glitter_rainbow", ".png"},
    {COLORBOOK_PAINTGEN, "paint", "pattern_confetti", ".png"},
};

using GeneratorTest = ScratchDir;

TEST_F(GeneratorTest, WritesTheSameBytesAsTheBuildDid) {
  for (const Generator& g : kGenerators) {
    const ProgramRun run = Execute(std::string(g.program) + " " + dir_.string() + " " + g.sample);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto fresh = Bytes(dir_ / (std::string(g.sample) + g.extension));
    const auto built = Bytes(fs::path(COLORBOOK_BINARY_DIR) / "assets" / g.builtDir /
                             (std::string(g.sample) + g.extension));
    EXPECT_FALSE(fresh.empty()) << g.sample;
    EXPECT_TRUE(fresh == built) << g.sample << " differs from one run to the next";
  }
}

TEST_F(GeneratorTest, RefusesWhatItCannotDoWithAClearMessage) {
  struct Case {
    std::string command;
    int exitCode;
    std::string message;
  };
  const std::string blocker = (dir_ / "a_file").string();
  std::ofstream(blocker) << "not a folder";
  const Case cases[] = {
      {std::string(COLORBOOK_SOUNDGEN) + " " + dir_.string() + " no_such_clip", 2,
       "unknown clip 'no_such_clip'"},
      {std::string(COLORBOOK_PAINTGEN) + " " + dir_.string() + " no_such_texture", 2,
       "unknown texture 'no_such_texture'"},
      {std::string(COLORBOOK_SOUNDGEN), 2, "usage:"},
      {std::string(COLORBOOK_PAINTGEN), 2, "usage:"},
      {std::string(COLORBOOK_SOUNDGEN) + " " + blocker + "/sub click", 1, "cannot create"},
      {std::string(COLORBOOK_PAINTGEN) + " " + blocker + "/sub glitter_gold", 1, "cannot create"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = Execute(c.command);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.command << "\n" << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.command << "\n" << run.output;
  }
}

TEST_F(GeneratorTest, ListsEveryNameItKnows) {
  const ProgramRun sounds = Execute(std::string(COLORBOOK_SOUNDGEN) + " --list");
  const ProgramRun paint = Execute(std::string(COLORBOOK_PAINTGEN) + " --list");
  ASSERT_EQ(sounds.exitCode, 0);
  ASSERT_EQ(paint.exitCode, 0);
  for (const char* name : {"click\n", "music\n", "explosion_1\n", "rocket_loop_1\n"}) {
    EXPECT_NE(sounds.output.find(name), std::string::npos) << name;
  }
  for (const char* name : {"glitter_gold\n", "pattern_waves_swatch\n", "sparkle_noise\n"}) {
    EXPECT_NE(paint.output.find(name), std::string::npos) << name;
  }
}

}  // namespace
