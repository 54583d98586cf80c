// The game's entry point: parses the command line, creates the platform and the scene, runs the
// frame loop until the window closes.
#include <cstdio>

int main() {
  std::puts("colorbook: the engine is being built; nothing to show yet.");
  return 0;
}
