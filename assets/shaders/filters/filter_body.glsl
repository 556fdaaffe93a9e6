#version 300 es
// The body every filter shares: the picture's plain colours (exact region lookups through
// texelFetch), line coverage and a few noise helpers. A filter file adds FilterLook(uv).
precision highp float;
precision highp int;

in vec2 v_TexCoord;
flat in vec4 v_OutlineColor;
out vec4 fragColor;

uniform sampler2D _MainTex;         // segment map: R, G = lookup pixel, B = segment size
uniform sampler2D _DetailTex;       // main colours
uniform sampler2D _ColorsSecondary; // second colours
uniform sampler2D _Effects;         // R = tool number / 255, G, B = gradient origin
uniform sampler2D _OutlinesTex;
uniform sampler2D _PaintMap;        // premultiplied
uniform sampler2D _TempPaintMap;    // premultiplied

const float MIN_SEGMENT_SIZE = 1.0 / 255.0;
// Picture units: noise and patterns scale with the picture, not the output size.
const float PICTURE_UNITS = 1024.0;

vec3 FilterLook(vec2 uv);

ivec2 SegmentTexel(vec2 uv)
{
    ivec2 size = textureSize(_MainTex, 0);
    return clamp(ivec2(uv * vec2(size)), ivec2(0), size - 1);
}

vec4 SegmentAt(vec2 uv)
{
    return texelFetch(_MainTex, SegmentTexel(uv), 0);
}

ivec2 LookupIndex(vec4 segment)
{
    return ivec2(segment.rg * 255.0 + 0.5);
}

// A still picture: animated gradients rest at their first frame.
vec3 FillOf(vec4 segment, vec2 uv)
{
    ivec2 index = LookupIndex(segment);
    vec4 effect = texelFetch(_Effects, index, 0);
    vec4 mainColor = texelFetch(_DetailTex, index, 0);
    vec4 secondaryColor = texelFetch(_ColorsSecondary, index, 0);
    float kind = floor(effect.r * 255.0 + 0.5);
    bool linear = kind >= 4.0 && kind <= 51.0;
    float dist = linear ? abs(effect.g - uv.x) : distance(effect.gb, uv);
    float d = dist / max(segment.b, MIN_SEGMENT_SIZE);
    return kind > 51.0 ? mainColor.rgb : mix(mainColor.rgb, secondaryColor.rgb, clamp(d, 0.0, 1.0));
}

vec3 FillAt(vec2 uv)
{
    return FillOf(SegmentAt(uv), uv);
}

float LineCoverageAt(vec2 uv)
{
    ivec2 size = textureSize(_OutlinesTex, 0);
    vec4 outline = texelFetch(_OutlinesTex, clamp(ivec2(uv * vec2(size)), ivec2(0), size - 1), 0);
    return outline.a * (1.0 - dot(outline.rgb, vec3(0.299, 0.587, 0.114)));
}

vec3 PaintOver(vec3 color, vec2 uv)
{
    vec4 paint = texture(_PaintMap, uv);
    color = paint.rgb + (1.0 - paint.a) * color;
    vec4 stroke = texture(_TempPaintMap, uv);
    return stroke.rgb + (1.0 - stroke.a) * color;
}

// Fill and paint, without the line art.
vec3 ColorAt(vec2 uv)
{
    return PaintOver(FillAt(uv), uv);
}

vec3 OutlineColor()
{
    return v_OutlineColor.rgb;
}

// The picture as the coloring screen shows it.
vec3 PlainColor(vec2 uv)
{
    return mix(ColorAt(uv), OutlineColor(), LineCoverageAt(uv));
}

// 1 where another region lies within `radius` picture units.
float RegionEdge(vec2 uv, float radius)
{
    ivec2 here = LookupIndex(SegmentAt(uv));
    float r = radius / PICTURE_UNITS;
    float edge = 0.0;
    for (int i = 0; i < 8; ++i) {
        float a = float(i) * 0.7853982;
        ivec2 there = LookupIndex(SegmentAt(uv + r * vec2(cos(a), sin(a))));
        edge = max(edge, any(notEqual(here, there)) ? 1.0 : 0.0);
    }
    return edge;
}

// The strongest line coverage within `radius` picture units (thickened lines).
float DilatedLines(vec2 uv, float radius)
{
    float r = radius / PICTURE_UNITS;
    float coverage = LineCoverageAt(uv);
    for (int i = 0; i < 8; ++i) {
        float a = float(i) * 0.7853982;
        coverage = max(coverage, LineCoverageAt(uv + r * vec2(cos(a), sin(a))));
        coverage = max(coverage, LineCoverageAt(uv + 0.5 * r * vec2(cos(a + 0.39), sin(a + 0.39))));
    }
    return coverage;
}

float Luminance(vec3 c)
{
    return dot(c, vec3(0.299, 0.587, 0.114));
}

float Hash(vec2 p)
{
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}

float ValueNoise(vec2 p)
{
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1, 0)), u.x), mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), u.x), u.y);
}

float Fbm(vec2 p)
{
    float sum = 0.0;
    float amplitude = 0.5;
    for (int i = 0; i < 4; ++i) {
        sum += amplitude * ValueNoise(p);
        p = p * 2.03 + vec2(17.1, 9.2);
        amplitude *= 0.5;
    }
    return sum;
}

void main()
{
    fragColor = vec4(clamp(FilterLook(v_TexCoord), 0.0, 1.0), 1.0);
}
