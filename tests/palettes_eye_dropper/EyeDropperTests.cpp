/*
 * Presses on a small coloured picture and checks that a long press picks the colour under the
 * sample point while a short one still fills. Every press goes down two paths: the engine's
 * pointer commands, which fill segments, and the picture's pointer stream, which drives the eye
 * dropper. The usual order is to fill a segment with Red, switch the tool to Purple and press
 * again. Red in the tool then means the colour was picked, and Purple in the segment means the
 * press filled it. Time advances only when a test steps or advances it.
 */
#include "ColoringFixture.h"
#include "TempFolder.h"
#include "content/services/UserImagesService.h"
#include "palettes/ui/eye_dropper/EyeDropperController.h"
#include "platform/rx/Subject.h"
#include "services/analytics/AnalyticsTracker.h"

#include <gtest/gtest.h>

namespace Tintara::Testing {
namespace {

using Game::Src::Palettes::UI::EyeDropperController;
using Game::Src::Palettes::UI::EyeDropperModel;
using Phase = Platform::Input::PointerEvent::Phase;

// Keeps each event with its name and parameters, so a test can count what one press has sent.
struct RecordingEngine final : Platform::Services::Analytics::IEngineAnalytics {
    std::vector<std::pair<std::string, Platform::Services::Analytics::AnalyticsParameters>> Events;
    void CustomEvent(const std::string& name, const Platform::Services::Analytics::AnalyticsParameters& p) override
    {
        Events.emplace_back(name, p);
    }
};

// Reports that it is not initialised and discards what it gets, which leaves the engine's list as
// the one place where events arrive.
struct OfflineRemote final : Platform::Services::Analytics::IRemoteAnalytics {
    bool IsInitialized() const override { return false; }
    void LogEvent(const std::string&, const std::vector<Platform::Services::Analytics::AnalyticsParameter>&) override {
    }
    void DropPending() override { }
};

// The fixture picture shown 1:1 on a 64 x 100 screen (pixels, y down): the sample point lies
// 5 pixels above the finger.
class EyeDropperTest : public ColoringTest {
protected:
    static constexpr int ScreenHeight = 100;

    void SetUp() override
    {
        ColoringTest::SetUp();
        // A skip in the base SetUp returns from that function only, so it has to be asked for
        // here. Without this the setup would go on with a fixture that was never completed.
        if (IsSkipped())
            return;
        users = std::make_unique<Game::Src::Services::UserImagesService>(folder.Path().string());
        event = std::make_unique<Game::Src::Analytics::AnalyticsEvent>("eye_dropper_color_selected", tracker, *users);
        // Created last, since it refers to the event, which in turn refers to the user images
        // service.
        dropper = std::make_unique<EyeDropperController>(EyeDropperController::Dependencies { .Frames = frames,
            .Model = dropperModel,
            .TexturesModel = *model,
            .ColoringToolModel = *tool,
            .EyeDropperColorSelectedAnalyticsEvent = *event,
            .PicturePointer = pointer.AsObservable(),
            .ScreenToPicture =
                [](Vector2 s) {
                    // Screen rows grow downwards and picture coordinates upwards, hence the flip:
                    // row 0 is 1 and row 64 is 0.
                    return Vector2 { s.x / FixturePicture::Side, 1.f - s.y / FixturePicture::Side };
                },
            .ScreenHeight = [] { return ScreenHeight; } });
    }

    // The finger position whose sample point is the picture point `p`.
    static Vector2 FingerFor(Vector2 p)
    {
        // Undoes the mapping above and adds the distance to the finger, 5 percent of 100 rows. The
        // picture point (0.5, 0.5) lies at row 32, so the finger goes to (32, 37).
        return { p.x * FixturePicture::Side, (1.f - p.y) * FixturePicture::Side + 0.05f * ScreenHeight };
    }
    // Maps the finger itself, without the 5 pixels: fills happen where the finger is, while the
    // dropper samples above it.
    static Vector2 PictureOf(Vector2 screen)
    {
        return { screen.x / FixturePicture::Side, 1.f - screen.y / FixturePicture::Side };
    }

    // What the pan-and-zoom camera and the input handler do for a press: the engine's pointer
    // commands and the picture's pointer stream, in the same frames.
    void Down(Vector2 screen)
    {
        touches = 1;
        pointerDown.Execute(PictureOf(screen));
        pointer.OnNext({ Phase::Down, 0, screen });
    }
    void Move(Vector2 screen)
    {
        dragged.Execute(PictureOf(screen));
        pointer.OnNext({ Phase::Move, 0, screen });
    }
    // The touch count drops only after both paths have seen the release, and the extra frame lets
    // work that waits for a frame finish before the test reads its results.
    void Up(Vector2 screen)
    {
        pointerUp.Execute(PictureOf(screen));
        pointer.OnNext({ Phase::Up, 0, screen });
        touches = 0;
        Step();
    }
    void LongPress(Vector2 screen, double seconds = 0.8)
    {
        Down(screen);
        Advance(seconds);
        Up(screen);
    }

    TempFolder folder;
    Brelk::Variables::BoolVariable isEyeDropping { "eye_dropping", false };
    EyeDropperModel dropperModel { isEyeDropping };
    RecordingEngine engine;
    OfflineRemote remote;
    Brelk::Variables::BoolVariable tracking { "tracking", true };
    Game::Src::Analytics::AnalyticsTracker tracker { engine, remote, tracking,
        Game::Src::Analytics::AnalyticsTracker::Build::Debug };
    std::unique_ptr<Game::Src::Services::UserImagesService> users;
    std::unique_ptr<Game::Src::Analytics::AnalyticsEvent> event;
    Platform::Rx::Subject<Platform::Input::PointerEvent> pointer;
    // Declared last, so it is destroyed before the pointer stream, the event and the models it
    // uses.
    std::unique_ptr<EyeDropperController> dropper;
};

// None of the colours picked below equals it, so a tool that is still Purple has picked nothing.
const Color Purple { .5f, 0, .5f, 1 };

TEST_F(EyeDropperTest, AGradientFillIsPickedAsAGradientAndAStrokeAsItsShownColour)
{
    const auto segments = FixturePicture::Segments();
    SetTool(Model::ToolType::GradientRadial, Red, Blue);
    Tap(segments[0].Center);
    SetTool(Model::ToolType::Brush, Green, Green);
    // The stroke runs from pixel 26 to pixel 38 in row 8, counted from the bottom; the table
    // samples its middle at pixel 32.
    Stroke({ 26.f / 64, 8.f / 64 }, { 38.f / 64, 8.f / 64 }, 6);
    Advance(1.0);

    const struct {
        const char* Name;
        Vector2 At;
        Color Main, Secondary;
    } cases[] = {
        { "gradient segment", segments[0].Center, Red, Blue },
        { "brush stroke", { 32.f / 64, 8.f / 64 }, Green, Green },
        { "outline pixel", FixturePicture::PixelCenter(21, 16), model->GetOutlineColor(), model->GetOutlineColor() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each press overwrites the tool's colours, so every case starts from Purple again.
        SetTool(Model::ToolType::Fill, Purple, Purple);
        // Without this the count below would include the events of the earlier cases.
        engine.Events.clear();
        // The finger is placed 5 pixels below the wanted point, so the sample falls exactly on it.
        LongPress(FingerFor(c.At));
        EXPECT_FALSE(isEyeDropping.CurrentValue());
        EXPECT_TRUE(Color::Approximately(mainColor.CurrentValue(), c.Main)) << mainColor.CurrentValue().r;
        EXPECT_TRUE(Color::Approximately(secondaryColor.CurrentValue(), c.Secondary));
        ASSERT_EQ(engine.Events.size(), 1u);
        EXPECT_EQ(engine.Events[0].first, "eye_dropper_color_selected");
    }
}

// A press held still never moves: it must sample where it began, not apply the last press's
// colours (or, on first use, transparent black).
TEST_F(EyeDropperTest, APressHeldStillSamplesWhereItBegan)
{
    const auto segments = FixturePicture::Segments();
    SetTool(Model::ToolType::Fill, Red, Red);
    Tap(segments[1].Center);
    SetTool(Model::ToolType::Fill, Purple, Purple);
    Down(FingerFor(segments[1].Center));
    Advance(0.7);
    // Read while the finger is still down, because the flag goes back to false on release.
    EXPECT_TRUE(isEyeDropping.CurrentValue()) << "the camera keeps still from here";
    EXPECT_TRUE(dropperModel.HasValidPosition.CurrentValue());
    Up(FingerFor(segments[1].Center));
    EXPECT_EQ(mainColor.CurrentValue(), Red);
    EXPECT_EQ(secondaryColor.CurrentValue(), Red);
    // The tool was a Purple fill, so a press also treated as a tap would have recoloured the
    // segment.
    EXPECT_EQ(model->GetMainColor(model->GetSegmentColor(segments[1].Center)), Red) << "the press filled nothing";
}

TEST_F(EyeDropperTest, OffThePictureNothingIsSampledAndLastColoursStay)
{
    SetTool(Model::ToolType::Fill, Purple, Purple);
    LogCapture log;
    // Entirely outside: nothing of this press to apply.
    LongPress(FingerFor({ 1.5f, .5f }));
    EXPECT_EQ(mainColor.CurrentValue(), Purple);
    EXPECT_FALSE(dropperModel.HasValidPosition.CurrentValue());
    EXPECT_EQ(log.Count("Eye Dropper - nothing sampled"), 1);

    // Started on the picture, moved off it: the last colours on the picture apply.
    const auto segments = FixturePicture::Segments();
    SetTool(Model::ToolType::Fill, Red, Red);
    Tap(segments[2].Center);
    SetTool(Model::ToolType::Fill, Purple, Purple);
    Down(FingerFor(segments[2].Center));
    // Holds until the dropper is on, so the move below shifts the sample point of a running
    // dropper instead of cancelling the press as an early drag.
    Advance(0.7);
    Move(FingerFor({ 1.2f, segments[2].Center.y }));
    EXPECT_FALSE(dropperModel.HasValidPosition.CurrentValue()) << "the magnifier hides";
    Up(FingerFor({ 1.2f, segments[2].Center.y }));
    // The position is no longer valid, yet the colour sampled before the move is kept and applied
    // on release.
    EXPECT_EQ(mainColor.CurrentValue(), Red);
}

TEST_F(EyeDropperTest, ThePictureEdgesSampleTheirOwnPixels)
{
    // A coordinate of 1 scales to pixel 64 although the last one is 63, so these presses land
    // right on the boundary in both directions.
    const Vector2 corners[] = { { 0, 0 }, { 1, 1 }, { 1, 0 }, { 0, 1 } };
    for (const auto& corner : corners) {
        SetTool(Model::ToolType::Fill, Purple, Purple);
        LongPress(FingerFor(corner));
        EXPECT_TRUE(mainColor.CurrentValue().a > 0) << corner.x << "," << corner.y;
    }
}

TEST_F(EyeDropperTest, OffForOutlinesPatternsAndTimeSampledBrushes)
{
    const auto segments = FixturePicture::Segments();
    auto timeBrush = MakeBrush();
    // Both brush rows of the table use the Brush tool, so the sampling type set here is what
    // separates them.
    timeBrush->SamplingType = Model::ColoringBrush::BrushSamplingType::Time;
    const struct {
        const char* Name;
        Model::ToolType Tool;
        Model::ColoringBrushPtr Brush;
        bool Works;
    } cases[] = {
        { "outlines", Model::ToolType::Outlines, MakeBrush(), false },
        { "pattern brush", Model::ToolType::TextureBrush, MakeBrush(), false },
        { "time-sampled brush", Model::ToolType::Brush, timeBrush, false },
        { "distance-sampled brush", Model::ToolType::Brush, MakeBrush(), true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Colours the segment with the Fill tool first, since the tools in the table would not
        // fill it with a plain Red.
        SetTool(Model::ToolType::Fill, Red, Red);
        Tap(segments[3].Center);
        // The brush is in place before the tool changes, so the press sees the pair that belongs
        // to this row.
        tool->SelectedBrush = c.Brush;
        SetTool(c.Tool, Purple, Purple);
        Down(FingerFor(segments[3].Center));
        Advance(0.8);
        // Checked during the hold: after the release the flag is false in either case and would
        // prove nothing.
        EXPECT_EQ(isEyeDropping.CurrentValue(), c.Works);
        Up(FingerFor(segments[3].Center));
        EXPECT_EQ(mainColor.CurrentValue(), c.Works ? Red : Purple);
    }
}

// The dropper and the coloring controller judge a press by one hold rule: a still press is either
// a tap (it fills) or an eye dropper (it does not), never both or neither, whatever its length;
// a press that moved past the drag threshold in time is neither.
TEST_F(EyeDropperTest, ItAgreesWithTheControllersHoldRule)
{
    const auto segments = FixturePicture::Segments();
    const struct {
        int Frames;
        bool EarlyDrag;
    } cases[] = { { 30, false }, { 35, false }, { 36, false }, { 37, false }, { 38, false }, { 60, false },
        { 36, true }, { 60, true } };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Frames << " frames, early drag " << c.EarlyDrag);
        // Eight cases share six segments, so the last two use segments 0 and 1 again; the Red tap
        // below wipes what an earlier case left there.
        const auto& segment = segments[static_cast<std::size_t>(index++ % 6)];
        SetTool(Model::ToolType::Fill, Red, Red);
        Tap(segment.Center);
        SetTool(Model::ToolType::Fill, Purple, Purple);
        const Vector2 finger = FingerFor(segment.Center);
        Down(finger);
        bool dropped = false;
        // Latches any true value, since the flag is false again by the time the press is over. The
        // subscription is kept in a variable so that it lasts through the release.
        auto watch = isEyeDropping.Subscribe([&](const bool& on) { dropped = dropped || on; });
        for (int f = 0; f < c.Frames; ++f) {
            Step();
            // The move comes after six frames, long before the shortest press in the table ends,
            // and goes 12 pixels sideways.
            if (c.EarlyDrag && f == 5)
                Move(finger + Vector2 { 12, 0 });
        }
        // An early drag is released where it moved to; jumping back to the start would be one more
        // movement.
        Up(c.EarlyDrag ? finger + Vector2 { 12, 0 } : finger);
        // Compared as bytes because the 0.5 in Purple lies between 127/255 and 128/255, so a float
        // comparison could fail on rounding alone. The finger was 5 pixels below the centre read
        // here, so both points have to lie in the same segment.
        const bool filled
            = model->GetMainColor(model->GetSegmentColor(segment.Center)).ToColor32() == Purple.ToColor32();
        if (c.EarlyDrag) {
            EXPECT_FALSE(filled);
            EXPECT_FALSE(dropped);
        } else {
            // Exactly one of the two must be true, so the test does not need to know at which
            // frame a tap turns into a hold.
            EXPECT_NE(filled, dropped);
        }
        // Ties the flag to its effect: the tool turns Red when the dropper was on, and stays
        // Purple otherwise.
        EXPECT_EQ(dropped, mainColor.CurrentValue() == Red);
    }
}

} // namespace
} // namespace Tintara::Testing
