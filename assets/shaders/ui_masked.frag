#version 300 es
// The paint part of the tool icons: the graphic's texture (_MainTex, the icon's paint mask)
// times its colour, times a second texture over the same rectangle (_CustomTex, white when none
// is set). A glitter or pattern icon's _CustomTex is the chosen tile, so its paint shows what
// the brush will lay down.
precision highp float;

in vec2 v_UV;
in vec4 v_Color;

uniform sampler2D _MainTex;
uniform sampler2D _CustomTex;

out vec4 fragColor;

void main() {
  fragColor = texture(_MainTex, v_UV) * v_Color * texture(_CustomTex, v_UV);
}
