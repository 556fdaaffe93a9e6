#version 300 es
// Standard quad vertex stage: pixel positions through u_Matrix, tint and per-quad data passed on.
in vec2 a_Position;
in vec2 a_TexCoord;
in vec4 a_Color;
in vec4 a_Params;

uniform mat4 u_Matrix;

out vec2 v_TexCoord;
out vec4 v_Color;
out vec4 v_Params;
out vec2 v_TargetUV;

void main()
{
    gl_Position = u_Matrix * vec4(a_Position, 0.0, 1.0);
    v_TexCoord = a_TexCoord;
    v_Color = a_Color;
    v_Params = a_Params;
    v_TargetUV = gl_Position.xy * 0.5 + 0.5;
}
