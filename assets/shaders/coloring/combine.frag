#version 300 es
// The picture: segment fill by effect kind, paint layer, stroke in progress, line art.
// Paint layers hold premultiplied colour.
precision highp float;
precision highp int;

in vec2 v_TexCoord;
// The outline colour (_Effects pixel (255, 255)), read once per vertex.
flat in vec4 v_OutlineColor;
out vec4 fragColor;

uniform sampler2D _MainTex;         // segment map: R, G = lookup pixel, B = segment size
uniform sampler2D _DetailTex;       // main colours
uniform sampler2D _ColorsSecondary; // second colours
uniform sampler2D _Effects;         // R = tool number / 255, G, B = gradient origin; (255, 255) = outline colour
uniform sampler2D _OutlinesTex;
uniform sampler2D _PaintMap;
uniform sampler2D _TempPaintMap;
uniform float _SceneTime;
// FROM_FILL_LAYER: the fills and line coverage, combined beforehand at picture resolution and
// sampled bilinearly (rgb = fill, a = line coverage).
uniform sampler2D _FillLayer;

#ifdef FILL_ANIMATION_ENABLED
uniform vec4 _AnimatedOldSegmentColor;
uniform vec4 _AnimatedOldMainColor;
uniform vec4 _AnimatedOldSecondaryColor;
uniform vec4 _AnimatedOldEffectColor;
uniform float _AnimationStartTime;
const float FILL_ANIMATION_DURATION = 0.5656;
#endif

const float ANIMATION_SPEED = 0.4;
const float MIN_SEGMENT_SIZE = 1.0 / 255.0;
const float SMALLEST_POSITIVE_FLOAT = 1.17549435e-38;

ivec2 LookupIndex(vec4 segment)
{
    // Unorm inputs lie in [0, 1], so truncating x + 0.5 rounds and stays inside the 256 x 256 lookups.
    return ivec2(segment.rg * 255.0 + 0.5);
}

// Branch-free on purpose: software rasterisers run every branch of a divergent block anyway.
vec4 FillColor(vec4 segment, vec4 mainColor, vec4 secondaryColor, vec4 effect, vec2 uv)
{
    float kind = floor(effect.r * 255.0 + 0.5);
    vec2 origin = effect.gb;
    bool linear = kind >= 4.0 && kind <= 51.0;
    bool animated = kind == 3.0 || (kind >= 28.0 && kind <= 51.0);
    float timeOffset = animated ? _SceneTime * ANIMATION_SPEED : 0.0;
    float dist = linear ? abs(origin.x - uv.x) : distance(origin, uv);
    float d = dist / max(segment.b, MIN_SEGMENT_SIZE) - timeOffset;
    d = abs(timeOffset) > SMALLEST_POSITIVE_FLOAT ? (sin(4.0 * d) + 1.0) / 2.0 : d;
    return kind > 51.0 ? mainColor : mix(mainColor, secondaryColor, clamp(d, 0.0, 1.0));
}

vec3 SegmentColor(vec4 segment, vec2 uv)
{
    ivec2 index = LookupIndex(segment);
    vec4 effect = texelFetch(_Effects, index, 0);
    vec4 fill = FillColor(segment, texelFetch(_DetailTex, index, 0), texelFetch(_ColorsSecondary, index, 0), effect, uv);
#ifdef FILL_ANIMATION_ENABLED
    if (all(lessThan(abs(segment.rg - _AnimatedOldSegmentColor.rg), vec2(0.5 / 255.0)))) {
        // The new look spreads from the tap point over the animation's length.
        float progress = clamp((_SceneTime - _AnimationStartTime) / FILL_ANIMATION_DURATION, 0.0, 1.0);
        float reach = progress * 2.0 * max(segment.b, MIN_SEGMENT_SIZE);
        bool revealed = progress >= 1.0 || distance(effect.gb, uv) <= reach;
        if (!revealed)
            fill = FillColor(segment, _AnimatedOldMainColor, _AnimatedOldSecondaryColor, _AnimatedOldEffectColor, uv);
    }
#endif
    return fill.rgb;
}

vec3 SegmentFill(ivec2 texel, vec2 uv)
{
    return SegmentColor(texelFetch(_MainTex, texel, 0), uv);
}

float OutlineCoverage(vec4 outline)
{
    return outline.a * (1.0 - dot(outline.rgb, vec3(0.299, 0.587, 0.114)));
}

#ifdef FILL_LAYER
// The fill and line coverage of one picture texel, for FROM_FILL_LAYER: what changes only when a
// segment is filled, combined once instead of four times for every screen pixel.
void main()
{
    vec2 uv = v_TexCoord;
    fragColor = vec4(SegmentColor(texture(_MainTex, uv), uv), OutlineCoverage(texture(_OutlinesTex, uv)));
}
#else
void main()
{
    vec2 uv = v_TexCoord;
#if defined(FROM_FILL_LAYER)
    // Smoothed edges: the bilinear blend of the four nearest texels' fills and line coverage.
    vec4 layer = texture(_FillLayer, uv);
    vec3 color = layer.rgb;
    float coverage = layer.a;
#elif defined(ANTI_ALIASING_ENABLED)
    ivec2 size = textureSize(_MainTex, 0);
    // Blend the fills and line art of the four nearest texels; at texel centres this is the texel itself.
    vec2 position = uv * vec2(size) - 0.5;
    vec2 base = floor(position);
    vec2 f = position - base;
    ivec2 t00 = clamp(ivec2(base), ivec2(0), size - 1);
    ivec2 t11 = clamp(ivec2(base) + 1, ivec2(0), size - 1);
    ivec2 t10 = ivec2(t11.x, t00.y);
    ivec2 t01 = ivec2(t00.x, t11.y);
    vec3 color = mix(mix(SegmentFill(t00, uv), SegmentFill(t10, uv), f.x),
                     mix(SegmentFill(t01, uv), SegmentFill(t11, uv), f.x), f.y);
    ivec2 outlineSize = textureSize(_OutlinesTex, 0);
    vec2 outlinePosition = uv * vec2(outlineSize) - 0.5;
    vec2 outlineBase = floor(outlinePosition);
    vec2 g = outlinePosition - outlineBase;
    ivec2 o00 = clamp(ivec2(outlineBase), ivec2(0), outlineSize - 1);
    ivec2 o11 = clamp(ivec2(outlineBase) + 1, ivec2(0), outlineSize - 1);
    float coverage = mix(mix(OutlineCoverage(texelFetch(_OutlinesTex, o00, 0)),
                             OutlineCoverage(texelFetch(_OutlinesTex, ivec2(o11.x, o00.y), 0)), g.x),
                         mix(OutlineCoverage(texelFetch(_OutlinesTex, ivec2(o00.x, o11.y), 0)),
                             OutlineCoverage(texelFetch(_OutlinesTex, o11, 0)), g.x), g.y);
#else
    vec3 color = SegmentColor(texture(_MainTex, uv), uv);
    float coverage = OutlineCoverage(texture(_OutlinesTex, uv));
#endif
    // Point-sampled, clamped inputs: texture() reads the texel floor(uv x size), clamped to the edge.
    vec4 paint = texture(_PaintMap, uv);
    color = paint.rgb + (1.0 - paint.a) * color;
    vec4 stroke = texture(_TempPaintMap, uv);
    color = stroke.rgb + (1.0 - stroke.a) * color;
    color = mix(color, v_OutlineColor.rgb, coverage);
    fragColor = vec4(color, 1.0);
}
#endif
