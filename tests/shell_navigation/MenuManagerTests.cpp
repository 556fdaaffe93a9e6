/*
 * Checks the menu manager: its list of open windows, their order on the layer, the back button,
 * and the change to the colouring scene and back. Windows come from factories registered by class,
 * and the manager keeps at most one open window of each class it opens. Closing takes a window off
 * the list at once, while its deletion and the end of a scene change wait for a frame, so the
 * tests call Step before checking those. Refused requests are logged and leave the list as it was.
 */
#include "NavigationFixture.h"
#include "shell/ui/navigation/FakeSplashScreen.h"
#include "shell/ui/navigation/HwButtonEmptyWindowsEvent.h"
#include "shell/ui/navigation/IActiveWindowHost.h"
#include "shell/ui/navigation/UserInteractionBlocker.h"

namespace NavigationTests {
namespace {

using MenuManagerTest = MenuFixture;

TEST_F(MenuManagerTest, OpeningAnOpenClassShowsTheExistingWindow)
{
    RegisterScreen<1>();
    auto* first = menu.OpenWindow<Screen<1>>();
    ASSERT_NE(first, nullptr);
    // Hides the window without closing it, so the second open has something to bring back.
    first->SetActive(false);

    auto* second = menu.OpenWindow<Screen<1>>();

    EXPECT_EQ(second, first);
    EXPECT_TRUE(first->IsActiveSelf());
    EXPECT_EQ(menu.WindowsCount(), 1);
    EXPECT_EQ(first->Parent(), &menu.Layer());
}

TEST_F(MenuManagerTest, DisableWindowsUnderneathHidesKeptWindowsAndClosesTheOthers)
{
    RegisterRootController();
    RegisterScreen<1>();
    // The flag is set in the factory, so it is already in place when the manager opens the window.
    windows.Register<Screen<2>>([] {
        auto window = std::make_unique<Screen<2>>();
        window->DisableWindowsUnderneath = true;
        return window;
    });
    auto* controller = menu.OpenWindow<RootNavigationController>();
    // Decides between hiding and closing: with false the controller is merely hidden under the
    // dialog, while the screen opened next keeps its default and is closed.
    controller->DestroyOnDisable = false;
    auto* closable = menu.OpenWindow<Screen<1>>();
    auto closableHandle = closable->Handle();

    auto* dialog = menu.OpenWindow<Screen<2>>();
    // The closed screen is deleted on this step; until then its handle would still be true.
    Step();

    EXPECT_FALSE(controller->IsActiveSelf());
    EXPECT_FALSE(closableHandle) << "DestroyOnDisable windows are closed and deleted";
    EXPECT_EQ(menu.OpenWindows(), (std::vector<Window*> { controller, dialog }));

    menu.CloseWindow(dialog);
    Step();
    EXPECT_FALSE(controller->IsActiveSelf()) << "closing the dialog does not show the controller again";
    // The controller is still in the list but hidden, which is why the two counts differ by one.
    EXPECT_EQ(menu.ActiveWindowsCount(), 0);
    EXPECT_EQ(menu.WindowsCount(), 1);
}

TEST_F(MenuManagerTest, MissingTemplateIsLoggedAndOpensNothing)
{
    EXPECT_EQ(menu.OpenWindow<Screen<7>>(), nullptr);
    EXPECT_TRUE(log.Contains("Prefab not found for type Screen<7>"));
    EXPECT_EQ(menu.WindowsCount(), 0);
}

TEST_F(MenuManagerTest, ATemplateThatMakesNothingOpensNothing)
{
    // The class is registered but its factory returns an empty pointer, so the manager has to
    // check the result before adding it.
    windows.Register<Screen<1>>([] { return std::unique_ptr<Screen<1>>(); });
    EXPECT_EQ(menu.OpenWindow<Screen<1>>(), nullptr);
    EXPECT_EQ(menu.WindowsCount(), 0);
}

TEST_F(MenuManagerTest, ClosingRefusalsAreLoggedAndChangeNothing)
{
    RegisterScreen<1>();
    RegisterScreen<2>();
    auto* closed = menu.OpenWindow<Screen<1>>();
    auto* other = menu.OpenWindow<Screen<2>>();
    // The first close works. The second finds the window no longer listed and the third passes
    // null; both give the same message, which makes the count of 2.
    menu.CloseWindow(closed);
    menu.CloseWindow(closed);
    menu.CloseWindow(nullptr);
    EXPECT_EQ(
        log.Count("Window cannot be closed because it is null, which means that it was probably already closed"), 2);
    EXPECT_EQ(menu.OpenWindows(), std::vector<Window*> { other });

    menu.CloseWindow(other);
    Step(); // both windows are deleted now
    // The pointer now refers to a deleted object. An empty list is noticed first, so the manager
    // can refuse without looking at the window, and its message says plain "Window".
    menu.CloseWindow(other); // a stale pointer: never read
    EXPECT_TRUE(log.Contains("Window cannot be closed because menu stack is empty"));
    EXPECT_EQ(menu.WindowsCount(), 0);
}

TEST_F(MenuManagerTest, EmptyStackMessageNamesALiveWindowsClass)
{
    RegisterScreen<1>();
    auto* window = menu.OpenWindow<Screen<1>>();
    menu.CloseWindow(window);
    menu.CloseWindow(window); // same frame: still alive, destroy pending
    // The object still exists until the next step, so here its class name can be given.
    EXPECT_TRUE(log.Contains("Screen<1> cannot be closed because menu stack is empty"));
}

TEST_F(MenuManagerTest, CloseWindowOfTypeClosesOnlyThatClass)
{
    RegisterScreen<1>();
    RegisterScreen<2>();
    menu.OpenWindow<Screen<1>>();
    auto* kept = menu.OpenWindow<Screen<2>>();
    menu.CloseWindow<Screen<1>>();
    EXPECT_EQ(menu.OpenWindows(), std::vector<Window*> { kept });
}

TEST_F(MenuManagerTest, WindowDeletedBehindTheManagersBackLeavesTheList)
{
    RegisterScreen<1>();
    // Destroys the window directly, without telling the manager. After the step the dead entry
    // must be gone, or the next open would return a pointer to a deleted window.
    menu.OpenWindow<Screen<1>>()->Destroy();
    Step();
    EXPECT_EQ(menu.WindowsCount(), 0);
    EXPECT_NE(menu.OpenWindow<Screen<1>>(), nullptr);
}

TEST_F(MenuManagerTest, StartOpensTheRootControllerAndTheTermsWindowUntilAccepted)
{
    struct TermsCase {
        bool Accepted;
        bool Registered;
        int ExpectedWindows;
    };
    // The root controller opens in all three cases. The terms window comes on top only if the
    // terms are not accepted and a factory for it exists, so the counts are 1, 2 and 1.
    for (const auto& c : { TermsCase { true, true, 1 }, TermsCase { false, true, 2 }, TermsCase { false, false, 1 } }) {
        SCOPED_TRACE(::testing::Message() << "accepted " << c.Accepted << " registered " << c.Registered);
        // Each case gets its own canvas, list, buttons and manager, so windows and callbacks of
        // one round cannot be counted in the next.
        Platform::Ui::Canvas ownCanvas;
        WindowList list;
        Brelk::Variables::BoolVariable accepted("terms", c.Accepted);
        Game::Src::UI::Common::HwButtonManager buttons(backKey.AsObservable());
        // The last argument names the class to open as the terms window; the null before it leaves
        // out the analytics event.
        MenuManager manager({ ownCanvas, list, scenes, frames, buttons, events, accepted, returnedToMenuCount, nullptr,
            typeid(Screen<9>) });
        // Needs the finished manager, and the factory below needs this context, so the three steps
        // have to stay in this order.
        WindowContext ownContext { manager, tweens };
        list.Register<RootNavigationController>([&] {
            return std::make_unique<RootNavigationController>(ownContext, [] { return std::make_unique<Screen<0>>(); });
        });
        if (c.Registered)
            list.Register<Screen<9>>([] { return std::make_unique<Screen<9>>(); });

        manager.Start();

        EXPECT_EQ(manager.WindowsCount(), c.ExpectedWindows);
        // The controller is opened first and so stands at the front, beneath the terms window.
        EXPECT_NE(dynamic_cast<RootNavigationController*>(manager.OpenWindows().front()), nullptr);
        // Start adds one back callback for the manager as a whole, not one for each window.
        EXPECT_EQ(buttons.CallbacksCount(), 1);
    }
}

// Gives the splash cover a preset answer to the question of whether the screen is squared.
class FixedCondition final : public Adaptation::UIAdaptorCondition {
public:
    explicit FixedCondition(bool value)
        : _value(value)
    {
    }

protected:
    bool ValidateInternal(const Platform::Ui::View*) override { return _value; }

private:
    bool _value;
};

TEST_F(MenuManagerTest, SplashCoverStaysAboveNewWindowsWhileShown)
{
    RegisterScreen<1>();
    RegisterScreen<2>();
    FixedCondition notSquared(false);
    // The manager takes ownership and hands back a reference, which the test uses to hide the
    // cover later.
    auto& cover = menu.SetSplashCover(std::make_unique<FakeSplashScreen>(notSquared, .5f));

    menu.OpenWindow<Screen<1>>();
    // The last child is drawn on top. The new window has to be placed below the cover, not simply
    // added at the end.
    EXPECT_EQ(menu.Layer().Children().back().get(), &cover);

    // A hidden cover loses its claim to the top, so the next window goes last.
    cover.SetActive(false);
    auto* second = menu.OpenWindow<Screen<2>>();
    EXPECT_EQ(menu.Layer().Children().back().get(), second);
}

TEST_F(MenuManagerTest, SplashCoverKeepsThePicturesAspect)
{
    struct AspectCase {
        bool Squared;
        FakeSplashScreen::AspectMode Mode;
        Vector2 Size;
    };
    // The canvas is 375 x 667; the picture is half as wide as high.
    for (const auto& c : { AspectCase { false, FakeSplashScreen::AspectMode::HeightControlsWidth, { 333.5f, 667 } },
             AspectCase { true, FakeSplashScreen::AspectMode::WidthControlsHeight, { 375, 750 } } }) {
        FixedCondition squared(c.Squared);
        // SetSplashCover returns a more general type; the cast is valid because the object passed
        // in is a FakeSplashScreen.
        auto& cover
            = static_cast<FakeSplashScreen&>(menu.SetSplashCover(std::make_unique<FakeSplashScreen>(squared, .5f)));
        // The size is worked out during a frame. On a tall screen the height of 667 gives a width
        // of 667 * 0.5 = 333.5; on a squared one the width of 375 gives a height of 375 / 0.5 =
        // 750.
        Step();
        EXPECT_EQ(cover.Mode(), c.Mode);
        EXPECT_NEAR(cover.Size().x, c.Size.x, 1e-3);
        EXPECT_NEAR(cover.Size().y, c.Size.y, 1e-3);
        // The 750-high cover is larger than the canvas and must overhang equally at both ends, by
        // 41.5 units.
        EXPECT_NEAR(cover.WorldRect().Y + cover.WorldRect().Height / 2, 667 / 2.f, 1e-3) << "centred";
    }
}

TEST_F(MenuManagerTest, StartUpBlockerSwallowsTapsForTheFirstFrames)
{
    auto& blocker = canvas.AddChild<UserInteractionBlocker>();
    // The blocker removes itself, so its life is followed through a handle and not through the
    // reference.
    auto handle = blocker.Ref();
    EXPECT_EQ(canvas.Raycast({ 100, 100 }), &blocker);
    Advance(0.03); // two frames
    EXPECT_TRUE(handle);
    Advance(0.02); // the third reaches 0.05 s
    EXPECT_FALSE(handle);
    // With the blocker gone, the same point hits nothing, so taps are no longer swallowed.
    EXPECT_EQ(canvas.Raycast({ 100, 100 }), nullptr);
}

// A tab bar stand-in that shows one child window at a time.
class Tabs final : public Window, public IActiveWindowHost {
public:
    explicit Tabs(Window* active)
        : Window("Tabs")
        , Active(active)
    {
    }
    Window* ActiveWindow() const override { return Active; }
    void OnBackButton() override { }
    std::string AnalyticsId() const override { return "tabs"; }
    // Open to change after construction, because the child can be created only once the Tabs
    // object exists to own it.
    Window* Active;
};

TEST_F(MenuManagerTest, TopNavigationControllerLooksThroughTheActiveTab)
{
    RegisterScreen<1>();
    RegisterRootController();
    windows.Register<Tabs>([this] {
        // Starts without an active window; the next line adds the controller as a child and makes
        // it the active one.
        auto tabs = std::make_unique<Tabs>(nullptr);
        tabs->Active = &tabs->AddChild<RootNavigationController>(context, [] { return std::make_unique<Screen<0>>(); });
        return tabs;
    });

    menu.OpenWindow<Screen<1>>();
    // A plain screen is no navigation controller, so there is none to find, and modal windows are
    // presented by the menu itself.
    EXPECT_EQ(menu.TopNavigatonController(), nullptr);
    EXPECT_EQ(&menu.TopModalWindowPresenter(), static_cast<Windows::IModalWindowPresenter*>(&menu));

    auto* tabs = menu.OpenWindow<Tabs>();
    // The Tabs window is no controller either, but it names its active child, and the search
    // follows that.
    EXPECT_EQ(menu.TopNavigatonController(), tabs->Active);

    auto* controller = menu.OpenWindow<RootNavigationController>();
    // A controller opened later does not take over while the tabs are open; it is found once they
    // are closed.
    EXPECT_EQ(menu.TopNavigatonController(), tabs->Active) << "the first in opening order";
    menu.CloseWindow(tabs);
    EXPECT_EQ(menu.TopNavigatonController(), controller);
    EXPECT_EQ(&menu.TopModalWindowPresenter(), static_cast<Windows::IModalWindowPresenter*>(controller));
}

TEST_F(MenuManagerTest, BackButtonReachesTheNewestShownWindow)
{
    int firstPresses = 0, secondPresses = 0;
    RegisterScreen<1>(&firstPresses);
    RegisterScreen<2>(&secondPresses);
    menu.Start(); // nothing registered for the root controller: only the back handler
    menu.OpenWindow<Screen<1>>();
    menu.OpenWindow<Screen<2>>();
    int emptyEvents = 0;
    auto received = events.Receive<Game::Src::UI::Common::HwButtonEmptyWindowsEvent>().Subscribe(
        [&](const auto&) { ++emptyEvents; });

    // Goes from the subject through the button manager to the callback that Start pushed, which
    // then picks the window.
    backKey.OnNext({});

    EXPECT_EQ(secondPresses, 1);
    // The press stops at the newest window and is not passed on to those beneath.
    EXPECT_EQ(firstPresses, 0);
    EXPECT_TRUE(log.Contains("<color=#BA55D3>HWButton</color> - called on Screen2"));
    EXPECT_EQ(emptyEvents, 0);
}

TEST_F(MenuManagerTest, BackButtonWithTheColoringSceneShownPublishesTheEmptyWindowsEvent)
{
    int presses = 0;
    RegisterScreen<1>(&presses);
    menu.Start();
    menu.OpenWindow<Screen<1>>();
    menu.OpenColoringBook();
    // Completes the load, which hides the screen. It is still open, but with no window shown the
    // press becomes an event.
    Step();
    int emptyEvents = 0;
    auto received = events.Receive<Game::Src::UI::Common::HwButtonEmptyWindowsEvent>().Subscribe(
        [&](const auto&) { ++emptyEvents; });

    backKey.OnNext({});

    EXPECT_EQ(emptyEvents, 1);
    EXPECT_EQ(presses, 0);
}

TEST_F(MenuManagerTest, BackButtonWithNoOpenWindowDoesNothing)
{
    menu.Start();
    backKey.OnNext({});
    // Unlike the case with hidden windows, an empty list ends in a log line.
    EXPECT_TRUE(log.Contains("no open window"));
}

TEST_F(MenuManagerTest, ColoringBookLoadsOverTheMenuAndUnloadsBackToIt)
{
    RegisterScreen<1>();
    RegisterScreen<2>();
    auto* first = menu.OpenWindow<Screen<1>>();
    auto* second = menu.OpenWindow<Screen<2>>();
    // An unusual position, so that the check at the end notices if a window was rebuilt or moved
    // on its way back.
    first->Transform.AnchoredPosition = { 12, 34 };

    menu.OpenColoringBook();
    EXPECT_TRUE(log.Contains("Open Coloring Book"));
    EXPECT_TRUE(scenes.IsLoaded("ColoringBook"));
    // The scene is already loaded here, yet the manager counts itself as loading until the next
    // frame. The windows are hidden by the time that frame is over.
    EXPECT_TRUE(menu.IsLoadingScene());
    Step();
    EXPECT_FALSE(menu.IsLoadingScene());
    EXPECT_EQ(menu.ActiveWindowsCount(), 0);
    EXPECT_EQ(menu.WindowsCount(), 2) << "hidden, not closed";

    // With false the return is not counted, so the counter checked at the end stays at 0.
    menu.CloseColoringBook(false);
    EXPECT_TRUE(scenes.IsLoaded("ColoringBook")) << "unloaded on a later frame, not inside the caller";
    Step();
    EXPECT_FALSE(scenes.IsLoaded("ColoringBook"));
    EXPECT_TRUE(first->IsActiveSelf());
    EXPECT_TRUE(second->IsActiveSelf());
    EXPECT_EQ(first->Transform.AnchoredPosition, (Vector2 { 12, 34 }));
    EXPECT_EQ(returnedToMenuCount.CurrentValue(), 0);
}

TEST_F(MenuManagerTest, TheColoringSceneStaysForItsExitTime)
{
    RegisterScreen<1>();
    auto* screen = menu.OpenWindow<Screen<1>>();
    // A frame lasts about 1/60 s here: eight frames make 0.13 s, still short of 0.15, and three
    // more reach 0.18.
    menu.ColoringSceneExitSeconds = 0.15;
    menu.OpenColoringBook();
    Step();
    menu.CloseColoringBook(false);
    for (int frame = 0; frame < 8; ++frame)
        Step();
    EXPECT_TRUE(scenes.IsLoaded("ColoringBook")) << "still fading out, and still taking input";
    // The menu must not appear under a scene that is still on its way out.
    EXPECT_FALSE(screen->IsActiveSelf());
    for (int frame = 0; frame < 3; ++frame)
        Step();
    EXPECT_FALSE(scenes.IsLoaded("ColoringBook"));
    EXPECT_TRUE(screen->IsActiveSelf());
}

TEST_F(MenuManagerTest, WindowsTheSceneOpensWhileItSetsUpStayShown)
{
    RegisterScreen<1>();
    RegisterScreen<2>();
    auto* menuScreen = menu.OpenWindow<Screen<1>>();
    Window* sceneDialog = nullptr;
    // Opens a window from inside the load, before the manager has finished the change. It must not
    // be taken for one of the menu's windows and hidden with them.
    auto loaded = scenes.Loaded().Subscribe([&](const std::string&) { sceneDialog = menu.OpenWindow<Screen<2>>(); });

    menu.OpenColoringBook();
    Step();
    ASSERT_NE(sceneDialog, nullptr);
    EXPECT_FALSE(menuScreen->IsActiveSelf());
    EXPECT_TRUE(sceneDialog->IsActiveSelf());

    // Hidden on purpose: if closing the scene showed the whole list again, this dialog would
    // reappear.
    sceneDialog->SetActive(false);
    menu.CloseColoringBook(false);
    Step();
    EXPECT_TRUE(menuScreen->IsActiveSelf());
    EXPECT_FALSE(sceneDialog->IsActiveSelf()) << "only the windows the scene covered come back";
}

TEST_F(MenuManagerTest, SceneRequestsWhileOneRunsAreIgnored)
{
    int loads = 0, unloads = 0;
    auto loaded = scenes.Loaded().Subscribe([&](const std::string&) { ++loads; });
    auto unloaded = scenes.Unloaded().Subscribe([&](const std::string&) { ++unloads; });

    menu.OpenColoringBook();
    menu.OpenColoringBook(); // while loading
    Step();
    // The load has ended but the scene is still there, so this request must not load it a second
    // time.
    menu.OpenColoringBook(); // already loaded
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(unloads, 0);

    menu.CloseColoringBook(true);
    menu.OpenColoringBook(); // while unloading
    // A second close during the unload is dropped as well; otherwise the returned count would be
    // 2.
    menu.CloseColoringBook(true);
    Step();
    // One frame more than the unload needs, which gives a request wrongly kept for later the time
    // to show itself.
    Step();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(unloads, 1);
    EXPECT_EQ(returnedToMenuCount.CurrentValue(), 1);
}

TEST_F(MenuManagerTest, ReturnedToMenuCountRisesAfterTheUnload)
{
    menu.OpenColoringBook();
    Step();
    menu.CloseColoringBook(true);
    // The count is raised when the unload is done, not when it is asked for, so those who follow
    // it find the menu already back.
    EXPECT_EQ(returnedToMenuCount.CurrentValue(), 0);
    Step();
    EXPECT_EQ(returnedToMenuCount.CurrentValue(), 1);

    // An unload with no scene loaded still finishes and counts.
    menu.CloseColoringBook(true);
    Step();
    EXPECT_EQ(returnedToMenuCount.CurrentValue(), 2);
}

// A scene that cannot set itself up asks to close from inside its own load (a missing shader, say):
// the close waits for the load to end, the scene goes and the menu never stays hidden.
TEST_F(MenuManagerTest, CloseAskedForWhileTheSceneLoadsBringsTheMenuBack)
{
    RegisterScreen<1>();
    auto* screen = menu.OpenWindow<Screen<1>>();
    // Captured by reference, so the same subscription lets the second load succeed once this is
    // false.
    bool failSetUp = true;
    auto loaded = scenes.Loaded().Subscribe([&](const std::string&) {
        if (failSetUp)
            menu.CloseColoringBook(false);
    });
    menu.OpenColoringBook();
    // Leaves time for the load to end, for the waiting close to start and for the unload to
    // finish.
    for (int frame = 0; frame < 3; ++frame)
        Step();
    EXPECT_FALSE(scenes.IsLoaded("ColoringBook"));
    // If the loading state stayed set, the menu would ignore later requests to open the scene.
    EXPECT_FALSE(menu.IsLoadingScene());
    EXPECT_TRUE(screen->IsActiveSelf());
    // The failed visit was closed with false, so it does not count as a return to the menu.
    EXPECT_EQ(returnedToMenuCount.CurrentValue(), 0);

    failSetUp = false;
    menu.OpenColoringBook();
    Step();
    EXPECT_TRUE(scenes.IsLoaded("ColoringBook")) << "the menu can open a picture again";
    EXPECT_FALSE(screen->IsActiveSelf());
}

} // namespace
} // namespace NavigationTests
