#version 300 es
// Brush pass: decides what each pixel of a span receives. The span may reach further than the
// stroke; pixels outside the capsule around the segment _From.._To (radius _Rad) are discarded
// so they stay as they were. The line art (_Outline) multiplies the paint, so outlines and their
// soft edges stay dark whatever is painted over them.
//
// Looks, from the parameters the painter and palette set:
//   bucket fill  _Rad covers the whole canvas: every span pixel, opaque;
//   brush        _isBrush 1: soft round edge, its width from _Hardness;
//   marker       _isBrush 0, radius of 10 or more: firm edge, translucent; strokes build up
//                where they cross, not at the joints of one stroke: unless _StrokeStart is 1,
//                a segment only tops each pixel up from the coverage the previous segment of
//                the stroke (_PrevFrom.._From) gave it to its own, so a joint looks as if the
//                two capsules had been painted once, as one shape;
//   pen          _isBrush 0, radius below 10: thin, crisp, opaque;
//   glitter, pattern  _UsePattern 1: _PatternTex tiled over the canvas at its own pixel size;
//   animated glitter  _AnimatedGlitter 1: the colour with kGlitterAlpha in the canvas alpha,
//                which the canvas shader makes sparkle; drawn without blending, so its edge
//                is dithered instead of soft;
//   eraser       _Erase 1: the line art's own pixel, opaque and crisp-edged, drawn without
//                blending, so paint and glitter markers go and the paper comes back.
precision highp float;

in vec2 v_Pixel;
in vec4 v_Color;

uniform vec4 _From;
uniform vec4 _To;
uniform float _Rad;
uniform float _Hardness;
uniform vec4 _Size;
uniform sampler2D _Outline;
uniform vec4 _ControlColor;
uniform float _isBrush;
uniform float _UsePattern;
uniform sampler2D _PatternTex;
uniform float _AnimatedGlitter;
uniform float _StrokeStart;
uniform vec4 _PrevFrom;
uniform float _Erase;

out vec4 fragColor;

// Canvas alpha that marks animated glitter (kept in step with painter_canvas.frag).
const float kGlitterAlpha = 0.8;
const float kMarkerOpacity = 0.55;
// A non-brush stroke below this radius is the pen, from it up the marker. The tool buttons
// (painter/painter_tools.cpp, kPenMarkerRadius) set radius 5 for the pen and 15 for the marker.
const float kPenMarkerRadius = 10.0;

float SegmentDistance(vec2 p, vec2 a, vec2 b) {
  vec2 ab = b - a;
  float len2 = dot(ab, ab);
  float t = len2 > 0.0 ? clamp(dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
  return length(p - (a + ab * t));
}

float Hash(vec2 p) {
  p = fract(p * vec2(0.1031, 0.1030));
  p += dot(p, p.yx + 33.33);
  return fract((p.x + p.y) * p.x);
}

void main() {
  vec2 p = v_Pixel;
  vec2 size = max(_Size.xy, vec2(1.0));
  bool fill = _Rad >= min(size.x * size.y, size.x + size.y);
  bool brush = _isBrush > 0.5;
  bool marker = !brush && _UsePattern < 0.5 && _AnimatedGlitter < 0.5 && _Rad >= kPenMarkerRadius;

  if (_Erase > 0.5) {
    if (!fill && SegmentDistance(p, _From.xy, _To.xy) >= _Rad - 0.5) discard;
    fragColor = vec4(texture(_Outline, p / size).rgb, 1.0);
    return;
  }

  float coverage = 1.0;
  float opacity = 1.0;
  float before = 0.0;  // the marker's coverage from the previous segment of its stroke
  if (!fill) {
    float d = SegmentDistance(p, _From.xy, _To.xy);
    if (d >= _Rad) discard;
    float soft = brush ? clamp(3.0 * _Rad / max(_Hardness, 0.1), 1.0, _Rad) : 1.0;
    coverage = clamp((_Rad - d) / soft, 0.0, 1.0);
    if (brush) coverage = coverage * coverage * (3.0 - 2.0 * coverage);
    if (marker) {
      opacity = kMarkerOpacity;
      if (_StrokeStart < 0.5) {
        before = clamp(_Rad - SegmentDistance(p, _PrevFrom.xy, _From.xy), 0.0, 1.0);
        if (coverage <= before) discard;
      }
    }
  }

  vec4 paint = _ControlColor;
  if (_UsePattern > 0.5) {
    vec2 tile = vec2(textureSize(_PatternTex, 0));
    paint *= texture(_PatternTex, fract(p / max(tile, vec2(1.0))));
  }
  vec3 outline = texture(_Outline, p / size).rgb;
  vec3 rgb = paint.rgb * outline;

  if (_AnimatedGlitter > 0.5) {
    if (Hash(floor(p)) >= coverage) discard;
    // Outline pixels keep a plain alpha: only the paint sparkles.
    float ink = smoothstep(0.3, 0.7, dot(outline, vec3(0.299, 0.587, 0.114)));
    fragColor = vec4(rgb, mix(1.0, kGlitterAlpha, ink));
    return;
  }
  float a = opacity * paint.a;
  // Blended over what the previous segment left (coverage `before`), this alpha leaves the
  // pixel as one pass of the larger coverage would: 1 - (1 - a before)(1 - alpha) = a coverage.
  float alpha = before > 0.0 ? a * (coverage - before) / max(1.0 - a * before, 1e-4) : a * coverage;
  if (alpha <= 0.0) discard;
  fragColor = vec4(rgb, alpha);
}
