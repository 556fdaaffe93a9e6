#version 300 es
// The eye dropper's magnifier: a ring around a clear centre (the sample point, marked by a small
// cross); its upper half shows the sampled colours (_Color to _SecondaryColor, left to right), its
// lower half the tool's (_OldColor to _OldSecondaryColor), with white borders and a soft shadow.
precision highp float;

in vec2 v_TexCoord;
in vec4 v_Color;
in vec2 v_Local;
flat in vec2 v_HalfSize;
flat in vec3 v_Shape;
flat in vec4 v_OutlineColor;

uniform vec4 _Color;
uniform vec4 _SecondaryColor;
uniform vec4 _OldColor;
uniform vec4 _OldSecondaryColor;

out vec4 fragColor;

void main()
{
    float radius = min(v_HalfSize.x, v_HalfSize.y);
    float d = length(v_Local) / radius; // 0 at the centre, 1 at the quad's edge
    float px = 1.0 / radius;
    float outer = 0.86, inner = 0.46, border = 0.05;
    float x = clamp(v_TexCoord.x, 0.0, 1.0);
    vec3 upper = mix(_Color.rgb, _SecondaryColor.rgb, x);
    vec3 lower = mix(_OldColor.rgb, _OldSecondaryColor.rgb, x);
    vec3 band = v_Local.y >= 0.0 ? upper : lower;
    // Colour band with white borders inside and out.
    float inBand = clamp((outer - border - d) / px, 0.0, 1.0) * clamp((d - inner - border) / px, 0.0, 1.0);
    float inRing = clamp((outer - d) / px + 0.5, 0.0, 1.0) * clamp((d - inner) / px + 0.5, 0.0, 1.0);
    vec3 color = mix(vec3(1.0), band, inBand);
    float alpha = inRing;
    // A soft shadow outside the ring.
    float shadow = (1.0 - smoothstep(outer, 1.0, d)) * step(outer, d) * 0.28;
    // The cross at the sample point.
    vec2 a = abs(v_Local) / radius;
    float cross = (a.x < 0.018 && a.y < 0.12) || (a.y < 0.018 && a.x < 0.12) ? 1.0 : 0.0;
    vec4 ring = vec4(color, alpha);
    vec4 mark = vec4(1.0, 1.0, 1.0, cross * 0.9);
    vec4 result = ring.a > 0.0 ? ring : (cross > 0.0 ? mark : vec4(0.0, 0.0, 0.0, shadow));
    fragColor = vec4(result.rgb, result.a * v_Color.a);
}
