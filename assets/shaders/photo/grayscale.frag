#version 300 es
// Grey by luminance, brightened or darkened by _AddAmount.
precision highp float;
in vec2 v_TexCoord;
out vec4 fragColor;
uniform sampler2D _MainTex;
uniform float _AddAmount;

void main()
{
    vec3 c = texelFetch(_MainTex, ivec2(gl_FragCoord.xy), 0).rgb;
    float v = clamp(0.299 * c.r + 0.587 * c.g + 0.114 * c.b + _AddAmount, 0.0, 1.0);
    fragColor = vec4(v, v, v, 1.0);
}
