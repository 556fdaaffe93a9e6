#version 300 es
// Copies a layer onto the paint layer. Stroke layers are premultiplied and drawn with premultiplied
// blending (the stroke over the paint by its alpha); PREMULTIPLY_SOURCE converts a saved paint map.
precision highp float;

in vec2 v_TexCoord;
out vec4 fragColor;

uniform sampler2D _MainTex;

void main()
{
    vec4 color = texture(_MainTex, v_TexCoord);
#ifdef PREMULTIPLY_SOURCE
    color.rgb *= color.a;
#endif
    fragColor = color;
}
