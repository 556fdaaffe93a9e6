#version 300 es
// A gradient swatch: a disc blended from the vertex colour (top left) to _SecondaryColor (bottom
// right); with _Animated = 1 the blend sweeps round over time, as the animated gradient fills do.
precision highp float;

in vec2 v_TexCoord;
in vec4 v_Color;
in vec2 v_Local;
flat in vec2 v_HalfSize;
flat in vec3 v_Shape;
flat in vec4 v_OutlineColor;

uniform vec4 _SecondaryColor;
uniform float _Animated;
uniform float _Time;

out vec4 fragColor;

void main()
{
    float radius = min(v_HalfSize.x, v_HalfSize.y);
    float outline = v_Shape.y;
    vec2 p = v_Local / max(radius, 1.0);
    float angle = _Animated * _Time * 1.6;
    vec2 axis = vec2(cos(angle - 0.785), sin(angle - 0.785));
    float t = clamp(0.5 - 0.5 * dot(p, axis), 0.0, 1.0);
    vec4 color = vec4(mix(v_Color.rgb, _SecondaryColor.rgb, t), v_Color.a);
    float d = length(v_Local) - radius;
    if (outline > 0.0)
        color = mix(color, v_OutlineColor, clamp(d + 0.5, 0.0, 1.0));
    color.a *= clamp(0.5 - (d - outline), 0.0, 1.0);
    fragColor = color;
}
