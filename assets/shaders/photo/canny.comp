#version 310 es
#extension GL_EXT_texture_buffer : require
// Sobel gradients of the blurred luminance: the direction goes to orientations, and a pixel whose
// gradient is stronger than 1 - threshold becomes a line (0), every other one paper (1). Buffers of
// one float per pixel, read as a texel buffer and written as storage blocks (see auxiliary.comp);
// the eight neighbours are fetched once each.
layout(local_size_x = 64, local_size_y = 1, local_size_z = 1) in;
uniform int width;
uniform int height;
uniform float threshold;

#ifdef KERNEL_Sobel
layout(binding = 0) uniform highp samplerBuffer inputBuffer;
layout(std430, binding = 0) writeonly buffer orientationsBlock { float orientationValues[]; };
layout(std430, binding = 1) writeonly buffer outputBufferBlock { float outputValues[]; };

void main()
{
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    if (p.x >= width || p.y >= height)
        return;
    int left = max(p.x - 1, 0), right = min(p.x + 1, width - 1);
    int above = max(p.y - 1, 0) * width, row = p.y * width, below = min(p.y + 1, height - 1) * width;
    float aboveLeft = texelFetch(inputBuffer, above + left).r;
    float aboveMiddle = texelFetch(inputBuffer, above + p.x).r;
    float aboveRight = texelFetch(inputBuffer, above + right).r;
    float middleLeft = texelFetch(inputBuffer, row + left).r;
    float middleRight = texelFetch(inputBuffer, row + right).r;
    float belowLeft = texelFetch(inputBuffer, below + left).r;
    float belowMiddle = texelFetch(inputBuffer, below + p.x).r;
    float belowRight = texelFetch(inputBuffer, below + right).r;
    float gx = (aboveRight + 2.0 * middleRight + belowRight) - (aboveLeft + 2.0 * middleLeft + belowLeft);
    float gy = (belowLeft + 2.0 * belowMiddle + belowRight) - (aboveLeft + 2.0 * aboveMiddle + aboveRight);
    int i = row + p.x;
    orientationValues[i] = atan(gy, gx);
    outputValues[i] = sqrt(gx * gx + gy * gy) > 1.0 - threshold ? 0.0 : 1.0;
}
#endif
