#version 300 es
// Shared by the coloring shaders: quads in the active target's pixel space.
in vec2 a_Position;
in vec2 a_TexCoord;
in vec4 a_Color;
uniform mat4 u_Matrix;
out vec2 v_TexCoord;
out vec4 v_Color;
// Where the vertex lies on the whole target; the paint layers cover the picture exactly.
out vec2 v_PictureUv;

void main()
{
    gl_Position = u_Matrix * vec4(a_Position, 0.0, 1.0);
    v_TexCoord = a_TexCoord;
    v_Color = a_Color;
    v_PictureUv = gl_Position.xy * 0.5 + 0.5;
}
