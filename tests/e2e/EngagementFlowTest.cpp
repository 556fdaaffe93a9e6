/*
 * Plays scripted taps against the app on a 360 x 640 screen and checks the windows around
 * colouring: the terms, the reminders question, the review question and the settings. Each test
 * starts an AppRun as a first run, writes state files into its data folder where the scenario
 * needs a past, then plays a script and inspects the log, the screenshots and the saved state.
 * Seeding has to come before the first Play. A second Play on the same AppRun stands for a
 * restart, because it finds the data folder as the first one left it.
 */
#include "AppRun.h"
#include "Screens.h"
#include "Screenshots.h"
#include "platform/image/Codec.h"
#include "platform/image/Convert.h"
#include "platform/storage/Files.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace Tintara::Testing {
namespace {

using namespace Screens;

// The first-run terms window on a 360 x 640 screen.
const std::string TermsLink = "290 324"; // "Terms of" at the end of the first line
const std::string PlainAnd = "147 346"; // "and" between the two links
const std::string PrivacyLink = "215 346";
const std::string AcceptTerms = "180 414";
// The review question.
const std::string RateNowButton = "180 352";
// The settings tab's rows.
const std::string GermanPill = "305 124";
// The rows are hit at half the screen width (180 of 360), so y alone picks the row.
const std::string RemindersRow = "180 174";
const std::string VibrationRow = "180 224";
const std::string StatisticsRow = "180 312";
const std::string TermsRow = "180 362";
const std::string SettingsRateRow = "180 500";

// Reads a whole file as text. A file that is missing or empty yields an empty string rather than
// an error, so a search for an expected entry then fails the check, but comparing two such results
// would pass.
std::string Text(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
// A user's persisted data: the terms accepted and reminders asked about, the app not yet rated.
void SeedAcceptedTerms(const AppRun& run)
{
    // Both files are written whole and replace any earlier content, so this belongs between the
    // construction of the AppRun and its first Play. Without the second file the reminders
    // question would still be due and could cover the catalogue after the first work.
    std::ofstream(run.DataFolder() / "shell_state") << R"({"Items":[{"Key":"terms_accepted","Value":"True"}]})";
    std::ofstream(run.DataFolder() / "engagement_state")
        << R"({"Items":[{"Key":"was_user_prompted_for_notification","Value":"True"}]})";
}
TEST(EngagementFlow, TermsLinksOpenTheBrowserAndAcceptingEndsTheWindowForGood)
{
    AppRun run(AppRun::Start::FirstRun);
    auto result = run.Play(Size + Wait(MenuFrames) + "screenshot terms.png\n" + Tap(TermsLink) + Wait(5)
        + "log Browser - would open https://example.com/tintara/terms\n" + Tap(PlainAnd) + Wait(5) + Tap(PrivacyLink)
        + Wait(5) + "log Browser - would open https://example.com/tintara/privacy\n" + Tap(AcceptTerms) + Wait(40)
        + "log Terms - accepted\nquit\n");
    ASSERT_EQ(result.ExitCode, 0) << result.Output << run.LogText();
    // Plain text between the links opens nothing.
    EXPECT_EQ(run.CountLogLines(std::regex("Browser - ")), 2);
    // Log counts add up over the runs of one AppRun. The same totals of one question and two
    // browser lines after the second Play therefore mean that the restart added none.
    EXPECT_EQ(run.CountLogLines(std::regex("Terms - asking")), 1);
    // The next start goes straight to the catalogue, and a tap where the link was opens nothing.
    result = run.Play(Size + Wait(MenuFrames) + Tap(TermsLink) + Wait(5) + "quit\n");
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_EQ(run.CountLogLines(std::regex("Terms - asking")), 1);
    EXPECT_EQ(run.CountLogLines(std::regex("Browser - ")), 2);
}

TEST(EngagementFlow, ReviewQuestionOnTheThirdReturnWithAWorkAndRatingOpensTheStore)
{
    AppRun run(AppRun::Start::FirstRun);
    SeedAcceptedTerms(run);
    // Goes through the Continue choice, which is offered once the picture has a saved work. The
    // first visit in the script below opens the picture directly and colours a region, so it is
    // return one and the two uses of this string are returns two and three.
    const std::string openAndBack
        = Tap(FirstThumbnail) + Wait(30) + Tap(ContinueButton) + Wait(LoadFrames) + "back\n" + Wait(MenuFrames);
    // The question mark of the store address is escaped because the text of a log step is matched
    // as a pattern; bare, it would make the "s" before it optional and not match the address.
    const auto result = run.Play(Size + Wait(MenuFrames) + Tap(FirstThumbnail) + Wait(LoadFrames) + Tap(RegionA)
        + Wait(20) + "back\n" + Wait(MenuFrames) + openAndBack + "screenshot second.png\n" + openAndBack
        + "log asking for a review\nscreenshot review.png\n" + Tap(RateNowButton) + Wait(40)
        + "log Browser - would open https://play.google.com/store/apps/details\\?id=app.tintara\n"
        + "screenshot thanks.png\nquit\n");
    ASSERT_EQ(result.ExitCode, 0) << result.Output << run.LogText();
    EXPECT_EQ(run.CountLogLines(std::regex("asking for a review")), 1);
    EXPECT_NE(Text(run.DataFolder() / "review_state").find(R"("Value":"True")"), std::string::npos);
}

TEST(EngagementFlow, TheRemindersQuestionComesOnceAfterTheFirstWork)
{
    AppRun run(AppRun::Start::FirstRun);
    // Seeds the accepted terms alone. SeedAcceptedTerms would also record the reminders question
    // as already asked, and it would not appear here.
    std::ofstream(run.DataFolder() / "shell_state") << R"({"Items":[{"Key":"terms_accepted","Value":"True"}]})";
    auto result = run.Play(Size + Wait(MenuFrames) + Tap(FirstThumbnail) + Wait(LoadFrames) + Tap(RegionA) + Wait(20)
        + "back\n" + Wait(MenuFrames) + "screenshot asked.png\n" + Tap("180 417") + Wait(40)
        + "screenshot answered.png\nquit\n");
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_NE(
        Text(run.DataFolder() / "engagement_state").find(R"("was_user_prompted_for_notification","Value":"True")"),
        std::string::npos);
    // The question covered the catalogue; skipping it uncovered it.
    const auto asked = ReadPngIfAny(run.WorkFolder() / "asked.png");
    const auto answered = ReadPngIfAny(run.WorkFolder() / "answered.png");
    // The four numbers are left, top, right and bottom. The area holds 360 x 560 = 201600 pixels,
    // so more than about a tenth of it must differ between the covered and the uncovered
    // catalogue.
    EXPECT_GT(ChangedPixels(asked, answered, 0, 0, 360, 560), 20000);
    // Asked once: the next return from a picture leaves the catalogue uncovered.
    result = run.Play(Size + Wait(MenuFrames) + "screenshot before.png\n" + Tap(FirstThumbnail) + Wait(30)
        + Tap(ContinueButton) + Wait(LoadFrames) + "back\n" + Wait(MenuFrames) + "screenshot again.png\nquit\n");
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    // Compares 360 x 260 = 93600 pixels and lets about one in twenty differ, which leaves room for
    // small changes in the catalogue but not for a window lying over it.
    EXPECT_LT(ChangedPixels(ReadPngIfAny(run.WorkFolder() / "before.png"), ReadPngIfAny(run.WorkFolder() / "again.png"),
                  0, 300, 360, 560),
        5000);
}

TEST(EngagementFlow, NoReviewQuestionWithoutASavedWork)
{
    AppRun run(AppRun::Start::FirstRun);
    SeedAcceptedTerms(run);
    const std::string openAndBack = Tap(FirstThumbnail) + Wait(LoadFrames) + "back\n" + Wait(MenuFrames);
    const auto result = run.Play(Size + Wait(MenuFrames) + openAndBack + openAndBack + openAndBack + "quit\n");
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    // Proves that three returns were counted, the number at which the test with a saved work gets
    // its question. The zero below is thus due to the missing work and not to too few returns.
    EXPECT_NE(Text(run.DataFolder() / "shell_state").find(R"("returned_to_menu_count","Value":"3")"), std::string::npos)
        << Text(run.DataFolder() / "shell_state");
    EXPECT_EQ(run.CountLogLines(std::regex("asking for a review")), 0);
}

TEST(EngagementFlow, SettingsPersistAcrossARestartAndTakeEffectAtOnce)
{
    AppRun run(AppRun::Start::FirstRun);
    SeedAcceptedTerms(run);
    // The order of steps matters. german.png is taken before the switches are tapped, so it
    // differs from english.png by the language alone, and the statistics consent is withdrawn
    // before the picture is opened, so that opening is the one that must log no event.
    auto result = run.Play(Size + Wait(MenuFrames) + Tap(SettingsTab) + Wait(30) + "screenshot english.png\n"
        + Tap(GermanPill) + Wait(5) + "screenshot german.png\n" + Tap(RemindersRow) + Tap(VibrationRow) + Wait(5)
        + Tap(TermsRow) + Wait(5) + "log Browser - would open https://example.com/tintara/terms\n" + Tap(StatisticsRow)
        + Wait(5) + Tap(LibraryTab) + Wait(30) + Tap(FirstThumbnail) + Wait(LoadFrames) + "back\n" + Wait(MenuFrames)
        + "quit\n");
    ASSERT_EQ(result.ExitCode, 0) << result.Output << run.LogText();
    // The language changed on the shown screen at once: the title and the rows read German.
    const auto english = ReadPngIfAny(run.WorkFolder() / "english.png");
    const auto german = ReadPngIfAny(run.WorkFolder() / "german.png");
    EXPECT_GT(ChangedPixels(english, german, 0, 0, 360, 56), 300);
    // Spans y 160 to 240, which takes in the reminders row at 174 and the vibration row at 224,
    // and leaves out the language pill at 305 124, whose own change would prove nothing about the
    // texts.
    EXPECT_GT(ChangedPixels(english, german, 40, 160, 260, 240), 300);
    EXPECT_NE(Text(run.DataFolder() / "shell_state").find(R"("language","Value":"German")"), std::string::npos);
    const auto engagement = Text(run.DataFolder() / "engagement_state");
    EXPECT_NE(engagement.find(R"("haptics_enabled","Value":"False")"), std::string::npos) << engagement;
    EXPECT_NE(engagement.find(R"("reminders_enabled","Value":"False")"), std::string::npos) << engagement;
    EXPECT_NE(Text(run.DataFolder() / "analytics_state").find("False"), std::string::npos);
    // Opening a picture after the consent was withdrawn logged no event.
    EXPECT_GE(run.CountLogLines(std::regex("Tracking not allowed by user")), 2);
    // Has to be read before the second Play, which could append to the same file. The later
    // comparison means something only because this text is also checked not to be empty: two
    // missing files would compare equal.
    const auto eventsAfterFirstRun = Text(run.DataFolder() / "analytics_events.jsonl");

    // A restart keeps every choice: German texts, the switches off, no events.
    result = run.Play(Size + Wait(MenuFrames) + Tap(SettingsTab) + Wait(30) + "screenshot restarted.png\n"
        + Tap(LibraryTab) + Wait(30) + Tap(FirstThumbnail) + Wait(LoadFrames) + "back\n" + Wait(MenuFrames) + "quit\n");
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    // Only the title strip can be required to match exactly: german.png still shows the switches
    // as they were before the taps, while the restarted screen shows them off.
    EXPECT_EQ(ChangedPixels(german, ReadPngIfAny(run.WorkFolder() / "restarted.png"), 0, 0, 360, 56), 0);
    // The event log stopped for good: the second run added nothing.
    EXPECT_EQ(Text(run.DataFolder() / "analytics_events.jsonl"), eventsAfterFirstRun);
    EXPECT_FALSE(eventsAfterFirstRun.empty()); // it did log while the consent was given
}

TEST(EngagementFlow, RateNowInSettingsOpensTheStoreAndTheRowGoes)
{
    AppRun run(AppRun::Start::FirstRun);
    SeedAcceptedTerms(run);
    const auto result = run.Play(Size + Wait(MenuFrames) + Tap(SettingsTab) + Wait(30) + "screenshot before.png\n"
        + Tap(SettingsRateRow) + Wait(40) + "log Browser - would open https://play.google.com\n"
        + "screenshot thanks.png\n" + Tap("180 380") + Wait(40) + "screenshot after.png\nquit\n");
    ASSERT_EQ(result.ExitCode, 0) << result.Output << run.LogText();
    const auto before = ReadPngIfAny(run.WorkFolder() / "before.png");
    const auto after = ReadPngIfAny(run.WorkFolder() / "after.png");
    // The strip from y 440 to 530 contains the rate row tapped at y 500. It holds 360 x 90 = 32400
    // pixels, of which more than 1000 must change.
    EXPECT_GT(ChangedPixels(before, after, 0, 440, 360, 530), 1000); // the support section is gone
    EXPECT_NE(Text(run.DataFolder() / "review_state").find(R"("Value":"True")"), std::string::npos);
}

} // namespace
} // namespace Tintara::Testing
