#version 300 es
// Brush pass: spans are drawn in canvas pixel coordinates under a pixel matrix; the fragment
// stage receives the canvas position of each pixel centre.
in vec3 a_Position;
in vec2 a_UV;
in vec4 a_Color;
uniform mat4 _MVP;
out vec2 v_Pixel;
out vec4 v_Color;
void main() {
  v_Pixel = a_Position.xy;
  v_Color = a_Color;
  gl_Position = _MVP * vec4(a_Position, 1.0);
}
