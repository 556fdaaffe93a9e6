/*
 * Drives a RootNavigationController opened through the fixture's menu and checks its screen stack
 * and modal list as windows are pushed, popped and closed. A test issues a push or pop, moves
 * simulated time on with Advance or Step, then reads counts, active flags and anchors. Anchors
 * show where a slide has got to: 0 to 1 fills the parent, 1 to 2 lies one width to the right, -1
 * to 0 one width to the left. Popped windows are deleted during a frame, so handles taken
 * beforehand tell whether they still exist.
 */
#include "NavigationFixture.h"

namespace NavigationTests {
namespace {

constexpr Vector2 Origin { 0, 0 }, One { 1, 1 };

struct NavigationControllerTest : MenuFixture {
    RootNavigationController* controller = nullptr;
    std::vector<int> displayed;
    // Declared after displayed, so it is destroyed before the vector its callback writes to.
    Platform::Rx::Subscription displayedSubscription;

    void SetUp() override
    {
        RegisterRootController();
        RegisterScreen<1>();
        RegisterScreen<2>();
        RegisterScreen<3>();
        controller = menu.OpenWindow<RootNavigationController>();
        ASSERT_NE(controller, nullptr);
        // Subscribing once the controller is open keeps the root's own push out of displayed.
        displayedSubscription
            = controller->WindowsDisplayed().Subscribe([this](const int& count) { displayed.push_back(count); });
    }
    // Takes the first child of the controller's first child. The cast is unchecked, so this relies
    // on the root screen staying the first window in that container.
    Window& Root() const { return *static_cast<Window*>(controller->Children().front()->Children().front().get()); }
};

void ExpectAnchors(const Window& window, Vector2 min, Vector2 max)
{
    EXPECT_NEAR(window.Transform.AnchorMin.x, min.x, 1e-4) << window.Name();
    EXPECT_NEAR(window.Transform.AnchorMin.y, min.y, 1e-4) << window.Name();
    EXPECT_NEAR(window.Transform.AnchorMax.x, max.x, 1e-4) << window.Name();
    EXPECT_NEAR(window.Transform.AnchorMax.y, max.y, 1e-4) << window.Name();
}

TEST_F(NavigationControllerTest, CreationPushesTheRootScreen)
{
    ASSERT_EQ(controller->WindowsCount(), 1);
    EXPECT_EQ(controller->TopWindow(), &Root());
    EXPECT_EQ(Root().NavigationController, controller);
    EXPECT_TRUE(Root().IsActiveSelf());
}

// Both kinds of pop are refused, animated or not: each logs the message, hence 2, and neither
// changes the stack or reports a count.
TEST_F(NavigationControllerTest, PoppingTheRootIsRefused)
{
    controller->PopWindow(true);
    controller->PopToRootWindow(false);
    EXPECT_EQ(log.Count("Cannot pop window when there is only root window on the stack"), 2);
    EXPECT_EQ(controller->WindowsCount(), 1);
    EXPECT_TRUE(displayed.empty());
}

TEST_F(NavigationControllerTest, AnimatedPushHidesThePreviousScreenOnlyAfterTheSlide)
{
    auto* pushed = controller->PushWindow<Screen<1>>(true);
    ASSERT_NE(pushed, nullptr);
    EXPECT_EQ(pushed->NavigationController, controller);
    ExpectAnchors(*pushed, { 1, 0 }, { 2, 1 });

    // 0.25 s is 15 frames and the next 0.06 s rounds up to 4 more, about 0.317 s in all, so the
    // slide must end between those two points. Hiding the root any earlier would blank the part of
    // it still in view.
    Advance(0.25);
    EXPECT_TRUE(Root().IsActiveSelf());
    EXPECT_GT(pushed->Transform.AnchorMin.x, 0);
    Advance(0.06);
    EXPECT_FALSE(Root().IsActiveSelf());
    ExpectAnchors(Root(), { -1, 0 }, { 0, 1 });
    ExpectAnchors(*pushed, Origin, One);
    EXPECT_EQ(controller->WindowsCount(), 2);
    EXPECT_EQ(displayed, std::vector<int> { 2 });
}

TEST_F(NavigationControllerTest, PushWithoutAnimationHidesThePreviousScreenAtOnce)
{
    auto* pushed = controller->PushWindow<Screen<1>>(false);
    EXPECT_FALSE(Root().IsActiveSelf());
    ExpectAnchors(*pushed, Origin, One);
    EXPECT_EQ(controller->TopWindow(), pushed);
}

TEST_F(NavigationControllerTest, PushOfAMissingTemplateEndsThePush)
{
    EXPECT_EQ(controller->PushWindow<Screen<8>>(true), nullptr);
    EXPECT_TRUE(log.Contains("Prefab not found for type Screen<8>"));
    EXPECT_EQ(controller->WindowsCount(), 1);
}

TEST_F(NavigationControllerTest, AnimatedPopSlidesTheScreenOutAndThenDeletesIt)
{
    auto* pushed = controller->PushWindow<Screen<1>>(true);
    Advance(0.4);
    auto handle = pushed->Handle();

    controller->PopWindow(true);
    EXPECT_TRUE(Root().IsActiveSelf()) << "the screen below shows while the top one slides out";
    // The screen leaves the stack as the slide begins, though the object lives on until the slide
    // ends.
    EXPECT_EQ(controller->TopWindow(), &Root());
    Advance(0.25);
    EXPECT_TRUE(handle);
    Advance(0.1);
    EXPECT_FALSE(handle);
    ExpectAnchors(Root(), Origin, One);
    EXPECT_EQ(displayed, (std::vector<int> { 2, 1, 1 }));
}

TEST_F(NavigationControllerTest, PopWithoutAnimationBringsTheSlidOutScreenBack)
{
    auto* pushed = controller->PushWindow<Screen<1>>(true);
    Advance(0.4);
    auto handle = pushed->Handle();

    // The animated push left the root at -1 to 0, so this pop must restore its anchors as well as
    // activate it. The Step then lets the UI tree delete the popped window.
    controller->PopWindow(false);
    Step();

    EXPECT_FALSE(handle);
    EXPECT_TRUE(Root().IsActiveSelf());
    ExpectAnchors(Root(), Origin, One);
}

TEST_F(NavigationControllerTest, PopToRootDeletesTheMiddleScreensAtOnceAndSlidesTheTopOut)
{
    auto* second = controller->PushWindow<Screen<1>>(false);
    auto* third = controller->PushWindow<Screen<2>>(false);
    auto* top = controller->PushWindow<Screen<3>>(false);
    ASSERT_EQ(controller->WindowsCount(), 4);
    auto secondHandle = second->Handle(), thirdHandle = third->Handle(), topHandle = top->Handle();

    // One frame is enough for the two middle screens to go, while the top one is still there after
    // 13 frames (about 0.217 s) and gone by 22 (about 0.367 s).
    controller->PopToRootWindow(true);
    Step();
    EXPECT_FALSE(secondHandle);
    EXPECT_FALSE(thirdHandle);
    EXPECT_TRUE(topHandle);
    EXPECT_EQ(controller->WindowsCount(), 1);
    EXPECT_TRUE(Root().IsActiveSelf());

    Advance(0.2);
    EXPECT_TRUE(topHandle) << "still sliding";
    Advance(0.15);
    EXPECT_FALSE(topHandle);
}

TEST_F(NavigationControllerTest, ModalWindowsSlideWithTheScreensAndLeaveTheListWhenDismissed)
{
    RegisterDialog<1>({ .OpenAnimationType = WindowAnimator::AnimationType::None,
        .CloseAnimationType = WindowAnimator::AnimationType::None });
    auto* modal = controller->PresentModalWindow<Dialog<1>>();
    ASSERT_NE(modal, nullptr);
    EXPECT_TRUE(modal->IsPresentedAsModal);
    EXPECT_EQ(modal->NavigationController, controller);
    EXPECT_EQ(modal->Parent(), &menu.Layer()) << "a top-level window of the menu";
    // Presenting a class that is already open returns the existing instance.
    EXPECT_EQ(controller->PresentModalWindow<Dialog<1>>(), modal);
    EXPECT_EQ(controller->ModalWindows(), std::vector<Window*> { modal }) << "listed once";

    controller->PushWindow<Screen<1>>(true);
    Advance(0.35);
    ExpectAnchors(*modal, { -1, 0 }, { 0, 1 });
    controller->PopWindow(true);
    Advance(0.35);
    ExpectAnchors(*modal, Origin, One);

    modal->Close();
    EXPECT_TRUE(controller->ModalWindows().empty());
    EXPECT_EQ(menu.WindowsCount(), 1);
}

TEST_F(NavigationControllerTest, AModalClosedByTheMenuIsDroppedFromTheSlides)
{
    RegisterDialog<1>();
    auto* modal = controller->PresentModalWindow<Dialog<1>>();
    // This goes around the dialog's own Close, yet the controller must still drop it from its
    // list, or the next push would move a deleted window.
    menu.CloseWindow(modal);
    Step();
    EXPECT_TRUE(controller->ModalWindows().empty());
    controller->PushWindow<Screen<1>>(true);
    Advance(0.35);
    EXPECT_EQ(controller->WindowsCount(), 2);
}

TEST_F(NavigationControllerTest, AModalClosingAfterItsControllerWentStillLeavesTheMenu)
{
    RegisterDialog<1>({ .OpenAnimationType = WindowAnimator::AnimationType::Fade });
    auto* modal = controller->PresentModalWindow<Dialog<1>>();
    Advance(0.45);
    // The dialog starts closing first, then its controller goes before a frame has run. The dialog
    // sits in the menu's layer, not under the controller, so it has to finish closing alone.
    modal->Close();
    menu.CloseWindow(controller);
    Step();
    Advance(0.45);
    EXPECT_EQ(menu.WindowsCount(), 0);
}

TEST_F(NavigationControllerTest, ClosingAPushedAnimatedWindowPopsItOnce)
{
    RegisterDialog<1>();
    auto* screen = controller->PushWindow<Screen<1>>(false);
    auto* dialog = controller->PushWindow<Dialog<1>>(false);
    bool closed = false;
    auto subscription = dialog->OnClose().Subscribe([&](const bool& value) { closed = value; });

    // The first Close takes the stack from 3 to 2 and fires OnClose before any frame runs. A
    // second pop would remove screen as well and leave 1.
    dialog->Close();
    dialog->Close(); // a second tap while it slides out
    EXPECT_TRUE(closed);
    EXPECT_EQ(controller->WindowsCount(), 2);
    EXPECT_EQ(controller->TopWindow(), screen);
    Advance(0.35);
    EXPECT_EQ(controller->WindowsCount(), 2);
}

TEST_F(NavigationControllerTest, BackButtonGoesToTheNewestModalElseTheTopScreen)
{
    int presses = 0;
    windows.Register<Screen<4>>([&presses] { return std::make_unique<Screen<4>>(&presses); });
    RegisterDialog<1>({ .OpenAnimationType = WindowAnimator::AnimationType::None,
        .CloseAnimationType = WindowAnimator::AnimationType::None });
    controller->PushWindow<Screen<4>>(false);
    auto* modal = controller->PresentModalWindow<Dialog<1>>();
    auto handle = modal->Handle();

    controller->OnBackButton(); // the dialog closes itself
    Step();
    EXPECT_FALSE(handle);
    EXPECT_EQ(presses, 0);

    // With the modal deleted by the Step above, this press reaches the screen and raises its count
    // from 0 to 1.
    controller->OnBackButton();
    EXPECT_EQ(presses, 1);
}

// A slide in, a slide out and the closing of their owner follow one another with no frame between.
// The tweens run in the fixture's manager, not in the controller, so one left behind would still
// count as active after 0.5 s.
TEST_F(NavigationControllerTest, DestroyingTheControllerMidSlideLeavesNothingRunning)
{
    controller->PushWindow<Screen<1>>(true);
    controller->PopWindow(true);
    menu.CloseWindow(controller);
    Step();
    Advance(0.5);
    EXPECT_FALSE(tweens.AnyActive());
    EXPECT_EQ(menu.WindowsCount(), 0);
}

} // namespace
} // namespace NavigationTests
