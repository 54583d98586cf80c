// The asset generators as the build runs them: the same bytes on every run (builds are
// reproducible), and a clear message with a non-zero exit for names or folders they cannot use.
// The stand-in maker of the browser's start package: stand-ins that say what the real files'
// headers say.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/mp3_info.h"
#include "platform/store/png_codec.h"
#include "tests/harness/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
  int exitCode;
  std::string output;  // stdout and stderr together
};

ProgramRun Execute(const std::string& command) {
  // The exit code stays -1 if popen fails, so a command that never started cannot pass for a
  // success.
  ProgramRun run{-1, {}};
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  // A line longer than 511 characters arrives in several pieces, which the appending joins again.
  std::array<char, 512> buffer;
  while (fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
  // pclose waits for the child and returns a wait status, not the exit code. WEXITSTATUS is
  // meaningful only after a normal exit, so a child killed by a signal reports -1.
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::vector<char> Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty vector, not an error, so callers have to check for
  // emptiness themselves.
  return {std::istreambuf_iterator<char>(in), {}};
}

class ScratchDir : public testing::Test {
protected:
  harness::TempDir temp_{"colorbook-generators"};
  // Initialised from temp_, so it must stay declared after it.
  fs::path dir_ = temp_.path();
};

struct Generator {
  const char* program;
  const char* builtDir;  // under the build's assets
  const char* sample;    // a file it writes
  const char* extension;
};

// Each row is one file to compare. finish_drawing_0 has two rows because the same sample name has
// to yield both a .wav and an .mp3.
const Generator kGenerators[] = {
    {COLORBOOK_SOUNDGEN, "sounds", "rocket_loop_0", ".wav"},
    {COLORBOOK_SOUNDGEN, "sounds", "finish_drawing_0", ".wav"},
    {COLORBOOK_SOUNDGEN, "sounds", "finish_drawing_0", ".mp3"},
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
    // Two unreadable files would both be empty and compare equal, so this check keeps the next one
    // meaningful.
    EXPECT_FALSE(fresh.empty()) << g.sample;
    // Comparing inside EXPECT_TRUE keeps the raw bytes out of the failure message.
    EXPECT_TRUE(fresh == built) << g.sample << " differs from one run to the next";
  }
}

TEST_F(GeneratorTest, RefusesWhatItCannotDoWithAClearMessage) {
  struct Case {
    std::string command;
    int exitCode;
    std::string message;
  };
  // A regular file used as a parent folder: creating "a_file/sub" fails whatever permissions the
  // user running the tests has.
  const std::string blocker = (dir_ / "a_file").string();
  std::ofstream(blocker) << "not a folder";
  // Exit code 2 goes with unusable arguments, 1 with a folder that cannot be created.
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
  // The newline in each name ties the match to the end of a line, so "explosion_1" is not
  // satisfied by a longer name such as "explosion_10".
  for (const char* name : {"click\n", "music\n", "explosion_1\n", "rocket_loop_1\n"}) {
    EXPECT_NE(sounds.output.find(name), std::string::npos) << name;
  }
  for (const char* name : {"glitter_gold\n", "pattern_waves_swatch\n", "sparkle_noise\n"}) {
    EXPECT_NE(paint.output.find(name), std::string::npos) << name;
  }
}

std::vector<uint8_t> Unsigned(const std::vector<char>& b) {
  return {b.begin(), b.end()};
}

using StandinTest = ScratchDir;

// A PNG's stand-in is the same size and transparent all over, an MP3's holds the same length,
// and either is a small part of the real file.
TEST_F(StandinTest, SaysWhatTheRealFileSays) {
  const fs::path built = fs::path(COLORBOOK_BINARY_DIR) / "assets";
  for (const char* file :
       {"ui/logo.png", "paint/glitter_gold.png", "sounds/music.mp3", "sounds/fill.mp3"}) {
    SCOPED_TRACE(file);
    const fs::path out = dir_ / fs::path(file).filename();
    const ProgramRun run = Execute(std::string(COLORBOOK_STANDIN) + " " + (built / file).string() +
                                   " " + out.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto real = Unsigned(Bytes(built / file)), standin = Unsigned(Bytes(out));
    EXPECT_LT(standin.size() * 10, real.size());
    if (fs::path(file).extension() == ".png") {
      const auto a = engine::DecodePng(real), b = engine::DecodePng(standin);
      ASSERT_TRUE(a.texture && b.texture) << b.error;
      EXPECT_EQ(b.texture->width(), a.texture->width());
      EXPECT_EQ(b.texture->height(), a.texture->height());
      // ASSERT stops at the first pixel that is not fully transparent, where EXPECT would report
      // every one of them.
      for (const engine::Color8 c : b.texture->pixels()) ASSERT_EQ(c.a, 0);
    } else {
      const auto a = engine::ReadMp3Info(real), b = engine::ReadMp3Info(standin);
      // Both results are dereferenced below, so the test has to end here if either is empty.
      ASSERT_TRUE(a && b);
      EXPECT_EQ(b->samples, a->samples);
      EXPECT_EQ(b->rate, a->rate);
      EXPECT_EQ(b->leadSamples, a->leadSamples);
    }
  }
}

TEST_F(StandinTest, RefusesWhatItCannotStandInFor) {
  const fs::path text = dir_ / "notes.txt";
  std::ofstream(text) << "not a picture";
  // A real, readable sound file, so the refusal must come from its format and not from a failed
  // read.
  const fs::path wav = fs::path(COLORBOOK_BINARY_DIR) / "assets/sounds/click.wav";
  struct Case {
    std::string args;
    int exitCode;
    std::string message;
  };
  // The first three rows pass both paths and fail on the input with exit code 1. The last leaves
  // out the output path and gets the usage text with 2.
  const Case cases[] = {
      {text.string() + " " + (dir_ / "out").string(), 1, "neither a PNG nor an MP3"},
      {wav.string() + " " + (dir_ / "out").string(), 1, "neither a PNG nor an MP3"},
      {(dir_ / "missing.png").string() + " " + (dir_ / "out").string(), 1, "cannot read"},
      {text.string(), 2, "usage:"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = Execute(std::string(COLORBOOK_STANDIN) + " " + c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args << "\n" << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.args << "\n" << run.output;
  }
}

}  // namespace
