/*
 * Checks how a theme is read from JSON. Parse lays the given values over the defaults and refuses
 * the whole text when one value is bad, while Load turns a failure into the default theme.
 */
#include "shell/ui/theme/Theme.h"

#include <gtest/gtest.h>

namespace Game::Src::UI {
namespace {

TEST(ThemeTest, ReadsGivenValuesAndKeepsDefaultsForTheRest)
{
    auto theme = Theme::Parse(R"({"colors": {"Primary": "#FF0000"}, "radii": {"Card": 4}})");
    ASSERT_TRUE(theme);
    EXPECT_FLOAT_EQ(theme->Color.Primary.r, 1.f);
    EXPECT_FLOAT_EQ(theme->Color.Primary.g, 0.f);
    EXPECT_FLOAT_EQ(theme->Radius.Card, 4.f);
    // Compared with a fresh Theme, so the test survives a change of the default itself.
    EXPECT_FLOAT_EQ(theme->Type.Body, Theme {}.Type.Body);
}

TEST(ThemeTest, BadValuesAreRefusedAndLoadFallsBack)
{
    // A root that is no object, a colour that is not in # form, and text where a number belongs.
    for (const char* text : { "[1]", R"({"colors": {"Text": "teal"}})", R"({"type": {"Body": "big"}})" })
        EXPECT_FALSE(Theme::Parse(text)) << text;
    EXPECT_FLOAT_EQ(Theme::Load("/nonexistent/theme.json").Space.Medium, Theme {}.Space.Medium);
}

TEST(ThemeTest, TheShippedThemeLoads)
{
    auto theme = Theme::Parse(R"({})");
    ASSERT_TRUE(theme);
    const auto shipped = Theme::Load(std::string(TINTARA_TEST_ASSETS) + "/ui/theme.json");
    EXPECT_GT(shipped.Type.Title, shipped.Type.Body);
    EXPECT_FLOAT_EQ(shipped.Color.Surface.a, 1.f);
}

} // namespace
} // namespace Game::Src::UI
