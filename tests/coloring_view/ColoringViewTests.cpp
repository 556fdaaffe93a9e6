// The coloring view on the GPU: the picture drawn through the camera, the fill-animation keyword,
// visibility, edge smoothing by tier, when a frame needs drawing, and gestures reaching the controller.
#include "ColoringFixture.h"
#include "coloring/view/ColoringView.h"
#include "coloring/view/InputHandler.h"
#include "platform/camera/PanZoomCamera.h"
#include "platform/gfx/GraphicsDevice.h"

#include <functional>
#include <span>

namespace Tintara::Testing {
namespace {

using Coloring::ColoringView;
using Coloring::InputHandler;
using Game::Src::ColoringBook::PictureArea;
using Model::ToolType;
using Platform::Input::PointerEvent;
using Phase = PointerEvent::Phase;

constexpr const char* FillKeyword = "FILL_ANIMATION_ENABLED";
constexpr int Side = FixturePicture::Side;

// Joins the view, the input handler, the camera and the pan to the coloring fixture. Gestures go
// from the pan through its picture pointer to the input handler, which runs the pointer commands;
// the view is given the same commands and shares the picture area with the input handler.
class ColoringViewTest : public ColoringTest {
protected:
    void SetUp() override
    {
        ColoringTest::SetUp();
        // A skip in the base set-up returns from that function alone, so it has to be checked
        // again here before the graphics device is used.
        if (IsSkipped())
            return;
        // A 64 x 64 screen looking at exactly the picture square: one screen pixel per picture pixel.
        camera.SetScreenSize(Side, Side);
        // The size is half the visible height: 2 x 10.24 = 20.48 units over 64 pixels, or 0.32
        // units for a screen pixel and for a picture pixel alike. The pixel comparisons in these
        // tests count on this.
        camera.SetOrthographicSize(10.24f);
        pan.SetCamZoomMin(1);
        pan.SetCamZoomMax(10.24f);
        // The limits lie well outside the picture's half side of 10.24, so they leave room for
        // panning beyond its edges.
        pan.SetBoundary({ -30, -30 }, { 30, 30 });
        view = std::make_unique<ColoringView>(ColoringView::Dependencies { .Device = Device(),
            .TexturesModel = *model,
            .IsGameLoading = Brelk::Variables::BoolReference(loading),
            .IsQuittingTheGame = quitting,
            .DeviceTierDetector = *tier,
            .Camera = camera,
            .Picture = area,
            .PictureSide = 20.48f,
            .Frames = frames,
            .SceneTime = [this] { return static_cast<float>(frames.Time()); },
            .UndoCommand = undo,
            .RedoCommand = redo,
            .OnPointerDownCommand = pointerDown,
            .OnDraggedCommand = dragged,
            .OnPointerUpCommand = pointerUp });
        input = std::make_unique<InputHandler>(InputHandler::Dependencies { .RaycastingCamera = camera,
            .Collider = area,
            .OnDraggedCommand = dragged,
            .OnPointerDownCommand = pointerDown,
            .OnPointerUpCommand = pointerUp,
            .PicturePointer = pan.PicturePointer() });
        target = Device().CreateRenderTarget(Side, Side);
    }
    // The keyword belongs to the device and not to a view, so a high-tier test would otherwise
    // leave smoothing on for the tests after it.
    void TearDown() override { Device().DisableGlobalKeyword("ANTI_ALIASING_ENABLED"); }

    // The view drawn into the test target over a grey background.
    TexturePtr DrawView()
    {
        target->MakeActive();
        // The background has to be cleared first: a hidden view or the area beside the picture is
        // recognised by this grey.
        target->Clear(Grey);
        view->Draw();
        auto pixels = target->ReadPixels(Platform::Gfx::TextureFormat::RGBA8);
        Device().SetActiveTarget(nullptr);
        return pixels;
    }
    // The full combine pass of the picture as it is now, through the same camera, over the same grey.
    TexturePtr DrawFullCombine()
    {
        auto fresh = Device().CreateRenderTarget(Side, Side);
        fresh->Clear(Grey);
        const auto quad = view->PictureQuad();
        // Draws the view's own material over its quad directly and so goes around anything the
        // view has kept from earlier frames. That makes it the reference for what the view shows.
        Device().DrawQuads(*view->PictureMaterial(), std::span<const Platform::Gfx::Quad>(&quad, 1));
        auto pixels = fresh->ReadPixels(Platform::Gfx::TextureFormat::RGBA8);
        Device().SetActiveTarget(nullptr);
        return pixels;
    }
    // Counts the pixels that differ. The exact form compares alpha too; the other allows one step
    // in red, green and blue and ignores alpha.
    static int Mismatches(const TexturePtr& a, const TexturePtr& b, bool exact)
    {
        int count = 0;
        for (int y = 0; y < Side; ++y)
            for (int x = 0; x < Side; ++x)
                count += exact ? a->GetPixel(x, y) != b->GetPixel(x, y) : !Close(a->GetPixel(x, y), b->GetPixel(x, y));
        return count;
    }
    // Paints through the commands and not through the pan, so the number of touches has to be kept
    // by hand. The tool, the colour and the ignoring of segments stay set afterwards, which
    // matters to whatever follows in the same test.
    void BlueStroke(Vector2 from, Vector2 to)
    {
        toolType.SetCurrentValue(ToolType::Brush);
        mainColor.SetCurrentValue(Blue);
        ignoreSegments.SetCurrentValue(true);
        touches = 1;
        // Press, drag and release are followed by a frame each, so the stroke is spread over
        // frames as a finger's would be.
        pointerDown.Execute(from);
        Step();
        dragged.Execute(to);
        Step();
        pointerUp.Execute(to);
        touches = 0;
        Step();
    }
    // Every kind of change painting makes, each drawn at rest after the last: the kept frame at rest
    // is renewed only where the picture changed, and must still equal a full combine pass exactly.
    void ExpectFramesAtRestEqualTheFullCombine()
    {
        // Zoomed and shifted so that the changed regions fall on fractions of screen pixels.
        camera.SetOrthographicSize(7.3f);
        // The view is now 14.6 units high, about 0.228 a screen pixel, so a picture pixel of 0.32
        // covers some 1.4 screen pixels and region edges fall between them.
        camera.SetPosition({ 1.7f, -0.9f });
        // The first draw comes after a camera move. The second, a frame later with the camera
        // unmoved, is the first at rest, and the changes below have to update that kept frame.
        DrawView();
        Step();
        DrawView();
        const auto segments = FixturePicture::Segments();
        struct Change {
            const char* What;
            std::function<void()> Apply;
        };
        // The order matters, as each change works on the picture the ones before it left. The two
        // undos take back the outline colour and then the fill over the stroke, and the redo
        // brings that fill back.
        const Change changes[] = {
            { "fill", [&] { SetTool(ToolType::Fill, Red, Red), Tap(segments[0].Center); } },
            { "radial gradient", [&] { SetTool(ToolType::GradientRadial, Blue, Green), Tap(segments[1].Center); } },
            { "linear gradient", [&] { SetTool(ToolType::GradientLinear, Green, Red), Tap(segments[3].Center); } },
            { "animated gradient",
                [&] { SetTool(ToolType::AnimatedGradientLinear, Red, Blue), Tap(segments[2].Center); } },
            { "fill over the animated gradient",
                [&] { SetTool(ToolType::Fill, Blue, Blue), Tap(segments[5].Center); } },
            { "brush stroke",
                [&] {
                    BlueStroke({ 0.1f, 0.7f }, { 0.9f, 0.75f });
                } },
            { "fill over the stroke",
                [&] {
                    SetTool(ToolType::Fill, Green, Green), Tap({ 0.5f, 0.75f });
                } },
            { "outline colour", [&] { SetTool(ToolType::Outlines, Red, Red), Tap(segments[4].Center); } },
            { "undo of the outline colour", [&] { undo.Execute(), Step(); } },
            { "undo of the fill over the stroke", [&] { undo.Execute(), Step(); } },
            { "redo", [&] { redo.Execute(), Step(); } },
        };
        for (const auto& change : changes) {
            change.Apply();
            // The frames while the fill animates, the brush clearing under a fill and the frames after.
            for (int frame = 0; frame < 8; ++frame) {
                // Drawn first, so it shows what the view makes of its kept frame before the whole
                // picture is reported as changed below.
                const auto drawn = DrawView();
                EXPECT_EQ(Mismatches(drawn, DrawFullCombine(), true), 0) << change.What << ", frame " << frame;
                // Everything the view keeps combined again from scratch gives the same frame.
                model->PictureChanged.OnNext({ Model::PictureRegion::Whole(), Model::PictureLayer::Fills });
                // No frame passes between the two draws, so the time of an animated gradient is
                // the same in both and an exact comparison is fair.
                EXPECT_EQ(Mismatches(drawn, DrawView(), true), 0) << change.What << " afresh, frame " << frame;
                // Eight frames of 0.1 s cover 0.8 s, which goes past the 0.5656 s a fill animates
                // and takes in frames after it has ended.
                Step(0.1);
            }
        }
    }
    // Allows for rounding between two ways of drawing the same picture: 200 and 201 agree, 200 and
    // 202 do not.
    static bool Close(Color32 a, Color32 b)
    {
        return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1;
    }
    // Picture positions run from 0 to 1 with 0.5 at the centre, so x = 0.75 lies 0.25 x 20.48 =
    // 5.12 units to the right of it. The camera's present place counts: after a pan the same
    // picture position is another point on the screen.
    Vector2 ScreenOf(Vector2 picturePosition) const
    {
        return camera.WorldToScreen(area.Center
            + Vector2 { (picturePosition.x - 0.5f) * area.Size.x, (picturePosition.y - 0.5f) * area.Size.y });
    }
    // The count of touches goes up before a press is processed and down after a release is, so the
    // finger is counted while its own events are handled.
    void Finger(Phase phase, int id, Vector2 picturePosition)
    {
        if (phase == Phase::Down)
            ++touches;
        pan.Process(PointerEvent { phase, id, ScreenOf(picturePosition) });
        if (phase == Phase::Up)
            --touches;
        Step();
    }
    void FillSegments()
    {
        const auto segments = FixturePicture::Segments();
        SetTool(ToolType::Fill, Red, Red);
        Tap(segments[0].Center);
        SetTool(ToolType::GradientRadial, Blue, Green);
        Tap(segments[4].Center);
        // One second outlasts the 0.5656 s of the fill animation, so the picture is still when it
        // is drawn or compared.
        Advance(1.0);
    }
    // Lets every delayed effect of the last change run, then draws once and steps one frame.
    void Settle()
    {
        Advance(1.0);
        DrawView();
        Step();
    }
    Color MainColorOf(int segment) const
    {
        // The model looks colours up by the segment's colour in the segment map, so the index is
        // first turned into that colour.
        return model->GetMainColor(Color::FromColor32(FixturePicture::Segments()[segment].Id));
    }

    static constexpr Color Grey { 0.5f, 0.5f, 0.5f, 1.f };
    // Camera, pan and area are declared before the view and the input handler that are built on
    // them, so they are destroyed after them.
    Platform::Camera::OrthographicCamera camera;
    Platform::Camera::PanZoomCamera pan { camera, frames };
    PictureArea area;
    Brelk::Variables::BoolVariable loading { "loading", false };
    Brelk::Variables::BoolVariable quitting { "quitting", false };
    std::unique_ptr<ColoringView> view;
    std::unique_ptr<InputHandler> input;
    std::shared_ptr<Platform::Gfx::RenderTarget> target;
};

TEST_F(ColoringViewTest, DrawsThePictureThroughTheCamera)
{
    FillSegments();
    const auto expected = Render();
    ASSERT_TRUE(expected);
    auto drawn = DrawView();
    int mismatches = 0;
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
            mismatches += !Close(drawn->GetPixel(x, y), expected->GetPixel(x, y));
    EXPECT_EQ(mismatches, 0) << "the framed picture equals the final render";

    // Looking half a picture to the right: the right half of the picture fills the left half of the screen.
    camera.SetPosition({ 10.24f, 0 });
    drawn = DrawView();
    mismatches = 0;
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side / 2; ++x) {
            // Moving by 10.24 units is 32 pixels: screen column 0 shows picture column 32, and
            // columns 32 to 63 lie past the picture's right edge and keep the grey.
            mismatches += !Close(drawn->GetPixel(x, y), expected->GetPixel(x + Side / 2, y));
            mismatches += !Close(drawn->GetPixel(x + Side / 2, y), Grey.ToColor32());
        }
    EXPECT_EQ(mismatches, 0);

    // Zoomed in twice on the picture's bottom-left quarter: each picture pixel covers 2 x 2 screen pixels.
    camera.SetPosition({ -5.12f, -5.12f });
    camera.SetOrthographicSize(5.12f);
    drawn = DrawView();
    // Whole-number division pairs the pixels: screen columns 0 and 1 both read picture column 0,
    // and columns 62 and 63 read column 31.
    mismatches = 0;
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
            mismatches += !Close(drawn->GetPixel(x, y), expected->GetPixel(x / 2, y / 2));
    EXPECT_EQ(mismatches, 0);
}

TEST_F(ColoringViewTest, PictureAreaFollowsTheSegmentMap)
{
    EXPECT_NEAR(area.Size.x, 20.48f, 1e-4f);
    EXPECT_NEAR(area.Size.y, 20.48f, 1e-4f);
    // The width keeps the picture side and the height follows the map's shape: 20.48 x 64 / 128 =
    // 10.24. No frame is run in between, so the area has to change together with the map.
    model->TextureSegments.ForceSetValue(Texture::Create(128, 64, Platform::Gfx::TextureFormat::RGB8));
    EXPECT_NEAR(area.Size.x, 20.48f, 1e-4f);
    EXPECT_NEAR(area.Size.y, 10.24f, 1e-4f);
}

TEST_F(ColoringViewTest, FillAnimationKeywordStaysOnUntilTheLastFillHasAnimated)
{
    // Sends the fill command straight to the model, so the start time is exactly the present frame
    // time and the ends can be worked out from it.
    auto fill = [&] {
        model->AnimateFillCommand.OnNext({ Color::FromColor32(FixturePicture::Segments()[1].Id), White, White,
            { 0, 0, 0, 1 }, static_cast<float>(frames.Time()) });
    };
    EXPECT_FALSE(view->FillAnimationEnabled());
    // Before any fill the start time is -1; after the last one has ended it is 0.
    EXPECT_FLOAT_EQ(view->PictureMaterial()->GetFloat("_AnimationStartTime"), -1.f);
    fill();
    const double first = frames.Time();
    EXPECT_TRUE(view->FillAnimationEnabled());
    Advance(0.3);
    fill();
    const double second = frames.Time();
    // The material holds one start time, and the newest fill takes it over from the one still
    // running.
    EXPECT_FLOAT_EQ(view->PictureMaterial()->GetFloat("_AnimationStartTime"), static_cast<float>(second));
    // At 0.6 s the first fill has ended, but the second began about 0.3 s after it and runs to
    // about 0.87 s. An end that belonged to the first fill must not switch the keyword off.
    while (frames.Time() < first + 0.6) {
        Step();
        EXPECT_TRUE(view->FillAnimationEnabled()) << "0.5656 s after the first fill, the second still runs";
    }
    // The frame times are sums of small steps, so the small margin keeps rounding from asking for
    // one animated frame too many.
    while (frames.Time() - second < 0.5656 - 1e-6) {
        EXPECT_TRUE(view->FillAnimationEnabled()) << "t = " << frames.Time();
        Step();
    }
    EXPECT_FALSE(view->FillAnimationEnabled()) << "off from 0.5656 s after the second fill";
    EXPECT_FLOAT_EQ(view->PictureMaterial()->GetFloat("_AnimationStartTime"), 0.f);
    // The view's own answer and the material's keyword are checked separately, since the material
    // is what the drawing uses.
    EXPECT_FALSE(view->PictureMaterial()->IsKeywordEnabled(FillKeyword));
}

TEST_F(ColoringViewTest, HiddenWhileLoadingOrQuitting)
{
    for (auto* flag : { &loading, &quitting }) {
        flag->SetCurrentValue(true);
        EXPECT_FALSE(view->IsVisible()) << flag->GetKey();
        // Without a redraw the screen would go on showing the picture drawn before it was hidden.
        EXPECT_TRUE(view->NeedsRedraw()) << "hiding the picture is a visible change";
        const auto drawn = DrawView();
        EXPECT_EQ(drawn->GetPixel(Side / 2, Side / 2), Grey.ToColor32());
        flag->SetCurrentValue(false);
        EXPECT_TRUE(view->IsVisible());
    }
    // The two reasons overlap here: the end of loading must not show the picture while the other
    // reason still holds.
    loading.SetCurrentValue(true);
    quitting.SetCurrentValue(true);
    loading.SetCurrentValue(false);
    EXPECT_FALSE(view->IsVisible()) << "still quitting";
}

TEST_F(ColoringViewTest, IdlePictureNeedsNoRedraw)
{
    FillSegments();
    // The first drawing and any effects still running would ask for frames themselves, so they are
    // finished before the picture counts as idle.
    Settle();
    EXPECT_FALSE(view->NeedsRedraw());

    camera.SetPosition({ 1, 0 });
    EXPECT_TRUE(view->NeedsRedraw()) << "camera moved";
    DrawView();
    // Drawing alone meets the need; no frame has to pass for the camera's move to be taken as
    // shown.
    EXPECT_FALSE(view->NeedsRedraw());

    undo.Execute();
    EXPECT_TRUE(view->NeedsRedraw()) << "undo";
    Settle();
    EXPECT_FALSE(view->NeedsRedraw());

    pointerDown.Execute({ 0.5f, 0.5f });
    // Settling does not end the need this time, because it lasts as long as the finger is down and
    // not just until the next draw.
    Settle();
    EXPECT_TRUE(view->NeedsRedraw()) << "a finger is on the picture";
    pointerUp.Execute({ 0.5f, 0.5f });
    Settle();
    EXPECT_FALSE(view->NeedsRedraw());
}

TEST_F(ColoringViewTest, DrawingOnlyWhenAskedNeverLeavesAStalePicture)
{
    // A stroke, then a fill over it whose brush pixels are cleared a while later, at slow frames.
    const auto segment = FixturePicture::Segments()[0];
    toolType.SetCurrentValue(ToolType::Brush);
    mainColor.SetCurrentValue(Blue);
    Stroke(segment.Center - Vector2 { 0.05f, 0 }, segment.Center + Vector2 { 0.05f, 0 }, 6);
    SetTool(ToolType::Fill, Red, Red);
    Tap(segment.Center);
    // This is the picture right after the tap, with the fill still to animate, so it would be
    // stale if the view asked for nothing more.
    TexturePtr last = DrawView();
    for (int i = 0; i < 12; ++i) {
        // Steps of 0.25 s get past the 0.5656 s animation in three frames, so there are few
        // chances to ask for a draw. Twelve of them cover 3 s.
        Step(0.25);
        // Drawing is left out unless asked for, so the last picture kept is what would still be on
        // the screen.
        if (view->NeedsRedraw())
            last = DrawView();
    }
    EXPECT_FALSE(view->NeedsRedraw());
    const auto expected = Render();
    ASSERT_TRUE(expected);
    int mismatches = 0;
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
            mismatches += !Close(last->GetPixel(x, y), expected->GetPixel(x, y));
    EXPECT_EQ(mismatches, 0) << "the last frame drawn shows the picture as it is";
}

TEST_F(ColoringViewTest, TheStrokeLayerIsSampledOnlyWhileAStrokeIsInIt)
{
    const auto segment = FixturePicture::Segments()[0];
    toolType.SetCurrentValue(ToolType::Brush);
    mainColor.SetCurrentValue(Blue);
    DrawView();
    // With no stroke under way the material reads the model's empty layer instead of the stroke
    // target.
    EXPECT_EQ(view->PictureMaterial()->GetTexture("_TempPaintMap"), model->EmptyStrokeLayer()) << "no stroke yet";

    touches = 1;
    pointerDown.Execute(segment.Center);
    Step();
    dragged.Execute(segment.Center + Vector2 { 0.05f, 0 });
    Step();
    DrawView();
    // Between press and release the stroke lives in its own layer, and the material has to read
    // that one to show it.
    EXPECT_EQ(view->PictureMaterial()->GetRenderTarget("_TempPaintMap"), model->TempPaintTexture.CurrentValue());
    pointerUp.Execute(segment.Center + Vector2 { 0.05f, 0 });
    touches = 0;
    Step();
    const auto after = DrawView();
    // The release merges the stroke into the paint layer. Going on reading the stroke layer would
    // have it sampled for nothing.
    EXPECT_EQ(view->PictureMaterial()->GetTexture("_TempPaintMap"), model->EmptyStrokeLayer());

    // Merged into the paint layer, the stroke shows on screen as the final render has it.
    const auto expected = Render();
    ASSERT_TRUE(expected && after);
    int mismatches = 0;
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
            mismatches += !Close(after->GetPixel(x, y), expected->GetPixel(x, y));
    EXPECT_EQ(mismatches, 0);
}

TEST_F(ColoringViewTest, AnimatedGradientsKeepRedrawing)
{
    struct Case {
        ToolType Tool;
        bool Animated;
    };
    // The same segment is used throughout, and a plain kind follows each animated one, so the view
    // must also stop redrawing when the animated effect is replaced.
    const Case cases[] = { { ToolType::GradientLinear, false }, { ToolType::AnimatedGradientRadial, true },
        { ToolType::GradientRadial, false }, { ToolType::AnimatedGradientLinear, true }, { ToolType::Fill, false } };
    const auto segments = FixturePicture::Segments();
    for (const auto& c : cases) {
        SetTool(c.Tool, Red, Blue);
        Tap(segments[2].Center);
        Settle();
        EXPECT_EQ(view->NeedsRedraw(), c.Animated) << Model::SelectedColoringToolModel::ToolName(c.Tool);
        EXPECT_EQ(view->ShowsAnimatedGradient(), c.Animated);
    }
    // An outline colour whose red reads as an animated kind is not a segment's effect.
    model->SetOutlineColor({ 3.f / 255.f, 0, 0, 1 });
    // The table ends with Fill as the tool, so this tap leaves the segment plain and the outline
    // colour is the one thing that could be taken for an animated kind.
    Tap(segments[2].Center);
    Settle();
    EXPECT_FALSE(view->ShowsAnimatedGradient());
}

class HighTierViewTest : public ColoringViewTest {
protected:
    Tier DeviceTier() const override { return Tier::High; }
    void SetUp() override
    {
        highResolution.SetCurrentValue(512); // a small paint layer is enough here
        // The resolution is set before this call, so it already holds when the base set-up makes
        // its layers.
        ColoringViewTest::SetUp();
    }
};

TEST_F(ColoringViewTest, FramesAtRestEqualTheFullCombine)
{
    ExpectFramesAtRestEqualTheFullCombine();
}

// Runs the same list of changes with edge smoothing on, where a kept frame must also match to the
// last bit.
TEST_F(HighTierViewTest, SmoothedFramesAtRestEqualTheFullCombine)
{
    ExpectFramesAtRestEqualTheFullCombine();
}

TEST_F(ColoringViewTest, AGlidingCameraNeverShowsStalePaint)
{
    // Whole-pixel steps at one screen pixel per picture texel: a moving frame then shows exactly
    // what a full combine pass would.
    const float pixel = 20.48f / Side;
    int step = 0;
    // Moves the camera on each call, so two drawn frames are never at the same place. The x offset
    // goes through 0 to 6 pixels and the y offset through 0 to -4, which keeps most of the picture
    // in view.
    auto glide = [&] {
        ++step;
        camera.SetPosition({ pixel * static_cast<float>(step % 7), -pixel * static_cast<float>(step % 5) });
        Step();
        return DrawView();
    };
    glide();
    glide();
    const auto segments = FixturePicture::Segments();
    const auto before = glide();
    SetTool(ToolType::Fill, Red, Red);
    Tap(segments[1].Center);
    // Lets the fill's animation end before the next frame is drawn.
    Advance(1.0);
    auto drawn = glide();
    EXPECT_NE(Mismatches(drawn, before, false), 0) << "the fill shows";
    // The camera has not moved since the frame was drawn, so both pictures have the same view; one
    // step of rounding is allowed, unlike at rest.
    EXPECT_EQ(Mismatches(drawn, DrawFullCombine(), false), 0) << "a fill during a glide";

    BlueStroke({ 0.1f, 0.2f }, { 0.9f, 0.25f });
    drawn = glide();
    EXPECT_EQ(Mismatches(drawn, DrawFullCombine(), false), 0) << "a stroke during a glide";
    undo.Execute();
    drawn = glide();
    EXPECT_EQ(Mismatches(drawn, DrawFullCombine(), false), 0) << "an undo during a glide";
    SetTool(ToolType::AnimatedGradientRadial, Green, Blue);
    Tap(segments[4].Center);
    // No time passes between a frame and its reference, so the moving gradient stands at the same
    // point in both.
    for (int frame = 0; frame < 5; ++frame) {
        drawn = glide();
        EXPECT_EQ(Mismatches(drawn, DrawFullCombine(), false), 0) << "an animated fill, frame " << frame;
    }
}

TEST_F(ColoringViewTest, EdgeSmoothingOffBelowHighTier)
{
    EXPECT_FALSE(Device().IsGlobalKeywordEnabled("ANTI_ALIASING_ENABLED"));
}

TEST_F(HighTierViewTest, EdgeSmoothingOnForHighTier)
{
    EXPECT_TRUE(Device().IsGlobalKeywordEnabled("ANTI_ALIASING_ENABLED"));
    FillSegments();
    const auto drawn = DrawView();
    // Smoothing keeps texel centres exact: the middle of a filled segment is its colour.
    const auto centre = FixturePicture::Segments()[0].Center;
    // The camera frames exactly the picture, so a position times 64 is the screen pixel: 0.5 gives
    // 32.
    EXPECT_TRUE(
        Close(drawn->GetPixel(static_cast<int>(centre.x * Side), static_cast<int>(centre.y * Side)), Red.ToColor32()));
}

TEST_F(ColoringViewTest, GesturesThroughTheCameraReachTheController)
{
    const auto segments = FixturePicture::Segments();
    SetTool(ToolType::Fill, Red, Red);
    // Panning with one finger has to be on for the drag below to move the camera rather than reach
    // the picture.
    pan.SetOneFingerDragEnabled(true);

    // A tap fills.
    Finger(Phase::Down, 0, segments[0].Center);
    // Pressed and released at one spot, the gesture stays a tap and gets through to the
    // controller.
    Finger(Phase::Up, 0, segments[0].Center);
    EXPECT_TRUE(Color::Approximately(MainColorOf(0), Red));

    // A drag pans the camera and fills nothing where it is released.
    const Vector2 before = camera.Position();
    Finger(Phase::Down, 0, segments[1].Center);
    // A tenth of the picture is 6.4 screen pixels along each axis, enough for the pan to take the
    // press for a drag.
    Finger(Phase::Move, 0, segments[1].Center + Vector2 { 0.1f, 0.1f });
    Finger(Phase::Move, 0, segments[1].Center + Vector2 { 0.2f, 0.2f });
    Finger(Phase::Up, 0, segments[1].Center + Vector2 { 0.2f, 0.2f });
    EXPECT_NE(camera.Position(), before);
    EXPECT_FALSE(Color::Approximately(MainColorOf(1), Red));
    EXPECT_FALSE(Color::Approximately(MainColorOf(4), Red));

    // A second finger turns a press into a zoom: nothing is filled.
    camera.SetPosition({ 0, 0 });
    Finger(Phase::Down, 0, segments[3].Center);
    Finger(Phase::Down, 1, segments[5].Center);
    // The fingers are lifted one after the other without having moved. Neither release may count
    // as a tap, though each is at the spot where its finger went down.
    Finger(Phase::Up, 0, segments[3].Center);
    Finger(Phase::Up, 1, segments[5].Center);
    EXPECT_FALSE(Color::Approximately(MainColorOf(3), Red));
    EXPECT_FALSE(Color::Approximately(MainColorOf(5), Red));

    // With a brush and panning off, a drag paints and the camera stays.
    toolType.SetCurrentValue(ToolType::Brush);
    // The stroke below crosses several segments; with this on it is not held to the one it starts
    // in.
    ignoreSegments.SetCurrentValue(true);
    pan.SetOneFingerDragEnabled(false);
    // Read after the earlier gestures, so the check compares against wherever they left the
    // camera.
    const Vector2 still = camera.Position();
    Finger(Phase::Down, 0, { 0.2f, 0.8f });
    for (int i = 1; i <= 6; ++i)
        Finger(Phase::Move, 0, { 0.2f + 0.1f * i, 0.8f });
    Finger(Phase::Up, 0, { 0.8f, 0.8f });
    EXPECT_EQ(camera.Position(), still);
    // The stroke runs from x = 0.2 to 0.8, so 0.5 is its middle; full alpha there shows that the
    // drag was painted and not just its ends.
    EXPECT_EQ(PaintPixelAt({ 0.5f, 0.8f }).a, 255);
}

} // namespace
} // namespace Tintara::Testing
