/*
 * Drives the toast window on a hand-stepped clock through its whole life: opened by the menu,
 * faded in, shown for three seconds, faded out and closed. Alpha tells how far a fade has come,
 * and the menu's window count tells whether the toast is still open.
 */
#include "NavigationFixture.h"
#include "shell/ui/views/ToastMessage.h"

namespace NavigationTests {
namespace {

using Game::Src::UI::Common::ToastMessage;

struct ToastTest : MenuFixture {
    Theme theme;
    void SetUp() override
    {
        windows.Register<ToastMessage>([this] { return std::make_unique<ToastMessage>(context, theme); });
    }
    ToastMessage* Show(const std::string& text)
    {
        auto* toast = menu.OpenWindow<ToastMessage>();
        toast->Init(text);
        return toast;
    }
};

TEST_F(ToastTest, FadesInStaysThreeSecondsAndCloses)
{
    auto* toast = Show("Saved");
    EXPECT_EQ(toast->Text(), "Saved");
    EXPECT_TRUE(log.Contains("Toast Message - Saved"));
    EXPECT_EQ(toast->Alpha, 0);
    Advance(0.12);
    EXPECT_NEAR(toast->Alpha, 1, 1e-5);
    // 0.12 + 2.85 = 2.97 seconds, just short of three; the next step reaches 3.17, past the
    // fade-out too.
    Advance(2.85);
    EXPECT_EQ(menu.WindowsCount(), 1);
    Advance(0.2);
    EXPECT_EQ(menu.WindowsCount(), 0);
}

TEST_F(ToastTest, ASecondMessageWithinThreeSecondsReusesTheToastAndRestartsTheTime)
{
    auto* first = Show("One");
    Advance(2.0);
    auto* second = Show("Two");
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->Text(), "Two");

    // 4.9 seconds after the first message, but 2.9 after the second.
    Advance(2.9);
    EXPECT_EQ(menu.WindowsCount(), 1) << "three seconds count from the second message";
    EXPECT_GT(second->Alpha, 0.99f);
    Advance(0.25);
    EXPECT_EQ(menu.WindowsCount(), 0);
}

TEST_F(ToastTest, AMessageDuringTheFadeOutKeepsTheToast)
{
    auto* toast = Show("One");
    Advance(3.05); // fading out
    Show("Two");
    // Reaches 3.25 seconds, when the first message's fade-out would have closed the toast had it
    // gone on.
    Advance(0.2);
    EXPECT_EQ(menu.WindowsCount(), 1);
    EXPECT_NEAR(toast->Alpha, 1, 1e-5);
}

TEST_F(ToastTest, BackButtonHidesAtOnce)
{
    menu.Start();
    Show("Saved");
    Advance(0.5);
    backKey.OnNext({});
    Advance(0.12);
    EXPECT_EQ(menu.WindowsCount(), 0);
    // Runs to 3.62 seconds, beyond the time at which the toast would have closed by itself.
    Advance(3.0); // the pending hide died with the toast
    EXPECT_FALSE(tweens.AnyActive());
}

TEST_F(ToastTest, LetsTapsThroughAndNamesItself)
{
    auto* toast = Show("Saved");
    EXPECT_EQ(toast->AnalyticsId(), "toast_message");
    EXPECT_EQ(canvas.Raycast({ 187, 100 }), nullptr);
}

} // namespace
} // namespace NavigationTests
