#version 310 es
// Buffers of one 32-bit value per pixel (row-major, index = y * width + x) to and from images.
// Groups of 64 x 1: ceil(width / 64) along x, one row per group along y; threads past a row's end
// do nothing.
layout(local_size_x = 64, local_size_y = 1, local_size_z = 1) in;
uniform int width;
uniform int height;

bool Outside(uvec2 p)
{
    return p.x >= uint(width) || p.y >= uint(height);
}

#ifdef KERNEL_ClearBuffer
layout(std430, binding = 0) writeonly buffer bufferBlock { uint words[]; };
void main()
{
    uvec2 p = gl_GlobalInvocationID.xy;
    if (!Outside(p))
        words[p.y * uint(width) + p.x] = 0u;
}
#endif

#ifdef KERNEL_TextureToBuffer
// Luminance of each pixel, 0 to 1.
layout(rgba8, binding = 0) readonly uniform highp image2D Texture;
layout(std430, binding = 0) writeonly buffer bufferBlock { float values[]; };
void main()
{
    uvec2 p = gl_GlobalInvocationID.xy;
    if (Outside(p))
        return;
    vec3 c = imageLoad(Texture, ivec2(p)).rgb;
    values[p.y * uint(width) + p.x] = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
}
#endif

#ifdef KERNEL_BufferToTexture
layout(rgba8, binding = 0) writeonly uniform highp image2D Texture;
layout(std430, binding = 0) readonly buffer bufferBlock { float values[]; };
void main()
{
    uvec2 p = gl_GlobalInvocationID.xy;
    if (Outside(p))
        return;
    float v = values[p.y * uint(width) + p.x];
    imageStore(Texture, ivec2(p), vec4(v, v, v, 1.0));
}
#endif
