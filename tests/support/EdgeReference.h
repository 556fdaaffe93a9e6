#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace Tintara::Testing {

// The photo edge processor's steps in plain single-threaded C++: what its kernels are checked and
// timed against. The buffers are the caller's, so a timed loop makes them once.
struct EdgeReferenceBuffers {
    explicit EdgeReferenceBuffers(int width, int height)
        : Width(width)
        , Height(height)
        , Luminance(static_cast<std::size_t>(width) * height)
        , Blurred(Luminance.size())
        , Edges(Luminance.size())
        , Orientations(Luminance.size())
    {
    }
    int Width, Height;
    std::vector<float> Luminance; // filled by the caller, 0..1; blurred in place
    std::vector<float> Blurred; // the horizontal pass
    std::vector<float> Edges; // 0 on an edge, 1 elsewhere
    std::vector<float> Orientations; // the gradient's direction, radians
};

inline float Luminance(float r, float g, float b)
{
    return 0.299f * r + 0.587f * g + 0.114f * b;
}

// A 5-tap binomial blur both ways, then Sobel; a gradient stronger than 1 - threshold is an edge.
inline void ReferenceEdges(EdgeReferenceBuffers& buffers, float threshold)
{
    const int w = buffers.Width, h = buffers.Height;
    auto at = [&](const std::vector<float>& v, int x, int y) {
        return v[std::clamp(y, 0, h - 1) * w + std::clamp(x, 0, w - 1)];
    };
    const float weights[] = { 0.0625f, 0.25f, 0.375f, 0.25f, 0.0625f };
    auto& a = buffers.Luminance;
    auto& b = buffers.Blurred;
    for (int pass = 0; pass < 2; ++pass) {
        const auto& from = pass == 0 ? a : b;
        auto& to = pass == 0 ? b : a;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float sum = 0;
                for (int k = -2; k <= 2; ++k)
                    sum += at(from, x + (pass == 0 ? k : 0), y + (pass == 0 ? 0 : k)) * weights[k + 2];
                to[y * w + x] = sum;
            }
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float gx = (at(a, x + 1, y - 1) + 2 * at(a, x + 1, y) + at(a, x + 1, y + 1))
                - (at(a, x - 1, y - 1) + 2 * at(a, x - 1, y) + at(a, x - 1, y + 1));
            const float gy = (at(a, x - 1, y + 1) + 2 * at(a, x, y + 1) + at(a, x + 1, y + 1))
                - (at(a, x - 1, y - 1) + 2 * at(a, x, y - 1) + at(a, x + 1, y - 1));
            buffers.Orientations[y * w + x] = std::atan2(gy, gx);
            buffers.Edges[y * w + x] = std::sqrt(gx * gx + gy * gy) > 1.f - threshold ? 0.f : 1.f;
        }
}

} // namespace Tintara::Testing
