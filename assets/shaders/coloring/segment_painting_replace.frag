#version 300 es
// One stamp written in place of the paint layer's pixels (no blending): stamp x tint, premultiplied.
// With the transparent white stamp of a fill, the segment's brush pixels become transparent.
precision highp float;

in vec2 v_TexCoord;
in vec2 v_PictureUv;
out vec4 fragColor;

uniform sampler2D _MainTex;
uniform vec4 _Tint;
uniform sampler2D _SegmentsTexture;
uniform vec4 _SegmentsTextureUV;
uniform float _BrushSize;
uniform vec4 _PaintedSegmentColor;

void main()
{
    ivec2 size = textureSize(_SegmentsTexture, 0);
    vec4 segment = texelFetch(_SegmentsTexture, clamp(ivec2(floor(v_PictureUv * vec2(size))), ivec2(0), size - 1), 0);
    if (any(greaterThanEqual(abs(segment.rg - _PaintedSegmentColor.rg), vec2(0.5 / 255.0))))
        discard;
    vec4 color = texture(_MainTex, v_TexCoord) * _Tint;
    fragColor = vec4(color.rgb * color.a, color.a);
}
