// What the GPU benchmarks share: a hidden window with a GL ES 3.0 context (made once, on first
// use) and the baseline they all measure against, one quad over a whole target.
#pragma once

#include <SDL2/SDL.h>

#include "platform/core/screen.h"
#include "platform/gfx/immediate.h"

namespace bench {

// True when a context is current; the first call makes it.
inline bool EnsureGlContext() {
  static const bool ready = [] {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* w =
        SDL_CreateWindow("benchmark", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!w || !SDL_GL_CreateContext(w)) return false;
    engine::Screen::width = 64;
    engine::Screen::height = 64;
    return true;
  }();
  return ready;
}

// One quad from (0, 0) to (width, height) with the active pass and matrices.
inline void DrawFullQuad(float width, float height) {
  namespace Immediate = engine::Immediate;
  Immediate::Begin(Immediate::Quads);
  Immediate::Vertex3(0, 0, 0);
  Immediate::Vertex3(width, 0, 0);
  Immediate::Vertex3(width, height, 0);
  Immediate::Vertex3(0, height, 0);
  Immediate::End();
}

}  // namespace bench
