// The real program started as a child process, headless, in a temporary folder of its own
// (removed afterwards) with its data folder inside: exit status and everything it printed.
//
//   harness::ProgramRun game;
//   EXPECT_EQ(game.Run("--script s.txt --exit-after-script"), 0) << game.output;
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/harness/temp_dir.h"

namespace harness {

class ProgramRun {
  // First: made before the folder is used, removed after.
  TempDir temp_{"colorbook-program"};

public:
  ProgramRun() = default;
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  void WriteFile(const std::string& name, const std::string& text) const {
    std::ofstream(dir / name) << text;
  }

  // Runs the game in the folder with `--data-dir data` and the arguments; returns its exit
  // status (-1 when it did not exit normally) and keeps its output in `output`.
  // environment: what comes before the program on the shell's line (variables, env -u ...).
  int Run(const std::string& args,
          const std::string& environment = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy") {
    const std::string command = "cd '" + dir.string() + "' && " + environment + " '" +
                                COLORBOOK_BINARY_DIR "/colorbook' --data-dir data " + args +
                                " > output.txt 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(dir / "output.txt");
    std::stringstream text;
    text << in.rdbuf();
    output = text.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  const std::filesystem::path dir = temp_.path();
  std::string output;
};

}  // namespace harness
