/*
 * Tests a paragraph of localized words, some of them links, from its term files to the link ids it
 * publishes. The fixture writes two language files to a temporary folder, loads them, gives the
 * text its runs and records each published id. Tests look up a word among the text's child labels,
 * click its centre through the event system and compare the recorded ids. A tree update has to
 * come between a change of size or language and the next lookup, because that is when the words
 * are laid out again.
 */
#include "TempFolder.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/Localization.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Label.h"
#include "platform/ui/LinkText.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using Phase = Platform::Input::PointerEvent::Phase;

// A paragraph with two links on a 320 x 200 canvas at scale 1, clicked through the event system.
class LinkTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each temporary stream closes at the end of its statement, so both files are complete on
        // disk before the Localization is built on the folder.
        std::ofstream(folder / "English.json")
            << R"({"code": "en", "terms": {"intro": "Read our", "terms": "terms of use", "and": "and", "privacy": "privacy rules"}})";
        std::ofstream(folder / "German.json")
            << R"({"code": "de", "terms": {"intro": "Lies unsere", "terms": "Nutzungsbedingungen", "and": "und", "privacy": "Datenschutzregeln"}})";
        localization = std::make_unique<Platform::Text::Localization>(folder.Path());
        canvas.ReferenceResolution = { 320, 200 };
        canvas.SetScreenSize(320, 200);
        text = &canvas.AddChild<Platform::Ui::LinkText>(fonts);
        text->Transform.Stretch();
        text->Localization = localization.get();
        // A run pairs a term key with a link id, and an empty id marks plain text. The ids are
        // separate from the translated words, so they stay the same in each language.
        text->SetRuns({ { "intro", "" }, { "terms", "terms" }, { "and", "" }, { "privacy", "privacy" } });
        clicks = text->LinkClicked().Subscribe([this](const std::string& id) { clicked.push_back(id); });
        canvas.UpdateTree(0);
    }
    // The centre of a shown word, in screen pixels (top-left origin).
    Platform::Core::Vector2 WordAt(const std::string& word)
    {
        for (const auto& child : text->Children())
            if (const auto* label = dynamic_cast<const Platform::Ui::Label*>(child.get());
                label && label->Text == word) {
                const auto rect = label->WorldRect();
                // Label rects have y running up and pointer events have it running down, hence the
                // flip against the canvas height of 200. Without it the click would land on the
                // mirrored row.
                return { rect.X + rect.Width / 2, 200 - (rect.Y + rect.Height / 2) };
            }
        // The failure does not end the test, so the caller still clicks, at a point outside the
        // canvas.
        ADD_FAILURE() << "no word " << word;
        return { -1, -1 };
    }
    void Click(Platform::Core::Vector2 at)
    {
        events.Process({ Phase::Down, 0, at });
        events.Process({ Phase::Up, 0, at });
    }

    // Members are destroyed in reverse order: the event system goes before the canvas it refers
    // to, and the folder outlives what was loaded from it. The text is a plain pointer because the
    // canvas owns it.
    Tintara::Testing::TempFolder folder;
    Platform::Text::FontLibrary fonts { std::filesystem::path(TINTARA_TEST_ASSETS) / "fonts" };
    std::unique_ptr<Platform::Text::Localization> localization;
    Platform::Ui::Canvas canvas;
    Platform::Ui::EventSystem events { canvas };
    Platform::Ui::LinkText* text = nullptr;
    Platform::Rx::Subscription clicks;
    std::vector<std::string> clicked;
};

TEST_F(LinkTextTest, ClicksOnLinkWordsReportTheirLinkAndPlainTextNothing)
{
    // A term splits into one label per word, and each word carries the link of its whole run:
    // "use" belongs to "terms of use" and reports "terms".
    Click(WordAt("use"));
    Click(WordAt("and"));
    Click(WordAt("Read"));
    Click(WordAt("rules"));
    Click({ 160, 190 }); // below the text
    EXPECT_EQ(clicked, (std::vector<std::string> { "terms", "privacy" }));
}

TEST_F(LinkTextTest, WrapsInANarrowBoxAndLaysOutAgainForANewLanguage)
{
    const float wide = text->TextHeight();
    text->Transform.SetOffsetMax({ -220, 0 }); // 100 units wide
    canvas.UpdateTree(0);
    EXPECT_GT(text->TextHeight(), wide);
    Click(WordAt("privacy"));
    // The language is chosen by its file name, German, not by the "de" code inside the file.
    localization->SetCurrentLanguage("German");
    canvas.UpdateTree(0);
    canvas.UpdateTree(0); // the replaced words go at the end of a frame
    Click(WordAt("Nutzungsbedingungen"));
    Click(WordAt("und"));
    EXPECT_EQ(clicked, (std::vector<std::string> { "privacy", "terms" }));
}

} // namespace
