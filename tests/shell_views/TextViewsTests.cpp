/*
 * Tests upper-casing of UTF-8 text, an icon list read from JSON, and a banner text that joins a
 * remote variable with a translated term. Parsing a bad icon document gives a false result, while
 * loading a missing file gives an empty list and a log line. The banner tests write two small
 * language files to a temporary folder and build the localization from them.
 */
#include "NavigationFixture.h"
#include "TempFolder.h"
#include "shell/ui/views/IconsList.h"
#include "shell/ui/views/RemoteSettingsText.h"
#include "shell/ui/views/TextCase.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace NavigationTests {
namespace {

using namespace Game::Src::UI::Common;

// The odd cases: ß stays as it is; ÿ becomes Ÿ, which lies apart from the other Latin-1 capitals;
// final ς becomes the ordinary Σ; and ÷ sits among the small letters at U+00F7 but is no letter,
// so the usual step of 32 down, to ×, must not be applied.
TEST(TextCaseTest, UpperCasesTheAppsScripts)
{
    struct CaseCase {
        const char* Text;
        const char* Upper;
    };
    for (const auto& c : {
             CaseCase { "rate now", "RATE NOW" },
             CaseCase { "jetzt bewerten: über größe", "JETZT BEWERTEN: ÜBER GRÖßE" },
             CaseCase { "çà é ñ ÿ", "ÇÀ É Ñ Ÿ" },
             CaseCase { "łódź ąę", "ŁÓDŹ ĄĘ" },
             CaseCase { "оценить ёж", "ОЦЕНИТЬ ЁЖ" },
             CaseCase { "αξιολόγηση ς άέήίύώϊ", "ΑΞΙΟΛΌΓΗΣΗ Σ ΆΈΉΊΎΏΪ" },
             CaseCase { "日本 ok ÷", "日本 OK ÷" },
             CaseCase { "\xC3", "\xC3" }, // a cut sequence is kept
             CaseCase { "", "" },
         }) {
        EXPECT_EQ(ToUpperText(c.Text), c.Upper) << c.Text;
    }
}

TEST(IconsListTest, GivesTheIconOfAnIdAndLogsAMissingOne)
{
    LogCapture log;
    auto list = IconsList::Parse(R"({"icons": {"animals": "pets"}})");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetIcon("animals"), "pets");
    EXPECT_EQ(list->GetIcon("robots"), "");
    EXPECT_TRUE(log.Contains("no icon for id \"robots\""));
}

TEST(IconsListTest, BrokenDocumentsAreRefused)
{
    for (const char* text : { "{", "[]", R"({"icons": []})", R"({"icons": {"a": 3}})" })
        EXPECT_FALSE(IconsList::Parse(text)) << text;
    // Started after the loop, so the lines it captures cannot come from the refused documents
    // above.
    LogCapture log;
    EXPECT_TRUE(IconsList::Load("/nonexistent/icons.json").Icons().empty());
    EXPECT_FALSE(log.Lines.empty());
}

TEST(IconsListTest, ShippedListCoversEveryCategoryOfTheCatalogue)
{
    const std::filesystem::path assets = TINTARA_TEST_ASSETS;
    auto list = IconsList::Load(assets / "ui" / "icons.json");
    std::ifstream file(assets / "catalogue" / "categories.json");
    const auto catalogue = nlohmann::json::parse(file);
    // Checked one way only: an icon with no category in the catalogue passes.
    for (const auto& section : catalogue["sections"])
        for (const auto& category : section["categories"])
            EXPECT_NE(list.Icons().count(category.get<std::string>()), 0u) << category;
}

struct RemoteSettingsTextTest : ::testing::Test {
    Tintara::Testing::TempFolder folder;
    std::unique_ptr<Platform::Text::Localization> localization;
    Brelk::Variables::StringVariable remoteText { "banner_text", "" };

    void SetUp() override
    {
        // Each stream is a temporary, so its file is closed and complete before the localization
        // is built.
        std::ofstream(folder / "English.json") << R"({"code": "en", "terms": {"rate_banner": "Rate us"}})";
        std::ofstream(folder / "German.json") << R"({"code": "de", "terms": {"rate_banner": "Bewerte uns, schön"}})";
        localization = std::make_unique<Platform::Text::Localization>(folder.Path());
    }
};

// The term is shown in capitals, the remote text as it came; an empty remote value brings the term
// back.
TEST_F(RemoteSettingsTextTest, InEnglishFollowsTheRemoteTextWithTheTermAsFallback)
{
    RemoteSettingsText text(remoteText, *localization, "rate_banner");
    text.Start();
    EXPECT_EQ(text.Text().Text, "RATE US");
    remoteText.SetCurrentValue("Love colouring? Tell us!");
    EXPECT_EQ(text.Text().Text, "Love colouring? Tell us!");
    remoteText.SetCurrentValue("");
    EXPECT_EQ(text.Text().Text, "RATE US");
}

TEST_F(RemoteSettingsTextTest, InOtherLanguagesShowsTheTranslatedTermOnly)
{
    localization->SetCurrentLanguage("German");
    remoteText.SetCurrentValue("Remote English text");
    RemoteSettingsText text(remoteText, *localization, "rate_banner");
    text.Start();
    EXPECT_EQ(text.Text().Text, "BEWERTE UNS, SCHÖN");
    remoteText.SetCurrentValue("Another");
    EXPECT_EQ(text.Text().Text, "BEWERTE UNS, SCHÖN");
}

} // namespace
} // namespace NavigationTests
