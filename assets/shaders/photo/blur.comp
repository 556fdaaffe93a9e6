#version 310 es
#extension GL_EXT_texture_buffer : require
// A separable 5-tap Gaussian (1 4 6 4 1) / 16 along a row or a column, edges clamped. Buffers of one
// float per pixel, read as a texel buffer and written as a storage block (see auxiliary.comp).
layout(local_size_x = 64, local_size_y = 1, local_size_z = 1) in;
uniform int width;
uniform int height;
uniform bool Horizontal;

#ifdef KERNEL_GaussianBlur
layout(binding = 0) uniform highp samplerBuffer inputBuffer;
layout(std430, binding = 0) writeonly buffer outputBufferBlock { float outputValues[]; };

void main()
{
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    if (p.x >= width || p.y >= height)
        return;
    int i = p.y * width + p.x;
    // The taps as steps from this pixel along its row or column, clamped to the ends.
    int at = Horizontal ? p.x : p.y;
    int last = (Horizontal ? width : height) - 1;
    int stride = Horizontal ? 1 : width;
    float sum = texelFetch(inputBuffer, i + (max(at - 2, 0) - at) * stride).r * 0.0625;
    sum += texelFetch(inputBuffer, i + (max(at - 1, 0) - at) * stride).r * 0.25;
    sum += texelFetch(inputBuffer, i).r * 0.375;
    sum += texelFetch(inputBuffer, i + (min(at + 1, last) - at) * stride).r * 0.25;
    sum += texelFetch(inputBuffer, i + (min(at + 2, last) - at) * stride).r * 0.0625;
    outputValues[i] = sum;
}
#endif
