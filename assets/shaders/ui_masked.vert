#version 300 es
// Interface quads of the palette (swatches, tool icons): screen pixels, texture coordinates,
// colour.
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
