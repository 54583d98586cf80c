#version 300 es
// Canvas quad: shows the painted canvas (_MainTex). Pixels whose alpha carries the animated
// glitter marker (kGlitterAlpha, written by the brush pass) shimmer and twinkle over time;
// the marker fades the effect out where ordinary paint was blended over it. The line art
// (_OriginalTex) keeps sparkles off the outlines. _Size is the drawing area in canvas units.
precision highp float;

in vec2 v_UV;

uniform sampler2D _MainTex;
uniform sampler2D _OriginalTex;
uniform vec4 _Size;
uniform float _Time;

out vec4 fragColor;

const float kGlitterAlpha = 0.8;
const float kCell = 7.0;  // canvas units between flakes

float Hash(vec2 p) {
  p = fract(p * vec2(0.1031, 0.1030));
  p += dot(p, p.yx + 33.33);
  return fract((p.x + p.y) * p.x);
}

void main() {
  vec4 c = texture(_MainTex, v_UV);
  float glitter = 0.0;
  if (c.a > kGlitterAlpha - 0.1 && c.a < 0.995)
    glitter = clamp((1.0 - c.a) / (1.0 - kGlitterAlpha), 0.0, 1.0);
  if (glitter > 0.0) {
    vec3 art = texture(_OriginalTex, v_UV).rgb;
    glitter *= smoothstep(0.3, 0.7, dot(art, vec3(0.299, 0.587, 0.114)));
    vec2 p = v_UV * max(_Size.xy, vec2(1.0));
    vec2 cell = floor(p / kCell);
    float h1 = Hash(cell);
    float h2 = Hash(cell + 17.31);
    vec2 centre = (cell + 0.25 + 0.5 * vec2(h1, h2)) * kCell;
    float flake = max(0.0, 1.0 - length(p - centre) / (0.45 * kCell));
    float twinkle = pow(0.5 + 0.5 * sin(_Time * (2.0 + 4.0 * h2) + 6.2831 * h1), 10.0);
    float shimmer = 0.5 + 0.5 * sin(dot(p, vec2(0.045, 0.07)) - _Time * 2.5);
    vec3 lit = c.rgb * (0.8 + 0.35 * shimmer);
    lit += (vec3(1.0) - lit) * flake * flake * twinkle;
    c.rgb = mix(c.rgb, clamp(lit, 0.0, 1.0), glitter);
  }
  fragColor = vec4(c.rgb, c.a > kGlitterAlpha - 0.1 ? 1.0 : c.a);
}
