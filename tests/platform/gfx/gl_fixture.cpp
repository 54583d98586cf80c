/*
 * Opens one hidden GL window the first time a test asks and hands the same outcome to later
 * callers. Around each test the fixture resets the shared drawing state and turns GL errors left
 * by the body into a failure of that test.
 */
#include "tests/platform/gfx/gl_fixture.h"

#include <SDL2/SDL.h>

#include <fstream>

#include <GLES3/gl3.h>
#include "platform/core/screen.h"
#include "platform/gfx/immediate.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_target.h"
#include "platform/store/png_codec.h"

namespace engine::testing {

bool EnsureGlContext(std::string& error) {
  static bool ready = false;
  static std::string failure;
  static bool tried = false;
  if (!tried) {
    // Set before the attempt, so a failure is remembered too: later calls return the same reason
    // without starting SDL again.
    tried = true;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      failure = std::string("SDL_Init: ") + SDL_GetError();
    } else {
      // SDL reads these attributes when it creates the window, so they must come first.
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
      SDL_Window* window = SDL_CreateWindow("gfx tests", 0, 0, kScreenWidth, kScreenHeight,
                                            SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
      SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
      if (!context)
        failure = std::string("GL context: ") + SDL_GetError();
      else
        ready = true;
    }
  }
  error = failure;
  return ready;
}

void GfxTest::SetUp() {
  std::string error;
  ASSERT_TRUE(EnsureGlContext(error)) << error;
  Screen::width = kScreenWidth;
  Screen::height = kScreenHeight;
  Immediate::Reset();
  RenderTarget::SetActive(nullptr);
  // Each glGetError call clears one flag, so it is repeated until none is left; otherwise TearDown
  // would blame this test for an earlier error.
  while (glGetError() != GL_NO_ERROR) {
  }
}

void GfxTest::TearDown() {
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  Immediate::Reset();
  RenderTarget::SetActive(nullptr);
}

std::string WritePng(const PixelTexture& texture, const std::string& name, int scale) {
  std::string path = std::string(COLORBOOK_BINARY_DIR) + "/" + name + ".png";
  PixelTexture big(texture.width() * scale, texture.height() * scale);
  for (int y = 0; y < big.height(); ++y)
    for (int x = 0; x < big.width(); ++x)
      big.SetPixel(x, y, texture.GetPixel(x / scale, y / scale));
  std::vector<uint8_t> bytes = EncodePng(big);
  // The stream is a temporary, so the file is flushed and closed by the end of this statement.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return path;
}

}  // namespace engine::testing
