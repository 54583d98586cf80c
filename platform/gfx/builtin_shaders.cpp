/*
 * Holds the GLSL sources of one unlit program, whose stages are linked by matching v_ names.
 */
#include "platform/gfx/builtin_shaders.h"

namespace engine::shaders {

const char* const kUnlitVertex = R"(#version 300 es
in vec3 a_Position;
in vec2 a_UV;
in vec4 a_Color;
uniform mat4 _MVP;
out vec2 v_UV;
out vec4 v_Color;
void main() {
  v_UV = a_UV;
  v_Color = a_Color;
  gl_Position = _MVP * vec4(a_Position, 1.0);
}
)";

// The literal opens directly with #version, because GLSL ES 3.00 requires it on the first line.
const char* const kUnlitFragment = R"(#version 300 es
precision highp float;
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
out vec4 fragColor;
void main() {
  fragColor = texture(_MainTex, v_UV) * _Color * v_Color;
}
)";

}  // namespace engine::shaders
