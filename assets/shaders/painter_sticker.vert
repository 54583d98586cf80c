#version 300 es
// Sticker pass: the sticker's square in canvas pixels under a pixel matrix, with its picture's
// texture coordinates.
in vec3 a_Position;
in vec2 a_UV;
in vec4 a_Color;
uniform mat4 _MVP;
out vec2 v_UV;
void main() {
  v_UV = a_UV;
  gl_Position = _MVP * vec4(a_Position, 1.0);
}
