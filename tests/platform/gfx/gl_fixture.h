// A hidden SDL window with an OpenGL ES 3.0 context for the GPU tests (offscreen video driver,
// Mesa llvmpipe). One context serves the whole test program; each test starts from a clean
// immediate-mode state and a known screen size.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/pixel_texture.h"

namespace engine::testing {

inline constexpr int kScreenWidth = 64;
inline constexpr int kScreenHeight = 48;

// Creates the window and context once; false (with the reason) if the machine has none.
bool EnsureGlContext(std::string& error);

class GfxTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
};

// Writes a PNG into the build folder for a person to look at, each pixel blown up to a
// scale x scale block so that small test targets are visible; returns the path.
std::string WritePng(const PixelTexture& texture, const std::string& name, int scale = 8);

}  // namespace engine::testing
