#version 300 es
// The edge processor as fragment passes for devices without compute. Between passes each pixel's
// 32-bit float travels bit for bit in the four bytes of an RGBA8 target, so the passes compute
// what the compute kernels do. LUMINANCE: picture to luminance; BLUR: the 5-tap Gaussian along
// _Step; SOBEL: gradients to lines (0) and paper (1), as a grey picture.
precision highp float;
precision highp int;
in vec2 v_TexCoord;
out vec4 fragColor;
uniform sampler2D _MainTex;
uniform vec4 _Step; // xy: one texel along the blur
uniform float _Threshold;

vec4 Pack(float v)
{
    uint u = floatBitsToUint(v);
    return vec4(uvec4(u & 255u, (u >> 8) & 255u, (u >> 16) & 255u, u >> 24)) / 255.0;
}

float At(ivec2 p)
{
    ivec2 size = textureSize(_MainTex, 0);
    uvec4 b = uvec4(texelFetch(_MainTex, clamp(p, ivec2(0), size - 1), 0) * 255.0 + 0.5);
    return uintBitsToFloat(b.x | (b.y << 8) | (b.z << 16) | (b.w << 24));
}

void main()
{
    ivec2 p = ivec2(gl_FragCoord.xy);
#if defined(LUMINANCE)
    vec3 c = texelFetch(_MainTex, p, 0).rgb;
    fragColor = Pack(0.299 * c.r + 0.587 * c.g + 0.114 * c.b);
#elif defined(BLUR)
    ivec2 s = ivec2(_Step.xy);
    float sum = At(p - 2 * s) * 0.0625;
    sum += At(p - s) * 0.25;
    sum += At(p) * 0.375;
    sum += At(p + s) * 0.25;
    sum += At(p + 2 * s) * 0.0625;
    fragColor = Pack(sum);
#elif defined(SOBEL)
    int x = p.x, y = p.y;
    float gx = (At(ivec2(x + 1, y - 1)) + 2.0 * At(ivec2(x + 1, y)) + At(ivec2(x + 1, y + 1)))
        - (At(ivec2(x - 1, y - 1)) + 2.0 * At(ivec2(x - 1, y)) + At(ivec2(x - 1, y + 1)));
    float gy = (At(ivec2(x - 1, y + 1)) + 2.0 * At(ivec2(x, y + 1)) + At(ivec2(x + 1, y + 1)))
        - (At(ivec2(x - 1, y - 1)) + 2.0 * At(ivec2(x, y - 1)) + At(ivec2(x + 1, y - 1)));
    float v = sqrt(gx * gx + gy * gy) > 1.0 - _Threshold ? 0.0 : 1.0;
    fragColor = vec4(v, v, v, 1.0);
#endif
}
