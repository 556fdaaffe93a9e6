/*
 * Checks the opening and closing animations of dialogs by stepping simulated time and reading the
 * panel's position, the alpha and the input flags. Some tests open dialogs through the menu, where
 * the end of a closing animation also removes the window; others add a dialog straight to the
 * canvas and use its animator alone. The times are chosen just before and just after the expected
 * end, so a changed duration shows up as a failure.
 */
#include "NavigationFixture.h"
#include "platform/ui/Button.h"
#include "shell/ui/navigation/ModalBackgroundButton.h"

namespace NavigationTests {
namespace {

using Type = WindowAnimator::AnimationType;

struct AnimationTest : MenuFixture {
    // The canvas is 667 units high: the slide distance.
    static constexpr float Height = 667;
};

TEST_F(AnimationTest, OpeningUpSlidesThePanelDownFromAboveAndFadesIn)
{
    RegisterDialog<1>({ .OpenAnimationType = Type::Up });
    auto* dialog = menu.OpenWindow<Dialog<1>>();
    // The start pose is set within OpenWindow, before any frame has run, so the dialog does not
    // flash at its final place.
    EXPECT_NEAR(dialog->Panel.Transform.AnchoredPosition.y, Height, 1e-3);
    EXPECT_EQ(dialog->Alpha, 0);
    // The dialog takes input from the first moment, even while it is still invisible.
    EXPECT_TRUE(dialog->BlocksRaycasts);
    EXPECT_TRUE(dialog->Interactable);

    Advance(0.2);
    EXPECT_GT(dialog->Panel.Transform.AnchoredPosition.y, 0);
    EXPECT_LT(dialog->Panel.Transform.AnchoredPosition.y, Height);
    // 0.41 s in all: the default opening must be over by then, while at 0.2 s it was still under
    // way.
    Advance(0.21);
    EXPECT_NEAR(dialog->Panel.Transform.AnchoredPosition.y, 0, 1e-3);
    EXPECT_NEAR(dialog->Alpha, 1, 1e-5);
}

TEST_F(AnimationTest, ClosingTypesMoveThePanelTheirWay)
{
    struct CloseCase {
        Type Close;
        float EndOffset;
    };
    for (const auto& c : { CloseCase { Type::Down, -Height }, CloseCase { Type::Up, Height } }) {
        SCOPED_TRACE(static_cast<int>(c.Close));
        // Not opened through the menu, so the animator's callback is the only thing that reports
        // the end.
        auto& dialog = canvas.AddChild<Dialog<1>>(context, WindowAnimator::Settings { .CloseAnimationType = c.Close });
        std::vector<bool> completions;
        dialog.Animator()->OnCloseAnimation([&](bool completed) { completions.push_back(completed); });
        // Input is switched off as closing begins, so a fading dialog cannot be tapped again.
        EXPECT_FALSE(dialog.Interactable);
        EXPECT_FALSE(dialog.BlocksRaycasts);
        // Starting the animation does not move the panel yet; the first step of time does.
        EXPECT_EQ(dialog.Panel.Transform.AnchoredPosition.y, 0);
        Advance(0.38);
        // Nothing may be reported at 0.38 s, and exactly one completion at 0.43 s.
        EXPECT_TRUE(completions.empty());
        Advance(0.05);
        EXPECT_NEAR(dialog.Panel.Transform.AnchoredPosition.y, c.EndOffset, 1e-3);
        EXPECT_NEAR(dialog.Alpha, 0, 1e-5);
        EXPECT_EQ(completions, std::vector<bool> { true });
        // Clears the canvas for the next round, which adds another dialog of the same class.
        dialog.Destroy();
    }
}

TEST_F(AnimationTest, CloseRemovesTheDialogWhenItsAnimationEnds)
{
    RegisterDialog<1>({ .OpenAnimationType = Type::Fade, .CloseAnimationType = Type::Down });
    auto* dialog = menu.OpenWindow<Dialog<1>>();
    // Lets the opening finish, so that closing starts from a dialog at rest.
    Advance(0.45);
    // The handle turns false once the dialog is deleted; the raw pointer must not be read after
    // that.
    auto handle = dialog->Handle();

    dialog->Close();
    Advance(0.38);
    // The window still counts as open while its closing animation runs.
    EXPECT_EQ(menu.WindowsCount(), 1);
    Advance(0.05);
    EXPECT_EQ(menu.WindowsCount(), 0);
    EXPECT_FALSE(handle);
}

TEST_F(AnimationTest, DurationFollowsTheOpenTypeEvenWhenClosing)
{
    // With None as the open type there is no duration, so even a Down close has no time to run.
    RegisterDialog<1>({ .OpenAnimationType = Type::None, .CloseAnimationType = Type::Down });
    auto* dialog = menu.OpenWindow<Dialog<1>>();
    EXPECT_EQ(dialog->Alpha, 1) << "no open animation";
    std::vector<bool> completions;
    dialog->Animator()->OnCloseAnimation([&](bool completed) { completions.push_back(completed); });
    // False tells the caller that no animation took place, in contrast to the true given after a
    // played one.
    EXPECT_EQ(completions, std::vector<bool> { false }) << "called at once";

    auto handle = dialog->Handle();
    dialog->Close();
    EXPECT_EQ(menu.WindowsCount(), 0) << "closed in the same frame";
    // The window leaves the list inside Close, but the object itself is deleted on the next step.
    Step();
    EXPECT_FALSE(handle);
}

TEST_F(AnimationTest, OpeningPoseWaitsWithoutAnimating)
{
    auto& dialog = canvas.AddChild<Dialog<1>>(context, WindowAnimator::Settings {});
    // Puts the dialog into its start pose without creating a tween. Half a second later it must
    // still be there, one canvas height up and invisible.
    dialog.Animator()->SetOpeningPose(Type::Up);
    Advance(0.5);
    EXPECT_NEAR(dialog.Panel.Transform.AnchoredPosition.y, Height, 1e-3);
    EXPECT_EQ(dialog.Alpha, 0);
    EXPECT_FALSE(tweens.AnyActive());
}

TEST_F(AnimationTest, DurationOverrideSetsTheLength)
{
    RegisterDialog<1>({ .OpenAnimationType = Type::Fade, .AnimationDurationOverride = 1.0f });
    auto* dialog = menu.OpenWindow<Dialog<1>>();
    // The default opening would be finished by now, so an alpha below 1 shows that the override is
    // in effect.
    Advance(0.5);
    EXPECT_GT(dialog->Alpha, 0.3f);
    EXPECT_LT(dialog->Alpha, 1);
    Advance(0.51);
    EXPECT_NEAR(dialog->Alpha, 1, 1e-5);
}

TEST_F(AnimationTest, ModalCurvesComeFromTheirVariables)
{
    // A curve that jumps to the end at once shows the panel at rest after the first step.
    Brelk::Variables::AnimationCurveVariable jump("open", Brelk::Variables::AnimationCurve::Constant(0, 1, 1));
    context.ModalOpenAnimationCurve = &jump;
    RegisterDialog<1>({ .OpenAnimationType = Type::Down });
    auto* dialog = menu.OpenWindow<Dialog<1>>();
    EXPECT_NEAR(dialog->Panel.Transform.AnchoredPosition.y, -Height, 1e-3);
    // One frame is enough for the position, because the curve is at 1 from its start. The alpha
    // does not follow that curve and has barely begun.
    Step();
    EXPECT_NEAR(dialog->Panel.Transform.AnchoredPosition.y, 0, 1e-3);
    EXPECT_LT(dialog->Alpha, 0.5f) << "alpha keeps its own out-cubic ease";
}

TEST_F(AnimationTest, WindowWithoutAnimatorClosesAtOnce)
{
    // Sets up no panel and no animator, which is the least an AnimatedWindow can be.
    struct Bare final : AnimatedWindow {
        explicit Bare(const WindowContext& context)
            : AnimatedWindow("Bare", context)
        {
        }
        void OnBackButton() override { }
        std::string AnalyticsId() const override { return "bare"; }
    };
    windows.Register<Bare>([this] { return std::make_unique<Bare>(context); });
    auto* bare = menu.OpenWindow<Bare>();
    EXPECT_EQ(bare->WindowContentPanel(), nullptr);
    bare->Close();
    // Checked without a step in between: with nothing to play, the window is gone from the list
    // when Close returns.
    EXPECT_EQ(menu.WindowsCount(), 0);
}

TEST_F(AnimationTest, ModalBackgroundButtonClosesItsDialog)
{
    RegisterDialog<1>({ .OpenAnimationType = Type::None, .CloseAnimationType = Type::None });
    auto* dialog = menu.OpenWindow<Dialog<1>>();
    auto& background = dialog->AddChild<Platform::Ui::Button>("Background");
    ModalBackgroundButton closer(*dialog, background);
    closer.Start();

    Platform::Ui::View stray("Stray");
    // The stray view is no modal window, so there is nothing to close. Start reports that, and the
    // click below still closes the real dialog through the same button.
    ModalBackgroundButton lost(stray, background);
    lost.Start();
    EXPECT_TRUE(log.Contains(
        "Modal - Missing modal window component on game object with button that should close it \"Stray\""));

    // A tap is played as a press followed by a click.
    background.OnPointerDown({});
    background.OnPointerClick({});
    EXPECT_EQ(menu.WindowsCount(), 0);
}

} // namespace
} // namespace NavigationTests
