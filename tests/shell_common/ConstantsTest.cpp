/*
 * Checks that a settings document is laid over the built-in constants, down to single entries of
 * the nested AppInfo, and that malformed text or wrongly typed values come back as Parse errors.
 */
#include "shell/common/Constants.h"

#include <gtest/gtest.h>

namespace Game::Src::Common {
namespace {

TEST(Constants, SettingsDocumentOverridesOnlyWhatItNames)
{
    auto constants = Constants::FromJson(R"({"ContentUrl": "https://cdn.example.com/pictures/",
                                            "AppInfo": {"Android": "com.example.colors"}})");
    ASSERT_TRUE(constants);
    EXPECT_EQ(constants->ContentUrl, "https://cdn.example.com/pictures/");
    EXPECT_EQ(constants->AppInfo.Android, "com.example.colors");
    const Constants defaults;
    EXPECT_EQ(constants->TermsUrl, defaults.TermsUrl);
    // Naming Android must not reset its neighbour Ios.
    EXPECT_EQ(constants->AppInfo.Ios, defaults.AppInfo.Ios);
}

TEST(Constants, MalformedSettingsAreParseErrors)
{
    // Empty text, a wrong root, and wrong types at the top and nested levels; null counts as a
    // wrong type, not as absent.
    for (const char* text :
        { "", "[]", "{\"TermsUrl\": 5}", "{\"AppInfo\": \"x\"}", "{\"AppInfo\": {\"Ios\": null}}" }) {
        auto constants = Constants::FromJson(text);
        ASSERT_FALSE(constants) << text;
        EXPECT_EQ(constants.GetError().ErrorKind, Platform::Core::Error::Kind::Parse) << text;
    }
}

} // namespace
} // namespace Game::Src::Common
