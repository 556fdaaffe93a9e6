#version 300 es
// The press wave: a disc of _PressEffectColor growing from the press point over the button's shape
// within _WaveDuration, fading in over _FadeDuration and out over _ReleaseDuration after the release.
// Drawn over the button with the UI vertex stage; the shape's corners and sprite alpha clip it.
precision highp float;

in vec2 v_TexCoord;
in vec4 v_Color;
in vec2 v_Local;
flat in vec2 v_HalfSize;
flat in vec3 v_Shape;
flat in vec4 v_OutlineColor;

uniform sampler2D _MainTex;
uniform vec4 _PressEffectColor;
uniform float _WaveDuration;
uniform float _FadeDuration;
uniform float _ReleaseDuration;
uniform float _PressedTimestamp;
uniform float _ReleasedTimestamp;
uniform float _Time;
uniform vec4 _PressPosition; // xy: fraction of the shape, bottom-left origin
uniform float _UseSprite;

out vec4 fragColor;

float RoundedBoxDistance(vec2 p, vec2 halfSize, float radius)
{
    vec2 q = abs(p) - halfSize + vec2(radius);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

void main()
{
    vec2 size = max(2.0 * v_HalfSize, vec2(1.0));
    vec2 offset = (v_Local / size + 0.5 - _PressPosition.xy) * size;
    // Far enough to cover the farthest corner when the wave is complete.
    float reach = length(max(_PressPosition.xy, 1.0 - _PressPosition.xy) * size);
    float since = _Time - _PressedTimestamp;
    float t = clamp(since / max(_WaveDuration, 0.001), 0.0, 1.0);
    float radius = reach * (1.0 - (1.0 - t) * (1.0 - t));
    float disc = clamp(radius - length(offset) + 0.5, 0.0, 1.0);
    float fadeIn = clamp(since / max(_FadeDuration, 0.001), 0.0, 1.0);
    float fadeOut = 1.0 - clamp((_Time - _ReleasedTimestamp) / max(_ReleaseDuration, 0.001), 0.0, 1.0);
    float coverage = clamp(0.5 - RoundedBoxDistance(v_Local, v_HalfSize, v_Shape.x), 0.0, 1.0);
    float spriteAlpha = _UseSprite > 0.5 ? texture(_MainTex, v_TexCoord).a : 1.0;
    float alpha = _PressEffectColor.a * disc * fadeIn * fadeOut * coverage * spriteAlpha * v_Color.a;
    fragColor = vec4(_PressEffectColor.rgb, alpha);
}
