#version 300 es
// UI quads: pixel positions through u_Matrix; the shape data for the fragment stage passed on.
in vec2 a_Position;
in vec2 a_TexCoord;
in vec4 a_Color;
in vec4 a_Params; // xy: pixels from the quad's centre (unrotated), zw: half size in pixels
layout(location = 4) in vec4 a_Shape; // x: corner radius, y: outline width (pixels), z: 1 = alpha-only texture
layout(location = 5) in vec4 a_OutlineColor;

uniform mat4 u_Matrix;

out vec2 v_TexCoord;
out vec4 v_Color;
out vec2 v_Local;
flat out vec2 v_HalfSize;
flat out vec3 v_Shape;
flat out vec4 v_OutlineColor;

void main()
{
    gl_Position = u_Matrix * vec4(a_Position, 0.0, 1.0);
    v_TexCoord = a_TexCoord;
    v_Color = a_Color;
    v_Local = a_Params.xy;
    v_HalfSize = a_Params.zw;
    v_Shape = a_Shape.xyz;
    v_OutlineColor = a_OutlineColor;
}
