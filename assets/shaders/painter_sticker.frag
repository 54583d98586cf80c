#version 300 es
// Sticker pass: lays a sticker's picture (_MainTex, straight alpha) into the canvas under the
// line art, as paint lies: the line art (_Outline) multiplies the sticker, so soft edges of
// the lines stay dark over it, and the lines' dark pixels (those no fill may paint: no channel
// reaches _Tolerance) are left exactly as they are. Blended by the sticker's alpha, so its
// own soft edge meets the painting without a seam and transparent parts change nothing.
precision highp float;

in vec2 v_UV;

uniform sampler2D _MainTex;
uniform sampler2D _Outline;
uniform vec4 _Size;
uniform float _Tolerance;

out vec4 fragColor;

void main() {
  vec4 sticker = texture(_MainTex, v_UV);
  if (sticker.a <= 0.0) discard;
  // Pixel centres sample the captured line art exactly.
  vec3 outline = texture(_Outline, gl_FragCoord.xy / max(_Size.xy, vec2(1.0))).rgb;
  if (max(outline.r, max(outline.g, outline.b)) * 255.0 < _Tolerance - 0.5) discard;
  fragColor = vec4(sticker.rgb * outline, sticker.a);
}
