#version 300 es
// Black where the luminance is at most _Threshold, white above it.
precision highp float;
in vec2 v_TexCoord;
out vec4 fragColor;
uniform sampler2D _MainTex;
uniform float _Threshold;

void main()
{
    vec3 c = texelFetch(_MainTex, ivec2(gl_FragCoord.xy), 0).rgb;
    float v = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b > _Threshold ? 1.0 : 0.0;
    fragColor = vec4(v, v, v, 1.0);
}
