// Loaded into a program with LD_PRELOAD by the start-up benchmark: the program's first
// SDL_GL_SwapWindow presents its frame, waits for the GPU to finish it and ends the process
// at once, so that the time from starting the program to its end is the time to its first
// frame, the same way for any program and without its shutdown.
#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
  using Swap = void (*)(SDL_Window*);
  static const auto real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
  if (real) real(window);
  using Finish = void (*)();
  if (auto finish = reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFinish"))) finish();
  _exit(0);
}
