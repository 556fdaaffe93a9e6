#version 310 es
#extension GL_EXT_texture_buffer : require
// Buffers of one 32-bit float per pixel (row-major, index = y * width + x) to and from images.
// Groups of 64 x 1: ceil(width / 64) along x, one row per group along y; threads past a row's end
// do nothing. A software driver fetches texel buffers a vector of threads at a time but stores one
// thread at a time, so buffers are read as texel buffers, written as storage blocks, and cleared
// four words a store by every fourth thread (the buffers are padded to whole quads).
layout(local_size_x = 64, local_size_y = 1, local_size_z = 1) in;
uniform int width;
uniform int height;

bool Outside(ivec2 p)
{
    return p.x >= width || p.y >= height;
}

#ifdef KERNEL_ClearBuffer
layout(std430, binding = 0) writeonly buffer bufferBlock { uvec4 quads[]; };
void main()
{
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    int i = p.y * width + p.x;
    if (!Outside(p) && (i & 3) == 0)
        quads[i >> 2] = uvec4(0u);
}
#endif

#ifdef KERNEL_TextureToBuffer
// Luminance of each pixel, 0 to 1.
layout(rgba8, binding = 0) readonly uniform highp image2D Texture;
layout(std430, binding = 0) writeonly buffer bufferBlock { float values[]; };
void main()
{
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    if (Outside(p))
        return;
    vec3 c = imageLoad(Texture, p).rgb;
    values[p.y * width + p.x] = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
}
#endif

#ifdef KERNEL_BufferToTexture
layout(rgba8, binding = 0) writeonly uniform highp image2D Texture;
layout(binding = 0) uniform highp samplerBuffer bufferTexels;
void main()
{
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    if (Outside(p))
        return;
    float v = texelFetch(bufferTexels, p.y * width + p.x).r;
    imageStore(Texture, p, vec4(v, v, v, 1.0));
}
#endif
