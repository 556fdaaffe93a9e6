/*
 * Runs Localization on folders of small JSON documents and checks lookup, fallback, language
 * choice and logging. The fixture writes its documents before each test, and the test then builds
 * a Localization from that folder. The other tests need no fixture: they try a missing folder, map
 * locale names to languages, change environment variables under EnvironmentGuard and go through
 * the shipped documents. A LogCapture counts only lines logged after its creation, so where it
 * stands in a test decides which messages are checked.
 */
#include "platform/text/Localization.h"

#include "TempFolder.h"
#include "TextTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

namespace {

using Platform::Text::Localization;
using Tintara::Testing::LogCapture;
using Tintara::Testing::TempFolder;

// Gives each test a fresh folder with two usable languages and three files that must not become
// one. A file's name without its extension is the language's name, while "code" inside holds the
// short form.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Write("English.json", R"({"code":"en","terms":{"Home":"Home","Undo":"Undo","Only_english":"Only English"}})");
        Write("German.json", R"({"code":"de","terms":{"Home":"Start","Undo":"R\u00fcckg\u00e4ngig","Broken":5}})");
        // Ends in the middle of a value and fails to parse, whereas Array.json parses but is not
        // an object, and notes.txt does not have the json extension.
        Write("Broken.json", R"({"code":"xx","terms":{"Home":)");
        Write("Array.json", R"(["not", "a", "language"])");
        Write("notes.txt", "not a language document either");
    }
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // Localization reads it.
    void Write(const char* name, const char* text) { std::ofstream(_folder / name) << text; }

    TempFolder _folder;
};

TEST_F(LocalizationTest, TranslatesThroughTheFallbackChain)
{
    Localization localization(_folder.Path());
    localization.SetCurrentLanguage("German");
    struct Case {
        const char* Term;
        const char* Expected;
    };
    // The expected text for Undo is split in two because a hex escape takes in all hex digits that
    // follow it: the c of "ckg" would become part of \xBC.
    const Case cases[] = {
        { "Home", "Start" }, // the current language
        { "Undo",
            "R\xC3\xBC"
            "ckg\xC3\xA4ngig" }, // UTF-8 kept
        { "Only_english", "Only English" }, // falls back to English
        { "Broken", "Broken" }, // not text in German, absent in English: the term
        { "Nowhere", "Nowhere" }, // the term itself
    };
    for (const Case& c : cases)
        EXPECT_EQ(localization.Translate(c.Term), c.Expected) << c.Term;
    EXPECT_TRUE(localization.HasTerm("Only_english"));
    EXPECT_FALSE(localization.HasTerm("Nowhere"));
    // Created after the Translate calls above, which log their own misses, so those lines do not
    // count here.
    LogCapture log;
    EXPECT_EQ(localization.TryTranslate("Only_english"), "Only English");
    // A term absent from both languages gives no value here, where Translate returns the term
    // itself.
    EXPECT_EQ(localization.TryTranslate("Nowhere"), std::nullopt);
    EXPECT_TRUE(log.Lines.empty()); // asking is not a miss
}

TEST_F(LocalizationTest, MissingTermsAreLoggedOncePerTerm)
{
    Localization localization(_folder.Path());
    LogCapture log;
    // The two terms alternate, so remembering only the last missing one would not be enough to log
    // each of them once.
    for (int i = 0; i < 3; ++i) {
        localization.Translate("Nowhere");
        localization.Translate("Elsewhere");
    }
    EXPECT_EQ(log.Count("missing term \"Nowhere\""), 1);
    EXPECT_EQ(log.Count("missing term \"Elsewhere\""), 1);
}

TEST_F(LocalizationTest, BrokenDocumentsAreSkippedAndLogged)
{
    LogCapture log;
    Localization localization(_folder.Path());
    EXPECT_TRUE(localization.HasLanguage("English"));
    EXPECT_TRUE(localization.HasLanguage("German"));
    EXPECT_FALSE(localization.HasLanguage("Broken"));
    EXPECT_FALSE(localization.HasLanguage("Array"));
    EXPECT_FALSE(localization.HasLanguage("notes"));
    // One line each for Broken.json and Array.json; notes.txt is passed over silently.
    EXPECT_EQ(log.Count("Localization - skipping"), 2);
}

TEST_F(LocalizationTest, LanguagesWithoutADocumentFallBackToEnglish)
{
    Localization localization(_folder.Path());
    EXPECT_EQ(localization.CurrentLanguage(), "English");
    EXPECT_EQ(localization.CurrentLanguageCode(), "en");
    const auto start = localization.Revision();
    localization.SetCurrentLanguage("German");
    EXPECT_EQ(localization.CurrentLanguageCode(), "de");
    EXPECT_EQ(localization.Revision(), start + 1);
    localization.SetCurrentLanguage("German");
    EXPECT_EQ(localization.Revision(), start + 1); // no change, no refresh
    LogCapture log;
    // An unknown name does not leave German in place: the language returns to English, and one log
    // line names the request.
    localization.SetCurrentLanguage("Klingon");
    EXPECT_EQ(localization.CurrentLanguage(), "English");
    EXPECT_EQ(localization.Translate("Home"), "Home");
    EXPECT_EQ(log.Count("\"Klingon\""), 1);
}

TEST(LocalizationFolder, AMissingFolderLeavesTermsUntranslated)
{
    LogCapture log;
    Localization localization("/nonexistent/localization");
    EXPECT_EQ(localization.Translate("Home"), "Home");
    // English and its code remain the current language even when no document could be loaded.
    EXPECT_EQ(localization.CurrentLanguageCode(), "en");
    EXPECT_GE(log.Count("Localization - "), 1);
}

TEST(LocalizationLanguages, LocalesMapToEnglishNames)
{
    struct Case {
        std::vector<std::string> Locales;
        const char* Expected;
    };
    // Region, script, encoding and modifier are ignored, and so is case: "zh_Hans_CN" counts as
    // "zh" and "nb@euro" as "nb". An unknown locale passes the turn to the next in the list, as in
    // "xx", "fr", and if none matches the result is English.
    const Case cases[] = {
        { { "de" }, "German" },
        { { "de_DE" }, "German" },
        { { "pt-BR" }, "Portuguese" },
        { { "FR" }, "French" },
        { { "xx", "fr" }, "French" },
        { { "zh_Hans_CN" }, "Chinese" },
        { {}, "English" },
        { { "xx" }, "English" },
        { { "" }, "English" },
        { { "C" }, "English" },
        { { "en_US.UTF-8" }, "English" },
        { { "nb@euro" }, "Norwegian" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Localization::LanguageForLocales(c.Locales), c.Expected)
            << (c.Locales.empty() ? "(none)" : c.Locales.front());
}

// Sets environment variables for one test and puts the old values back.
class EnvironmentGuard {
public:
    // Saves the current value before changing it, with nullopt for a variable that was not set, so
    // that it can be unset again later. The old text is copied at once because setenv may
    // invalidate the pointer from getenv. A null value removes the variable.
    void Set(const char* name, const char* value)
    {
        const char* old = std::getenv(name);
        _saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvironmentGuard()
    {
        // Runs backwards so that, if a name was set twice, the value saved first is written last
        // and wins.
        for (auto it = _saved.rbegin(); it != _saved.rend(); ++it)
            it->second ? setenv(it->first.c_str(), it->second->c_str(), 1) : unsetenv(it->first.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

TEST(LocalizationLanguages, SystemLanguageFollowsTheEnvironment)
{
    struct Case {
        const char* Lang;
        const char* Expected;
    };
    for (const Case c : { Case { "de_DE.UTF-8", "German" }, Case { "fr_FR", "French" }, Case { "C", "English" },
             Case { nullptr, "English" } }) {
        // One guard per case, so the environment is restored before the next case starts.
        EnvironmentGuard environment;
        // These three normally take precedence over LANG, so a value inherited from the machine
        // running the tests would hide the one under test.
        environment.Set("LANGUAGE", nullptr);
        environment.Set("LC_ALL", nullptr);
        environment.Set("LC_MESSAGES", nullptr);
        environment.Set("LANG", c.Lang);
        EXPECT_EQ(Localization::SystemLanguage(), c.Expected) << (c.Lang ? c.Lang : "(unset)");
    }
}

// The shipped documents: every language has every English term, and the terms the app uses exist.
TEST(LocalizationAssets, ShippedLanguagesAreComplete)
{
    const std::filesystem::path folder = std::filesystem::path(TINTARA_TEST_ASSETS) / "localization";
    LogCapture log;
    Localization localization(folder);
    EXPECT_EQ(log.Count("Localization - "), 0);
    std::ifstream in(folder / "English.json");
    // Parsed directly, so the list of terms does not depend on the class under test. The auto
    // makes a copy, which is needed because the parsed document is a temporary.
    const auto english = nlohmann::json::parse(in)["terms"];
    for (const char* term :
        { "No_internet_connection", "Failed_to_download_picture", "completed", "Continue", "Start_over", "Cancel",
            "Downloading", "Start_over_question", "Pictures", "Home", "Undo", "Redo", "Loading" })
        EXPECT_TRUE(english.contains(term)) << term;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string language = entry.path().stem().string();
        std::ifstream file(entry.path());
        const auto terms = nlohmann::json::parse(file)["terms"];
        for (const auto& [term, text] : english.items())
            EXPECT_TRUE(terms.contains(term)) << language << " lacks " << term;
        // The file name is the language name. A document that had not loaded would send this call
        // back to English and fail the check below.
        localization.SetCurrentLanguage(language);
        EXPECT_EQ(localization.CurrentLanguage(), language);
    }
}

} // namespace
