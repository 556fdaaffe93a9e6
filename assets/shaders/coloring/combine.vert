#version 300 es
// The combine shader's vertex stage: as coloring.vert, plus the outline colour read once per vertex.
in vec2 a_Position;
in vec2 a_TexCoord;
uniform mat4 u_Matrix;
uniform sampler2D _Effects;
out vec2 v_TexCoord;
flat out vec4 v_OutlineColor;

void main()
{
    gl_Position = u_Matrix * vec4(a_Position, 0.0, 1.0);
    v_TexCoord = a_TexCoord;
    v_OutlineColor = texelFetch(_Effects, ivec2(255, 255), 0);
}
