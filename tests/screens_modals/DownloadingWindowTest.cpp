/*
 * Checks the download dialog on a hand-stepped clock: it stays hidden for half a second, then
 * opens with an animation, and a cancel is reported while closing is left to the caller. The
 * fixture's Open gets the window from the menu and passes Init a callback that counts cancels. The
 * progress text is tested through a static function, without a window.
 */
#include "MenuWorld.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace ModalsTests;
using Game::Src::UI::Windows::Modals::DownloadingWindow;

TEST(DownloadingProgressText, RoundsToWholePercentsWithHalvesAwayFromZero)
{
    // 0.125 is exact in binary, so it is a true tie at 12.5 and tells rounding away from zero (13)
    // from rounding to even (12). Values outside 0 to 1 are clamped, and NaN reads as 0%.
    const struct {
        float Progress;
        const char* Text;
    } cases[] = {
        { 0.f, "0%" },
        { 0.426f, "43%" },
        { 0.125f, "13%" },
        { 0.5f, "50%" },
        { 1.f, "100%" },
        { 1.7f, "100%" },
        { -0.2f, "0%" },
        { std::nanf(""), "0%" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DownloadingWindow::ProgressText(c.Progress), c.Text) << c.Progress;
}

namespace {

struct DownloadingFixture : ::testing::Test {
    MenuWorld world;
    TestSupport::LogCapture log;
    // Belongs to the menu, which deletes it once it has closed; don't use the pointer after that.
    DownloadingWindow* window = nullptr;
    int cancels = 0;

    void Open()
    {
        window = world.menu.OpenWindow<DownloadingWindow>();
        ASSERT_NE(window, nullptr);
        window->Init([this] { ++cancels; });
    }
    // Zero is the card's resting place and positive values lie above it.
    float CardOffset() const { return window->Children().back()->Transform.AnchoredPosition.y; }
};

} // namespace

TEST_F(DownloadingFixture, InitShowsNoProgressWithTheTranslatedWordInCapitals)
{
    world.localization.SetCurrentLanguage("French");
    Open();
    EXPECT_EQ(window->DownloadAmountText().Text, "0% TERMINÉ");

    // The translated word belongs to the initial text; the first update replaces the whole string.
    window->UpdateProgress(0.426f);
    EXPECT_EQ(window->DownloadAmountText().Text, "43%");
}

TEST_F(DownloadingFixture, ADownloadShorterThanHalfASecondNeverShowsAndClosesAtOnce)
{
    Open();
    world.Advance(0.4);
    EXPECT_FALSE(window->WasOpen());
    EXPECT_FLOAT_EQ(window->Alpha, 0.f);
    EXPECT_GT(CardOffset(), 0.f) << "waits above the screen";

    window->Close();
    EXPECT_EQ(world.menu.WindowsCount(), 0) << "no close animation";
    world.Advance(1.0); // the half-second wait must not wake a deleted window
    EXPECT_FALSE(log.HasError());
}

TEST_F(DownloadingFixture, ALongerDownloadShowsAfterHalfASecondAndClosesWithTheAnimation)
{
    Open();
    // Just past the half-second wait; the further 0.45 seconds let the open animation finish.
    world.Advance(0.55);
    EXPECT_TRUE(window->WasOpen());
    world.Advance(0.45);
    EXPECT_FLOAT_EQ(window->Alpha, 1.f);
    EXPECT_FLOAT_EQ(CardOffset(), 0.f);

    window->Close();
    EXPECT_EQ(world.menu.WindowsCount(), 1);
    world.Advance(0.5);
    EXPECT_EQ(world.menu.WindowsCount(), 0);
    EXPECT_FALSE(log.HasError());
}

TEST_F(DownloadingFixture, CancelAndBackPublishTheCancelAndReportIt)
{
    Open();
    world.Advance(1.0);
    // The first cancel leaves the dialog open and able to report again, so the tap and the back
    // button count as two.
    world.Tap(window->CancelButton());
    world.backButton.OnNext({});

    EXPECT_EQ(cancels, 2);
    EXPECT_EQ(world.EventCount("download_cancelled"), 2);
    EXPECT_EQ(world.menu.WindowsCount(), 1) << "the caller closes the dialog";
}

TEST_F(DownloadingFixture, IsTrackedAsTheDownloadingModal)
{
    Open();
    EXPECT_EQ(window->AnalyticsId(), "downloading_modal");
}
