/*
 * Checks what the start-over dialog publishes, what it answers and who closes it. SetUp opens the
 * dialog, gives Init a callback that collects answers and waits for the open animation. Continue
 * and start over publish an event and report an answer but leave the closing to the caller, while
 * the close and back buttons publish a cancel, report nothing and close the dialog themselves.
 */
#include "MenuWorld.h"

#include <gtest/gtest.h>
#include <optional>

using namespace ModalsTests;
using Game::Src::UI::Windows::Modals::StartOverWindow;
using Result = StartOverWindow::Result;

namespace {

struct StartOverFixture : ::testing::Test {
    MenuWorld world;
    TestSupport::LogCapture log;
    // Points into the menu's window and goes stale when that window is deleted, so tests that open
    // another dialog assign it again.
    StartOverWindow* window = nullptr;
    std::vector<Result> answers;

    void SetUp() override
    {
        window = world.menu.OpenWindow<StartOverWindow>();
        ASSERT_NE(window, nullptr);
        window->Init([this](Result result) { answers.push_back(result); });
        world.Advance(0.5); // the open animation
    }
};

} // namespace

TEST_F(StartOverFixture, EachButtonPublishesItsEventAndReportsItsAnswerWithoutClosing)
{
    const struct {
        const char* Name;
        // A function rather than a stored button, because each case opens a new dialog with
        // buttons of its own. Lambdas without captures convert to this pointer type.
        Platform::Ui::Button& (*Pick)(const StartOverWindow::Buttons&);
        const char* Event;
        Result Answer;
    } cases[] = {
        { "continue", [](const StartOverWindow::Buttons& b) -> Platform::Ui::Button& { return b.Continue; },
            "continue_clicked", Result::Continue },
        { "start over", [](const StartOverWindow::Buttons& b) -> Platform::Ui::Button& { return b.StartOver; },
            "start_over_clicked", Result::StartOver },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A dialog answers once: each case asks a fresh one.
        world.menu.CloseWindow<StartOverWindow>();
        window = world.menu.OpenWindow<StartOverWindow>();
        window->Init([this](Result result) { answers.push_back(result); });
        world.Advance(0.5);
        // Both records are emptied just before the tap, so that nothing noted while closing and
        // reopening can count for this case.
        answers.clear();
        world.engine.Names.clear();

        world.Tap(c.Pick(window->DialogButtons()));
        // Long enough for a close animation to finish, so a window still counted afterwards was
        // never told to close.
        world.Advance(0.5);

        EXPECT_EQ(answers, std::vector<Result> { c.Answer });
        EXPECT_EQ(world.engine.Names, std::vector<std::string> { c.Event });
        EXPECT_EQ(world.menu.WindowsCount(), 1) << "the caller closes the dialog";
    }
}

TEST_F(StartOverFixture, ASecondTapBeforeTheCallerClosesIsIgnored)
{
    // A double tap must not open the picture twice, nor a start over after a continue.
    world.Tap(window->DialogButtons().Continue);
    // No frame passes between these taps, so the first answer itself has to block the rest, the
    // close button included.
    world.Tap(window->DialogButtons().Continue);
    world.Tap(window->DialogButtons().StartOver);
    world.Tap(window->DialogButtons().Close);
    EXPECT_EQ(answers, std::vector<Result> { Result::Continue });
    EXPECT_EQ(world.EventCount("continue_clicked"), 1);
    EXPECT_EQ(world.EventCount("start_over_cancelled"), 0);
}

TEST_F(StartOverFixture, CloseButtonAndBackPublishOnlyTheCancelAndCloseWithTheAnimation)
{
    // The first round uses the dialog from SetUp and ends with it closed, which is why the second
    // has to open its own.
    for (bool useBackButton : { false, true }) {
        SCOPED_TRACE(useBackButton ? "back button" : "close button");
        if (useBackButton) {
            window = world.menu.OpenWindow<StartOverWindow>();
            window->Init([this](Result result) { answers.push_back(result); });
            world.Advance(0.5);
        }
        world.engine.Names.clear();

        if (useBackButton)
            world.backButton.OnNext({});
        else
            world.Tap(window->DialogButtons().Close);

        // Read before any frame is stepped: the cancel is published at once and doesn't wait for
        // the close animation.
        EXPECT_EQ(world.engine.Names, std::vector<std::string> { "start_over_cancelled" });
        EXPECT_TRUE(answers.empty());
        EXPECT_EQ(world.menu.WindowsCount(), 1) << "the close animation plays first";
        world.Advance(0.5);
        EXPECT_EQ(world.menu.WindowsCount(), 0);
    }
    EXPECT_FALSE(log.HasError());
}

TEST_F(StartOverFixture, IsTrackedAsTheStartOverModal)
{
    EXPECT_EQ(window->AnalyticsId(), "start_over_modal");
}
