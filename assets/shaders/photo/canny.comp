#version 310 es
// Sobel gradients of the blurred luminance: the direction goes to orientations, and a pixel whose
// gradient is stronger than 1 - threshold becomes a line (0), every other one paper (1).
layout(local_size_x = 64, local_size_y = 1, local_size_z = 1) in;
uniform int width;
uniform int height;
uniform float threshold;

#ifdef KERNEL_Sobel
layout(std430, binding = 0) readonly buffer inputBufferBlock { float inputValues[]; };
layout(std430, binding = 1) writeonly buffer orientationsBlock { float orientationValues[]; };
layout(std430, binding = 2) writeonly buffer outputBufferBlock { float outputValues[]; };

float At(int x, int y)
{
    return inputValues[clamp(y, 0, height - 1) * width + clamp(x, 0, width - 1)];
}

void main()
{
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    if (p.x >= width || p.y >= height)
        return;
    int x = p.x, y = p.y;
    float gx = (At(x + 1, y - 1) + 2.0 * At(x + 1, y) + At(x + 1, y + 1))
        - (At(x - 1, y - 1) + 2.0 * At(x - 1, y) + At(x - 1, y + 1));
    float gy = (At(x - 1, y + 1) + 2.0 * At(x, y + 1) + At(x + 1, y + 1))
        - (At(x - 1, y - 1) + 2.0 * At(x, y - 1) + At(x + 1, y - 1));
    float magnitude = sqrt(gx * gx + gy * gy);
    int i = y * width + x;
    orientationValues[i] = atan(gy, gx);
    outputValues[i] = magnitude > 1.0 - threshold ? 0.0 : 1.0;
}
#endif
