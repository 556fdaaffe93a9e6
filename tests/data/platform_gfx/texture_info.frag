#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform vec4 _MainTex_ST;
uniform sampler2D _Unset;
out vec4 fragColor;
// Sizes and scale as bytes: (width, height, scale.x * 10, offset.y * 10) / 255, plus whatever _Unset reads.
void main()
{
    vec4 info = vec4(_MainTex_TexelSize.zw, _MainTex_ST.x * 10.0, _MainTex_ST.w * 10.0) / 255.0;
    fragColor = info + texture(_Unset, vec2(0.5)) + texture(_MainTex, vec2(0.5)) * 0.0;
}
