#version 300 es
// UI quads: texture x tint, rounded corners with an antialiased edge, an outline band outside the shape.
precision highp float;

in vec2 v_TexCoord;
in vec4 v_Color;
in vec2 v_Local;
flat in vec2 v_HalfSize;
flat in vec3 v_Shape;
flat in vec4 v_OutlineColor;

uniform sampler2D _MainTex;

out vec4 fragColor;

// Signed distance in pixels to the edge of a rounded box centred on the origin (negative inside).
float RoundedBoxDistance(vec2 p, vec2 halfSize, float radius)
{
    vec2 q = abs(p) - halfSize + vec2(radius);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

void main()
{
    vec4 texel = texture(_MainTex, v_TexCoord);
    if (v_Shape.z > 0.5)
        texel = vec4(1.0, 1.0, 1.0, texel.a);
    vec4 color = texel * v_Color;
    float radius = v_Shape.x;
    float outline = v_Shape.y;
    if (radius > 0.0 || outline > 0.0) {
        float d = RoundedBoxDistance(v_Local, v_HalfSize, radius);
        if (outline > 0.0) {
            // Inside the shape its own colour, in the band the outline colour, blended over a pixel.
            color = mix(color, v_OutlineColor, clamp(d + 0.5, 0.0, 1.0));
            d -= outline;
        }
        color.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    fragColor = color;
}
