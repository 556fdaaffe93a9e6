#version 300 es
// Copies a kept frame of the same size as the active target, pixel for pixel.
precision highp float;

out vec4 fragColor;

uniform sampler2D _MainTex;

void main()
{
    fragColor = texelFetch(_MainTex, ivec2(gl_FragCoord.xy), 0);
}
