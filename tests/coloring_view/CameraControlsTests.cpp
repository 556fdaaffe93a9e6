// Camera size for the screen, limits that follow banner and zoom, drag mode and input switches.
#include "coloring/view/CameraControls.h"
#include "platform/rx/ManualFrameScheduler.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using Game::Src::ColoringBook::CameraControls;
using Game::Src::ColoringBook::CameraSceneData;
using Game::Src::ColoringBook::Model::SelectedColoringToolModel;
using Game::Src::ColoringBook::Model::ToolType;
using Platform::Core::Vector2;

constexpr float Tolerance = 1e-4f;

// Stands in for the tablet test with a fixed answer, so that a case can pair any screen size with
// either kind of device.
class FixedCondition final : public Game::Src::UI::Adaptation::UIAdaptorCondition {
public:
    explicit FixedCondition(bool holds)
        : _holds(holds)
    {
    }

protected:
    // The view is ignored; the answer is the one given at construction.
    bool ValidateInternal(const Platform::Ui::View*) override { return _holds; }

private:
    bool _holds;
};

class CameraControlsTest : public ::testing::Test {
protected:
    // Makes new controls around the same camera, pan and variables. A second call in one test
    // therefore starts from the zoom, banner and flags the first part left behind, and tests that
    // loop over cases have to set what they depend on.
    void Build(int width, int height, bool tablet)
    {
        camera.SetScreenSize(width, height);
        condition = std::make_unique<FixedCondition>(tablet);
        controls = std::make_unique<CameraControls>(CameraControls::Dependencies { .InputController = pan,
            .ColoringBookCamera = camera,
            .ColoringTool = tool,
            .CurrentCameraZoom = currentZoom,
            .ReferenceCameraZoom = referenceZoom,
            .CustomAdBannerDisplayed = banner,
            .IsLoadingGame = Brelk::Variables::BoolReference(loading),
            .IsQuittingGame = Brelk::Variables::BoolReference(quitting),
            .IsSharingPicture = Brelk::Variables::BoolReference(sharing),
            .IsEyeDropping = eyeDropping.AsObservable(),
            .IsTablet = *condition,
            .Frames = frames,
            .Scene = scene });
    }
    // Sets the size first, then calls Init and runs one frame. The tests that look at nothing but
    // the default size call Build and SetupCameraDefaultSize themselves and leave out Init.
    void Start(int width, int height, bool tablet)
    {
        Build(width, height, tablet);
        controls->SetupCameraDefaultSize();
        controls->Init();
        frames.Step();
    }
    // Changes the camera directly, not through a pinch. The frame that follows is needed for the
    // controls to notice the new size and move the limits. A smaller size is a closer view.
    void ZoomTo(float size)
    {
        camera.SetOrthographicSize(size);
        frames.Step();
    }

    // Members are destroyed in reverse order, so the controls at the end go before the camera, pan
    // and variables they were built from. Keep new dependencies above them.
    Platform::Rx::ManualFrameScheduler frames;
    Platform::Camera::OrthographicCamera camera;
    Platform::Camera::PanZoomCamera pan { camera, frames };
    Brelk::Variables::ColorVariable mainColor { "main" };
    Brelk::Variables::ColorVariable secondaryColor { "secondary" };
    Brelk::Variables::ToolTypeVariable toolType { "tool", ToolType::Fill };
    SelectedColoringToolModel tool { mainColor, secondaryColor, toolType };
    Brelk::Variables::FloatVariable currentZoom { "current", 1 };
    Brelk::Variables::FloatVariable referenceZoom { "reference", 1 };
    Brelk::Variables::BoolVariable banner { "banner", false };
    Brelk::Variables::BoolVariable loading { "loading", false };
    Brelk::Variables::BoolVariable quitting { "quitting", false };
    Brelk::Variables::BoolVariable sharing { "sharing", false };
    Brelk::Variables::BoolVariable eyeDropping { "eyeDropping", false };
    CameraSceneData scene; // corners (-10.24, -18) and (10.24, 18)
    std::unique_ptr<FixedCondition> condition;
    std::unique_ptr<CameraControls> controls;
};

TEST_F(CameraControlsTest, DefaultSizeFollowsTheScreen)
{
    // The size is a base, 18 for phones and 21.6 for tablets, times 0.5625 over width / height.
    // Size times that ratio stays the same, so the visible half width is 10.125 on any phone row
    // and 12.15 on any tablet row. The 1080 x 2400 phone has a ratio of 0.45 and gets 22.5.
    struct Case {
        int Width, Height;
        bool Tablet;
        float Size;
        // Added to both vertical limits alike: a tablet's go from -18 and 18 to -17 and 19, which
        // moves the range without resizing it.
        float BoundaryShift;
    };
    const Case cases[] = {
        { 1080, 1920, false, 18.f, 0.f },
        { 1536, 2048, true, 21.6f * 0.5625f / 0.75f, 1.f }, // 16.2
        { 1080, 2400, false, 18.f * 0.5625f / 0.45f, 0.f },
        { 1200, 1920, true, 21.6f * 0.5625f / 0.625f, 1.f },
    };
    for (const auto& c : cases) {
        Build(c.Width, c.Height, c.Tablet);
        controls->SetupCameraDefaultSize();
        const std::string what = std::to_string(c.Width) + "x" + std::to_string(c.Height);
        EXPECT_NEAR(camera.OrthographicSize(), c.Size, Tolerance) << what;
        // The default size is also the furthest zoom out, and both zoom variables start at it, so
        // the relative zoom begins at 1.
        EXPECT_NEAR(pan.CamZoomMax(), c.Size, Tolerance) << what;
        EXPECT_NEAR(currentZoom.CurrentValue(), c.Size, Tolerance) << what;
        EXPECT_NEAR(referenceZoom.CurrentValue(), c.Size, Tolerance) << what;
        EXPECT_NEAR(pan.BoundaryMin().y, -18.f + c.BoundaryShift, Tolerance) << what;
        EXPECT_NEAR(pan.BoundaryMax().y, 18.f + c.BoundaryShift, Tolerance) << what;
    }
    // Ties the plain 16.2 used in the next test to the formula in the table.
    EXPECT_NEAR(16.2f, 21.6f * 0.5625f / 0.75f, Tolerance);
}

TEST_F(CameraControlsTest, RepeatedSetUpDoesNotDriftTheLimits)
{
    Start(1536, 2048, true);
    // Half of the default 16.2, so the limits are already narrowed and shifted when the set-up
    // runs again.
    ZoomTo(8.1f);
    controls->SetupCameraDefaultSize();
    controls->Init();
    frames.Step();
    // The set-up must start again from the scene's corners. Adding the tablet shift to limits that
    // already had it would give -16 and 20.
    EXPECT_NEAR(pan.BoundaryMin().y, -17.f, Tolerance);
    EXPECT_NEAR(pan.BoundaryMax().y, 19.f, Tolerance);
    EXPECT_NEAR(camera.OrthographicSize(), 16.2f, Tolerance);
}

TEST_F(CameraControlsTest, BannerLowersThePhoneMinimumWhenZoomedOut)
{
    Start(1080, 1920, false);
    banner.SetCurrentValue(true);
    // No frame is run after the banner changes, so the limit has to follow at once: -18 - 6.75 =
    // -24.75.
    EXPECT_NEAR(pan.BoundaryMin().y, -18.f - 6.75f, Tolerance);
    EXPECT_NEAR(controls->ZoomedOutMinBounds().y, -18.f - 6.75f, Tolerance);
    banner.SetCurrentValue(false);
    EXPECT_NEAR(pan.BoundaryMin().y, -18.f, Tolerance);

    // Starts again as a tablet with the banner already hidden, so showing it is again a change,
    // this time one that must leave -17 alone.
    Start(1536, 2048, true);
    banner.SetCurrentValue(true);
    EXPECT_NEAR(pan.BoundaryMin().y, -17.f, Tolerance) << "tablets keep their minimum";
}

TEST_F(CameraControlsTest, ZoomingInNarrowsTheLimitsByTheOffsets)
{
    // At size 9 of 18 half of the offsets applies. Without the banner the limits become -18 + 4 =
    // -14 and 17; with it the minimum is -24.75 + 7.5 = -17.25.
    struct Case {
        bool Banner;
        float MinimumY, MaximumY;
    };
    // Half size: the top comes down by 2 x 0.5; the bottom rises by 8 x 0.5, or (8 + 7) x 0.5 with the banner.
    const Case cases[] = {
        { false, -18.f + 8.f * 0.5f, 18.f - 1.f },
        { true, -18.f - 6.75f + 15.f * 0.5f, 18.f - 1.f },
    };
    for (const auto& c : cases) {
        // The banner is set before the controls are built, so this covers a banner that is there
        // from the start; the next test covers one that appears later.
        banner.SetCurrentValue(c.Banner);
        Start(1080, 1920, false);
        ZoomTo(9.f);
        EXPECT_NEAR(currentZoom.CurrentValue(), 9.f, Tolerance);
        EXPECT_NEAR(pan.BoundaryMin().y, c.MinimumY, Tolerance) << "banner " << c.Banner;
        EXPECT_NEAR(pan.BoundaryMax().y, c.MaximumY, Tolerance) << "banner " << c.Banner;
        // Zoom narrows the vertical limits alone; the sides stay at the scene's corners.
        EXPECT_NEAR(pan.BoundaryMin().x, -10.24f, Tolerance);
        EXPECT_NEAR(pan.BoundaryMax().x, 10.24f, Tolerance);
        // Zooming back out must remove the narrowing completely, or limits would creep inwards
        // with repeated zooming.
        ZoomTo(18.f);
        EXPECT_NEAR(pan.BoundaryMin().y, controls->ZoomedOutMinBounds().y, Tolerance) << "fully zoomed out";
        EXPECT_NEAR(pan.BoundaryMax().y, 18.f, Tolerance);
    }
}

TEST_F(CameraControlsTest, BannerChangeWhileZoomedInKeepsTheZoomNarrowing)
{
    Start(1080, 1920, false);
    ZoomTo(9.f);
    banner.SetCurrentValue(true);
    // The result is the same -17.25 as when the banner was there before the zoom, so the order of
    // the two does not matter.
    EXPECT_NEAR(pan.BoundaryMin().y, -18.f - 6.75f + 15.f * 0.5f, Tolerance);
}

TEST_F(CameraControlsTest, BrushToolsAndBatchColoringPaintInsteadOfPanning)
{
    Start(1080, 1920, false);
    struct Case {
        ToolType Tool;
        bool Batch;
        // True when the tool is no brush and batch coloring is off. One finger can either paint or
        // pan, so the two brush tools and batch coloring take it away from the camera.
        bool Pans;
    };
    const Case cases[] = {
        { ToolType::Fill, false, true },
        { ToolType::Brush, false, false },
        { ToolType::TextureBrush, false, false },
        { ToolType::GradientLinear, false, true },
        { ToolType::Fill, true, false },
        { ToolType::AnimatedGradientRadial, true, false },
        { ToolType::Outlines, false, true },
    };
    for (const auto& c : cases) {
        // Tool and batch flag outlive a row, so both are set for each one; leaving one out would
        // carry over the row before.
        toolType.SetCurrentValue(c.Tool);
        tool.BatchColoring.SetCurrentValue(c.Batch);
        EXPECT_EQ(pan.OneFingerDragEnabled(), c.Pans)
            << SelectedColoringToolModel::ToolName(c.Tool) << " batch " << c.Batch;
    }
}

TEST_F(CameraControlsTest, InputIsOffWhileLoadingQuittingSharingOrEyeDropping)
{
    Start(1080, 1920, false);
    EXPECT_TRUE(pan.InputEnabled());
    for (auto* flag : { &loading, &quitting, &sharing, &eyeDropping }) {
        // One flag is raised at a time and lowered before the next, which shows that any of them
        // is enough and that input returns when it goes.
        flag->SetCurrentValue(true);
        EXPECT_FALSE(pan.InputEnabled()) << flag->GetKey();
        flag->SetCurrentValue(false);
        EXPECT_TRUE(pan.InputEnabled()) << flag->GetKey();
    }
}

TEST_F(CameraControlsTest, EyeDropperStopsTheMomentum)
{
    Start(1080, 1920, false);
    // At the full size of 18 the view has little to pan over; at 6 a drag has room to move and
    // build up speed.
    ZoomTo(6.f);
    using Platform::Input::PointerEvent;
    pan.Process(PointerEvent { PointerEvent::Phase::Down, 0, { 540, 1200 } });
    // The finger goes from 1200 to 840 in six moves of 60, with a frame after each, so the drag
    // has a speed over time when it is let go.
    for (int i = 1; i <= 6; ++i) {
        pan.Process(PointerEvent { PointerEvent::Phase::Move, 0, { 540, 1200.f - 60.f * i } });
        frames.Step();
    }
    pan.Process(PointerEvent { PointerEvent::Phase::Up, 0, { 540, 840 } });
    // Without momentum at this point the check after the eye dropper starts would prove nothing.
    ASSERT_TRUE(pan.IsScrolling());
    eyeDropping.SetCurrentValue(true);
    EXPECT_FALSE(pan.IsScrolling());
}

} // namespace

// Windows wider than a phone (desktop landscape, square) must show the whole picture: its height plus
// the bars' room fits, and zooming out stops there.
TEST_F(CameraControlsTest, WideWindowsFitThePictureHeight)
{
    // The orthographic size is half the visible height, so the picture side and the room for the
    // bars are both halved.
    const float heightFit
        = scene.PictureSide * 0.5f + (CameraControls::TopOffset + CameraControls::BottomOffset) * 0.5f;
    struct Case {
        int Width, Height;
    };
    // By the phone rule a 1600 x 900 window would get 10.125 / 1.78, about 5.7, and cut off the
    // picture's top and bottom. These shapes are at least as wide as they are high, so the height
    // decides.
    for (const Case c : { Case { 1600, 900 }, Case { 1000, 1000 }, Case { 2560, 1080 } }) {
        Build(c.Width, c.Height, false);
        controls->SetupCameraDefaultSize();
        const std::string what = std::to_string(c.Width) + "x" + std::to_string(c.Height);
        EXPECT_NEAR(camera.OrthographicSize(), heightFit, Tolerance) << what;
        EXPECT_NEAR(pan.CamZoomMax(), heightFit, Tolerance) << what;
        EXPECT_GE(camera.HalfExtents().y, scene.PictureSide * 0.5f) << what;
        EXPECT_GE(camera.HalfExtents().x, scene.PictureSide * 0.5f) << what;
    }
}

TEST_F(CameraControlsTest, ResizingKeepsTheRelativeZoomOnTheNewFit)
{
    Start(1080, 1920, false);
    // The relative zoom is 9 / 18 = 0.5, and it is this ratio that has to survive the change of
    // window, not the size of 9.
    ZoomTo(9.f); // half the phone's fit of 18
    camera.SetScreenSize(1600, 900);
    // The new screen size does nothing for the zoom until the refit is asked for, so it must
    // follow each SetScreenSize.
    controls->RefitToScreen();
    const float heightFit
        = scene.PictureSide * 0.5f + (CameraControls::TopOffset + CameraControls::BottomOffset) * 0.5f;
    EXPECT_NEAR(pan.CamZoomMax(), heightFit, Tolerance);
    EXPECT_NEAR(referenceZoom.CurrentValue(), heightFit, Tolerance);
    EXPECT_NEAR(camera.OrthographicSize(), heightFit * 0.5f, Tolerance);

    camera.SetScreenSize(1080, 1920);
    controls->RefitToScreen();
    // Half of 18 is 9 again, so going to another shape and back loses nothing.
    EXPECT_NEAR(camera.OrthographicSize(), 9.f, Tolerance) << "back to the phone shape, back to its zoom";
}
