#version 300 es
// A palette swatch drawn in one quad: a disc of the graphic's colour (times its texture, a
// glitter or pattern face, white without one) inside a white rim with a soft shadow below.
// With _Sparkle 1 (the animated-glitter swatches) the disc carries a few white glints. Every
// swatch of a palette then draws in one batch, with no ring or sparkle image of its own.
precision highp float;

in vec2 v_UV;
in vec4 v_Color;

uniform sampler2D _MainTex;
uniform float _Sparkle;

out vec4 fragColor;

const float kDisc = 0.80;    // radius of the coloured disc, as a fraction of the half-size
const float kRim = 0.92;     // outer radius of the white rim
const float kShadow = 0.06;  // the shadow's drop below the rim
const float kGlintCells = 3.0;

// Glints on a grid over the disc, about half the cells holding one; they stand still, so a
// palette on screen never changes from one frame to the next.
float Glint(vec2 uv) {
  vec2 cell = floor(uv * kGlintCells);
  float h = fract(sin(dot(cell, vec2(12.9898, 78.233))) * 43758.5453);
  vec2 centre = (cell + 0.3 + 0.4 * vec2(h, fract(h * 7.13))) / kGlintCells;
  vec2 q = abs(uv - centre) * kGlintCells;
  // A small four-pointed glint: two thin arms crossing.
  float star = max(1.0 - (q.x * 14.0 + q.y * 3.5), 1.0 - (q.y * 14.0 + q.x * 3.5));
  return clamp(star, 0.0, 1.0) * step(0.5, h);
}

void main() {
  vec2 p = (v_UV - 0.5) * 2.0;
  float d = length(p);
  float aa = fwidth(d) * 1.5;
  float group = v_Color.a;  // the canvas groups' fade
  vec4 paint = texture(_MainTex, v_UV) * v_Color;
  if (_Sparkle > 0.5) paint.rgb = mix(paint.rgb, vec3(1.0), 0.85 * Glint(v_UV));
  float inDisc = 1.0 - smoothstep(kDisc - aa, kDisc, d);
  float inRim = 1.0 - smoothstep(kRim - aa, kRim, d);
  float below = length(p + vec2(0.0, kShadow));
  float shadow = (1.0 - smoothstep(kRim - 4.0 * aa, kRim + aa, below)) * 0.18 * group;
  // The disc and rim over the shadow, composited here: one quad, one blend.
  vec3 top = mix(vec3(1.0), paint.rgb, inDisc);
  float topAlpha = inRim * mix(group, paint.a, inDisc);
  float alpha = topAlpha + shadow * (1.0 - topAlpha);
  if (alpha <= 0.0) discard;
  fragColor = vec4(top * topAlpha / alpha, alpha);
}
