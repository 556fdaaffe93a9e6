#version 310 es
// A separable 5-tap Gaussian (1 4 6 4 1) / 16 along a row or a column, edges clamped.
layout(local_size_x = 64, local_size_y = 1, local_size_z = 1) in;
uniform int width;
uniform int height;
uniform bool Horizontal;

#ifdef KERNEL_GaussianBlur
layout(std430, binding = 0) readonly buffer inputBufferBlock { float inputValues[]; };
layout(std430, binding = 1) writeonly buffer outputBufferBlock { float outputValues[]; };

float At(int x, int y)
{
    return inputValues[clamp(y, 0, height - 1) * width + clamp(x, 0, width - 1)];
}

void main()
{
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    if (p.x >= width || p.y >= height)
        return;
    ivec2 step = Horizontal ? ivec2(1, 0) : ivec2(0, 1);
    float sum = At(p.x - 2 * step.x, p.y - 2 * step.y) * 0.0625;
    sum += At(p.x - step.x, p.y - step.y) * 0.25;
    sum += At(p.x, p.y) * 0.375;
    sum += At(p.x + step.x, p.y + step.y) * 0.25;
    sum += At(p.x + 2 * step.x, p.y + 2 * step.y) * 0.0625;
    outputValues[p.y * width + p.x] = sum;
}
#endif
