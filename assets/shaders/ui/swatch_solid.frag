#version 300 es
// A colour swatch: a disc of the vertex colour with a soft antialiased rim (pairs with ui.vert).
precision highp float;

in vec2 v_TexCoord;
in vec4 v_Color;
in vec2 v_Local;
flat in vec2 v_HalfSize;
flat in vec3 v_Shape;
flat in vec4 v_OutlineColor;

out vec4 fragColor;

void main()
{
    float radius = min(v_HalfSize.x, v_HalfSize.y);
    float outline = v_Shape.y;
    float d = length(v_Local) - radius;
    vec4 color = v_Color;
    if (outline > 0.0)
        color = mix(color, v_OutlineColor, clamp(d + 0.5, 0.0, 1.0));
    // A faint inner shade near the rim gives the disc some depth.
    float shade = smoothstep(radius * 0.55, radius, length(v_Local - vec2(0.0, radius * 0.25)));
    color.rgb *= 1.0 - 0.08 * shade;
    color.a *= clamp(0.5 - (d - outline), 0.0, 1.0);
    fragColor = color;
}
