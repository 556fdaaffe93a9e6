#version 300 es
// The colour picker's wheel: the same colour model as ColorWheelMath::PositionToColor at each pixel
// (uv 0..1 over the wheel's square), cut to a disc with an antialiased rim.
precision highp float;

in vec2 v_TexCoord;
in vec4 v_Color;
in vec2 v_Local;
flat in vec2 v_HalfSize;
flat in vec3 v_Shape;
flat in vec4 v_OutlineColor;

out vec4 fragColor;

const float PI = 3.14159265358979;

float HueChannel(float angle)
{
    return clamp(asin(cos(angle)) * (2.0 / PI) * 1.5 + 0.5, 0.0, 1.0);
}

void main()
{
    vec2 uv = v_TexCoord;
    float d = distance(uv, vec2(0.5));
    float theta = atan(0.5 - uv.x, 0.5 - uv.y) + PI;
    vec3 hue = vec3(HueChannel(theta), HueChannel(2.0 * PI / 3.0 - theta), HueChannel(4.0 * PI / 3.0 - theta));
    float c = smoothstep(0.0, 0.5, d);
    float k = smoothstep(0.25, 0.5, d) * 0.7;
    vec3 color = mix(vec3(1.0), hue, c);
    color = mix(color, vec3(0.0), clamp(k * k, 0.0, 1.0));
    // One pixel of antialiasing at the rim.
    float radiusPixels = min(v_HalfSize.x, v_HalfSize.y);
    float edge = clamp((0.5 - d) * 2.0 * radiusPixels + 0.5, 0.0, 1.0);
    fragColor = vec4(color, edge * v_Color.a);
}
