/*
 * Checks a keyframe curve against values worked out by hand, first in a table of single
 * evaluations and then on a curve of three keys that gains a fourth. Between two keys the value
 * follows a cubic shaped by their tangents; before the first key and after the last it stays at
 * that key's value.
 */
#include "variables/AnimationCurve.h"

#include <gtest/gtest.h>

using Brelk::Variables::AnimationCurve;
using Brelk::Variables::Keyframe;

struct CurveCase {
    // Ends up in the name of the test, so it must be unique in the table and use only letters,
    // digits and underscores.
    const char* Name;
    AnimationCurve Curve;
    float Time;
    float Expected;
};

// The test framework finds this by argument type and prints the name in place of raw bytes.
void PrintTo(const CurveCase& c, std::ostream* os)
{
    *os << c.Name;
}

class CurveEvaluate : public ::testing::TestWithParam<CurveCase> { };

TEST_P(CurveEvaluate, MatchesHermiteInterpolation)
{
    const auto& c = GetParam();
    EXPECT_NEAR(c.Curve.Evaluate(c.Time), c.Expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, CurveEvaluate,
    ::testing::Values(CurveCase { "LinearMiddle", AnimationCurve::Linear(0, 0, 2, 4), 0.5f, 1.f },
        CurveCase { "ClampedBefore", AnimationCurve::Linear(0, 1, 1, 3), -5.f, 1.f },
        CurveCase { "ClampedAfter", AnimationCurve::Linear(0, 1, 1, 3), 9.f, 3.f },
        CurveCase { "EaseMiddle", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f },
        // Flat ends: at a quarter the ease is 3s²-2s³ = 0.15625.
        CurveCase { "EaseQuarter", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f },
        // Tangents scale with the span: out 1 over a span of 2 adds 2*h10.
        CurveCase { "Tangents", AnimationCurve({ Keyframe { 0, 0, 0, 1 }, Keyframe { 2, 0, 0, 0 } }), 1.f, 0.25f },
        CurveCase { "UnsortedKeys", AnimationCurve({ Keyframe { 1, 2, 0, 0 }, Keyframe { 0, 0, 0, 0 } }), 0.f, 0.f },
        CurveCase { "SingleKey", AnimationCurve({ Keyframe { 0.5f, 7, 0, 0 } }), 0.f, 7.f },
        CurveCase { "Empty", AnimationCurve {}, 0.3f, 0.f }),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(AnimationCurve, ThreeKeysUseTheSegmentAroundTheTime)
{
    AnimationCurve curve({ Keyframe { 0, 0, 0, 0 }, Keyframe { 1, 10, 0, 0 }, Keyframe { 2, 0, 0, 0 } });
    EXPECT_NEAR(curve.Evaluate(1.f), 10.f, 1e-5f);
    // Halfway between 10 and 0 with flat tangents gives 5. In the same way 2.5 below lies halfway
    // to the added key, between 0 and 5.
    EXPECT_NEAR(curve.Evaluate(1.5f), 5.f, 1e-5f);
    curve.AddKey(Keyframe { 3, 5, 0, 0 });
    EXPECT_NEAR(curve.Evaluate(2.5f), 2.5f, 1e-5f);
}
