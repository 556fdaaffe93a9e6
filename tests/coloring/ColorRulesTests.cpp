/*
 * Checks the CPU colour rules against values worked out by hand: gradients, animated waves, paint
 * over a fill, and the packing of tool and origin into an effect colour. Several tests build an
 * effect colour with TexturesModel and pass it to ColorRules along with a segment colour whose
 * blue channel is the segment size. Positions are fractions of the picture and the time is an
 * argument, so the tests need neither a clock nor a render.
 */
#include "coloring/model/ColorRules.h"
#include "coloring/model/TexturesModel.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace Game::Src::ColoringBook::Model;
using Platform::Core::Color;
using Platform::Core::Vector2;

const Color Red { 1, 0, 0, 1 };
const Color Blue { 0, 0, 1, 1 };

// Alpha is not compared, so the fourth value of an expected colour has no effect on the result.
void ExpectColor(Color actual, Color expected, const char* what)
{
    EXPECT_NEAR(actual.r, expected.r, 1e-4f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-4f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-4f) << what;
}

TEST(ColorRules, GradientsRunFromMainAtTheOriginToSecondaryAtTheSegmentSize)
{
    struct Case {
        const char* Name;
        bool Linear;
        Vector2 Pixel;
        Color Expected;
    };
    const Vector2 origin { 0.5f, 0.5f };
    const float size = 0.2f;
    // With size 0.2 the halfway pixel is 0.1 from the origin, so its blend is 0.1 / 0.2 = 0.5. The
    // linear case at x = 0.3 lies left of the origin, which shows that distance counts in both
    // directions.
    const Case cases[] = {
        { "radial at origin", false, origin, Red },
        { "radial at size", false, { 0.5f, 0.7f }, Blue },
        { "radial beyond size clamps", false, { 0.9f, 0.9f }, Blue },
        { "radial halfway", false, { 0.6f, 0.5f }, Color::Lerp(Red, Blue, 0.5f) },
        { "linear ignores vertical distance", true, { 0.5f, 0.95f }, Red },
        { "linear at horizontal size", true, { 0.3f, 0.1f }, Blue },
    };
    for (const auto& c : cases) {
        const Color actual = c.Linear ? ColorRules::LinearGradient(origin, c.Pixel, Red, Blue, size, 0.f)
                                      : ColorRules::RadialGradient(origin, c.Pixel, Red, Blue, size, 0.f);
        ExpectColor(actual, c.Expected, c.Name);
    }
}

TEST(ColorRules, AnimatedKindsMoveWithTimeAndStaticKindsDoNot)
{
    const Color segment { 10 / 255.f, 5 / 255.f, 0.5f, 1 };
    // The pixel differs from the origin in x only, so radial and linear kinds both see a distance
    // of 0.1.
    const Vector2 pixel { 0.4f, 0.5f };
    struct Case {
        int Tool;
        bool Animated;
    };
    for (const Case c :
        { Case { 0, false }, Case { 2, false }, Case { 3, true }, Case { 4, false }, Case { 28, true } }) {
        const Color effect = TexturesModel::CreateEffectColor(static_cast<ToolType>(c.Tool), { 0.5f, 0.5f });
        const Color early = ColorRules::FillColor(segment, Red, Blue, effect, pixel, 1.f);
        const Color late = ColorRules::FillColor(segment, Red, Blue, effect, pixel, 2.f);
        // Red and Blue have the same green, so only the other two channels can show movement. With
        // the wave given below, the blend goes from about 0.14 at time 1 to 0.16 at time 2, well
        // above the threshold.
        const bool moved = std::fabs(early.r - late.r) + std::fabs(early.b - late.b) > 1e-3f;
        EXPECT_EQ(moved, c.Animated) << "tool " << c.Tool;
    }
    // The wave is (sin(4 d) + 1) / 2 with d = distance / size - 0.4 t.
    const Color effect = TexturesModel::CreateEffectColor(ToolType::AnimatedGradientRadial, { 0.5f, 0.5f });
    // 0.2 - 0.6 = -0.4, and sin(-1.6) is close to -1, so the expected blend is almost 0 and the
    // pixel almost Red.
    const float d = 0.1f / 0.5f - 0.4f * 1.5f;
    ExpectColor(ColorRules::FillColor(segment, Red, Blue, effect, pixel, 1.5f),
        Color::Lerp(Red, Blue, (std::sin(4.f * d) + 1.f) / 2.f), "wave");
}

TEST(ColorRules, PaintCoversTheFillByItsAlpha)
{
    const Color segment { 10 / 255.f, 5 / 255.f, 0.5f, 1 };
    const Color effect = TexturesModel::CreateEffectColor(ToolType::Fill, { 0.5f, 0.5f });
    ExpectColor(ColorRules::Combine(segment, Red, Red, effect, { 0, 1, 0, 1 }, { 0.2f, 0.2f }, 0.f), { 0, 1, 0, 1 },
        "opaque paint");
    ExpectColor(
        ColorRules::Combine(segment, Red, Red, effect, { 1, 1, 1, 0 }, { 0.2f, 0.2f }, 0.f), Red, "transparent paint");
    // Alpha 0.25 keeps 0.75 of the red fill and adds 0.25 of blue.
    ExpectColor(ColorRules::Combine(segment, Red, Red, effect, { 0, 0, 1, 0.25f }, { 0.2f, 0.2f }, 0.f),
        { 0.75f, 0, 0.25f, 1 }, "quarter paint");
}

TEST(ColorRules, SegmentSizeZeroStaysFinite)
{
    // Blue 0 means size 0. The pixel is 0.001 off the origin, so a plain division by the size
    // would give infinity, and the sine of infinity is NaN.
    const Color segment { 90 / 255.f, 33 / 255.f, 0.f, 1 };
    for (auto tool : { ToolType::GradientRadial, ToolType::AnimatedGradientLinear }) {
        const Color effect = TexturesModel::CreateEffectColor(tool, { 0.5f, 0.5f });
        const Color c = ColorRules::FillColor(segment, Red, Blue, effect, { 0.501f, 0.5f }, 1.f);
        EXPECT_TRUE(std::isfinite(c.r) && std::isfinite(c.b)) << static_cast<int>(tool);
    }
}

TEST(ColorRules, EffectColorEncodesToolAndOrigin)
{
    const Color effect = TexturesModel::CreateEffectColor(ToolType::AnimatedGradientLinear, { 0.25f, 0.75f });
    // Red carries the tool number, green and blue carry the origin's x and y.
    EXPECT_EQ(TexturesModel::GetToolTypeFromColor(effect), 28);
    EXPECT_FLOAT_EQ(effect.g, 0.25f);
    EXPECT_FLOAT_EQ(effect.b, 0.75f);
    // Full red and green mark a pixel that belongs to no segment, and the blue of 0.3 shows that a
    // value in the size channel does not change that.
    EXPECT_FALSE(TexturesModel::IsSegmentColorable({ 1, 1, 0.3f, 1 }));
    EXPECT_TRUE(TexturesModel::IsSegmentColorable({ 0.2f, 0.4f, 0.1f, 1 }));
}

} // namespace
