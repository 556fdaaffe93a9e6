#include "patterns/Patterns.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// A pattern that is not periodic on the unit tile shows a seam wherever the brush repeats it.
TEST(BrushPatterns, RepeatWithoutSeams)
{
    for (const auto& pattern : Tools::Patterns::AllPatterns()) {
        double covered = 0;
        int mismatches = 0;
        // Irrational strides keep the samples off the shapes' exact edges.
        constexpr int Samples = 20000;
        for (int k = 0; k < Samples; ++k) {
            const double u = std::fmod(0.1234 + k * 0.6180339887498949, 1.0);
            const double v = std::fmod(0.5678 + k * 0.4142135623730950, 1.0);
            const float at = pattern.Shape(u, v);
            covered += at;
            mismatches += std::abs(at - pattern.Shape(u + 1, v)) > 1e-4f;
            mismatches += std::abs(at - pattern.Shape(u, v + 1)) > 1e-4f;
            mismatches += std::abs(at - pattern.Shape(u - 1, v - 1)) > 1e-4f;
        }
        EXPECT_EQ(mismatches, 0) << pattern.Id;
        // Neither blank nor solid: a pattern needs both shape and gaps.
        const double share = covered / Samples;
        EXPECT_GT(share, 0.1) << pattern.Id;
        EXPECT_LT(share, 0.9) << pattern.Id;
    }
}

} // namespace
