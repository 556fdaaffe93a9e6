/*
 * Checks the conversion between colours and HTML hex text in both directions: the accepted forms,
 * the rejected ones, clamping and rounding on output, and the round trip. A last test checks that
 * palette parsing logs an error and returns white where the plain parser returns an empty result.
 */
#include "PalettesTestSupport.h"
#include "palettes/model/Palette.h"
#include "variables/utils/ValueText.h"

#include <gtest/gtest.h>

namespace {

constexpr auto ParseHtmlColor = &Brelk::Variables::Utils::ColorFromHtml;
constexpr auto ToHtmlRgba = &Brelk::Variables::Utils::ColorToHtmlRgba;

using Platform::Core::Color;

struct ParseCase {
    const char* Text;
    Color Expected;
};

TEST(ColorText, ParsesEveryHtmlHexForm)
{
    // Short forms double each digit, so "#1234" means 11, 22, 33 and 44 in hex. Without alpha
    // digits the colour is opaque.
    const ParseCase cases[] = {
        { "#F00", { 1, 0, 0, 1 } },
        { "#f00", { 1, 0, 0, 1 } },
        { "#FF000080", { 1, 0, 0, 128 / 255.f } },
        { "#00FF00", { 0, 1, 0, 1 } },
        { "#1234", { 0x11 / 255.f, 0x22 / 255.f, 0x33 / 255.f, 0x44 / 255.f } },
        { "#aBcDeF", { 0xAB / 255.f, 0xCD / 255.f, 0xEF / 255.f, 1 } },
        { "#FFFFFF00", { 1, 1, 1, 0 } },
    };
    for (const ParseCase& c : cases) {
        auto color = ParseHtmlColor(c.Text);
        ASSERT_TRUE(color.has_value()) << c.Text;
        EXPECT_EQ(*color, c.Expected) << c.Text;
    }
}

TEST(ColorText, RejectsMalformedTexts)
{
    // Only 3, 4, 6 or 8 hex digits after a leading '#' are accepted; a space inside is refused
    // too.
    for (const char* text :
        { "", "#", "F00", "FF0000", "#12", "#12345", "#1234567", "#GG0000", "#FF 000", "#FF0000FF0" })
        EXPECT_FALSE(ParseHtmlColor(text).has_value()) << '"' << text << '"';
}

TEST(ColorText, WritesEightUpperCaseDigitsClampedAndRounded)
{
    // Channels are clamped, scaled by 255 and rounded to nearest: 0.5 gives 127.5 and so 80, 0.25
    // gives 63.75 and so 40, while -0.3 becomes 00 and 1.7 becomes FF.
    const std::pair<Color, const char*> cases[] = {
        { { 1, 0, 0, 1 }, "#FF0000FF" },
        { { 1, 1, 1, 0 }, "#FFFFFF00" },
        { { 0.5f, 0.25f, 0.75f, 0.5f }, "#8040BF80" },
        { { -0.3f, 1.7f, 0.f, 2.f }, "#00FF00FF" },
        { { 0xAB / 255.f, 0xCD / 255.f, 0xEF / 255.f, 0x12 / 255.f }, "#ABCDEF12" },
    };
    for (const auto& [color, text] : cases)
        EXPECT_EQ(ToHtmlRgba(color), text);
}

TEST(ColorText, WrittenTextReadsBackToTheSameBytes)
{
    // All are in the written form, eight upper-case digits, so the texts can be compared directly.
    for (const char* text : { "#00000000", "#7F8081FE", "#FFFFFFFF", "#01020304" }) {
        auto color = ParseHtmlColor(text);
        ASSERT_TRUE(color.has_value());
        EXPECT_EQ(ToHtmlRgba(*color), text);
    }
}

TEST(ColorText, PaletteParseColorLogsAndFallsBackToOpaqueWhite)
{
    PalettesTest::LogCapture log;
    EXPECT_EQ(Game::Src::Palettes::Palette::ParseColor("red"), (Color { 1, 1, 1, 1 }));
    EXPECT_TRUE(log.Contains(Platform::Core::LogLevel::Error, "Unable to parse hex color string \"red\""));
}

} // namespace
