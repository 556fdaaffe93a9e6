#version 300 es
// One brush stamp accumulated into the stroke layer (premultiplied; drawn with premultiplied blending).
precision highp float;

in vec2 v_TexCoord;
in vec4 v_Color;
in vec2 v_PictureUv;
out vec4 fragColor;

uniform sampler2D _MainTex;        // stamp image, or the pattern of a texture brush
uniform vec4 _Tint;
uniform sampler2D _SegmentsTexture;
uniform vec4 _SegmentsTexture_ST;  // pattern repetition in xy
uniform vec4 _SegmentsTextureUV;   // stamp centre on the picture
uniform float _BrushSize;          // stamp width as a fraction of the picture
uniform vec4 _PaintedSegmentColor;

bool InPaintedSegment(vec2 uv)
{
    ivec2 size = textureSize(_SegmentsTexture, 0);
    vec4 segment = texelFetch(_SegmentsTexture, clamp(ivec2(floor(uv * vec2(size))), ivec2(0), size - 1), 0);
    return all(lessThan(abs(segment.rg - _PaintedSegmentColor.rg), vec2(0.5 / 255.0)));
}

void main()
{
#ifndef IGNORE_SEGMENTS
    if (!InPaintedSegment(v_PictureUv))
        discard;
#endif
#ifdef TEXTURE_BRUSH
    // The pattern is fixed to the picture; the stamp only reveals it through a soft disc.
    vec4 color = texture(_MainTex, fract(v_PictureUv * _SegmentsTexture_ST.xy));
#ifdef COLORED_TEXTURE_BRUSH
    color.rgb *= _Tint.rgb;
#endif
    float radius = length(v_TexCoord * 2.0 - 1.0);
    color.a *= (1.0 - smoothstep(0.8, 1.0, radius)) * _Tint.a;
#else
    vec4 color = texture(_MainTex, v_TexCoord) * _Tint;
#endif
    color.a *= v_Color.a;
    if (color.a <= 0.0)
        discard;
    fragColor = vec4(color.rgb * color.a, color.a);
}
