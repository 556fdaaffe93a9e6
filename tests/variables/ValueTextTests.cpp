/*
 * Checks the text forms of colours, booleans, integers and floats in both directions. Most suites
 * are tables of cases run through one parameterised test body, where an empty expected value means
 * the text must be refused. Colours are exercised through a variable as well as through the bare
 * parser, because the two answer bad text differently. The bodies compare success first with an
 * ASSERT, which ends the case before a missing result could be read.
 */
#include "variables/TypedVariables.h"
#include "variables/utils/ValueText.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace Brelk::Variables;
using Platform::Core::Color;

struct ColorTextCase {
    Color Value;
    const char* Written;
    // Differs from Value where writing loses something: alpha is dropped, so 0.3 comes back as 1,
    // and channels outside 0 to 1 are clamped.
    Color ReadBack;
};

// GoogleTest finds this overload by argument type and uses it to show the case in its output;
// otherwise it would dump the raw bytes of the struct.
void PrintTo(const ColorTextCase& c, std::ostream* os)
{
    *os << c.Written;
}

class ColorText : public ::testing::TestWithParam<ColorTextCase> { };

TEST_P(ColorText, RoundTripsThroughOpaqueHex)
{
    const auto& c = GetParam();
    ColorVariable variable("c", c.Value);
    EXPECT_EQ(*variable.GetStringValue(), c.Written);
    // Starts at half on all four channels, a value no case expects, so a channel that
    // SetStringValue left alone would show up, alpha included.
    ColorVariable restored("r", { 0.5f, 0.5f, 0.5f, 0.5f });
    ASSERT_TRUE(restored.SetStringValue(*variable.GetStringValue()));
    EXPECT_TRUE(Color::Approximately(restored.CurrentValue(), c.ReadBack))
        << restored.CurrentValue().r << " " << restored.CurrentValue().g << " " << restored.CurrentValue().b << " "
        << restored.CurrentValue().a;
}

// Channels are scaled by 255: 0.2, 0.4 and 0.6 give 51, 102 and 153, written 33, 66 and 99. In the
// last case 0.502 gives about 128, written 80, and reads back as 128/255.
INSTANTIATE_TEST_SUITE_P(Cases, ColorText,
    ::testing::Values(ColorTextCase { { 1, 0, 0, 0.3f }, "#FF0000", { 1, 0, 0, 1 } },
        ColorTextCase { { 0, 0, 0, 1 }, "#000000", { 0, 0, 0, 1 } },
        ColorTextCase { { 1, 1, 1, 0 }, "#FFFFFF", { 1, 1, 1, 1 } },
        ColorTextCase { { 0.2f, 0.4f, 0.6f, 1 }, "#336699", { 0.2f, 0.4f, 0.6f, 1 } },
        // Out-of-range channels are clamped, rounding is to nearest.
        ColorTextCase { { 1.5f, -0.2f, 0.502f, 1 }, "#FF0080", { 1, 0, 128 / 255.f, 1 } }));

struct HtmlCase {
    const char* Text;
    std::optional<Color> Expected;
};

void PrintTo(const HtmlCase& c, std::ostream* os)
{
    *os << '"' << c.Text << '"';
}

class HtmlColorParse : public ::testing::TestWithParam<HtmlCase> { };

TEST_P(HtmlColorParse, AcceptsThreeFourSixOrEightDigits)
{
    const auto& c = GetParam();
    auto parsed = Utils::ColorFromHtml(c.Text);
    ASSERT_EQ(parsed.has_value(), c.Expected.has_value()) << c.Text;
    if (parsed) {
        EXPECT_TRUE(Color::Approximately(*parsed, *c.Expected)) << c.Text;
    }
}

// Short forms double each digit, so 8 becomes 88, which is 136. Three or six digits give alpha 1;
// a fourth digit or a fourth pair sets it. The leading # is required, and a trailing space is
// enough to refuse the text.
INSTANTIATE_TEST_SUITE_P(Cases, HtmlColorParse,
    ::testing::Values(HtmlCase { "#F80", Color { 1, 136 / 255.f, 0, 1 } },
        HtmlCase { "#F808", Color { 1, 136 / 255.f, 0, 136 / 255.f } },
        HtmlCase { "#ff8800", Color { 1, 136 / 255.f, 0, 1 } },
        HtmlCase { "#FF880080", Color { 1, 136 / 255.f, 0, 128 / 255.f } }, HtmlCase { "FF8800", std::nullopt },
        HtmlCase { "#FF880", std::nullopt }, HtmlCase { "#GG8800", std::nullopt }, HtmlCase { "", std::nullopt },
        HtmlCase { "#", std::nullopt }, HtmlCase { "#FF8800 ", std::nullopt }));

// Unlike the bool, int and float variables, a colour variable answers true for text it cannot
// read, so the result does not tell a caller whether the value was taken.
TEST(ColorVariableText, UnparsableTextLeavesTheValueUnchanged)
{
    ColorVariable variable("c", { 0.1f, 0.2f, 0.3f, 0.4f });
    EXPECT_TRUE(variable.SetStringValue("not a colour"));
    EXPECT_EQ(variable.CurrentValue(), (Color { 0.1f, 0.2f, 0.3f, 0.4f }));
}

struct BoolCase {
    const char* Text;
    std::optional<bool> Expected;
};

void PrintTo(const BoolCase& c, std::ostream* os)
{
    *os << '"' << c.Text << '"';
}

class BoolText : public ::testing::TestWithParam<BoolCase> { };

TEST_P(BoolText, ReadsTrueAndFalseInAnyCase)
{
    auto parsed = Utils::BoolFromText(GetParam().Text);
    ASSERT_EQ(parsed.HasValue(), GetParam().Expected.has_value()) << GetParam().Text;
    if (parsed) {
        EXPECT_EQ(*parsed, *GetParam().Expected);
    }
}

// Surrounding spaces are accepted here, unlike in the colour parser, but numbers and other words
// are not.
INSTANTIATE_TEST_SUITE_P(Cases, BoolText,
    ::testing::Values(BoolCase { "True", true }, BoolCase { "false", false }, BoolCase { "TRUE", true },
        BoolCase { "fAlSe", false }, BoolCase { " True ", true }, BoolCase { "1", std::nullopt },
        BoolCase { "yes", std::nullopt }, BoolCase { "", std::nullopt }));

TEST(BoolText, WritesCapitalisedWords)
{
    EXPECT_EQ(Utils::BoolToText(true), "True");
    EXPECT_EQ(Utils::BoolToText(false), "False");
}

struct IntCase {
    const char* Text;
    std::optional<int> Expected;
};

void PrintTo(const IntCase& c, std::ostream* os)
{
    *os << '"' << c.Text << '"';
}

class IntText : public ::testing::TestWithParam<IntCase> { };

TEST_P(IntText, ReadsDecimalWithOptionalSign)
{
    auto parsed = Utils::IntFromText(GetParam().Text);
    ASSERT_EQ(parsed.HasValue(), GetParam().Expected.has_value()) << GetParam().Text;
    if (parsed) {
        EXPECT_EQ(*parsed, *GetParam().Expected);
    }
}

// Covers both ends of the 32-bit range and the first value past the top. The lowest int is written
// as a subtraction because 2147483648 by itself does not fit an int.
INSTANTIATE_TEST_SUITE_P(Cases, IntText,
    ::testing::Values(IntCase { "0", 0 }, IntCase { "-17", -17 }, IntCase { "+5", 5 },
        IntCase { "2147483647", 2147483647 }, IntCase { "-2147483648", -2147483647 - 1 },
        IntCase { "2147483648", std::nullopt }, IntCase { "12a", std::nullopt }, IntCase { "1.0", std::nullopt },
        IntCase { "", std::nullopt }));

class FloatText : public ::testing::TestWithParam<float> { };

TEST_P(FloatText, RoundTripsExactlyWithADotAsDecimalPoint)
{
    const float value = GetParam();
    const std::string text = Utils::FloatToText(value);
    EXPECT_EQ(text.find(','), std::string::npos) << text;
    auto parsed = Utils::FloatFromText(text);
    ASSERT_TRUE(parsed) << text;
    // Zero and negative zero compare equal, so only the sign bit shows that the minus survived the
    // text form.
    EXPECT_EQ(std::signbit(*parsed), std::signbit(value)) << text;
    // NaN is unequal even to itself and has to be recognised by kind.
    if (std::isnan(value))
        EXPECT_TRUE(std::isnan(*parsed));
    else
        EXPECT_EQ(*parsed, value) << text;
}

// One third, the largest float and the smallest denormal come back exactly only if enough digits
// are written; a float can need nine significant ones.
INSTANTIATE_TEST_SUITE_P(Cases, FloatText,
    ::testing::Values(0.f, -0.f, 0.1f, 1.f / 3.f, -2.5f, 1e-5f, 123456.789f, std::numeric_limits<float>::max(),
        std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity()));

TEST(FloatText, RefusesACommaDecimalSeparator)
{
    EXPECT_FALSE(Utils::FloatFromText("0,5"));
    EXPECT_EQ(*Utils::FloatFromText("0.5"), 0.5f);
}
