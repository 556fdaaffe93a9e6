// Pan, pinch, wheel and momentum of the pan-and-zoom camera, and which gestures reach the picture.
#include "platform/camera/PanZoomCamera.h"
#include "platform/rx/ManualFrameScheduler.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Platform::Camera::OrthographicCamera;
using Platform::Camera::PanZoomCamera;
using Platform::Core::Vector2;
using Platform::Input::PinchEvent;
using Platform::Input::PointerEvent;
using Platform::Input::WheelEvent;
using Phase = PointerEvent::Phase;

constexpr float Tolerance = 1e-3f;

// Each test starts with a 1000x2000 screen at size 10, so the view is 10 x 20 world units and one
// pixel is 0.01 units. Input goes in through pan, its effect is read back from camera, and the
// phases passed on to the picture collect in the picture vector.
class PanZoomCameraTest : public ::testing::Test {
protected:
    PanZoomCameraTest()
    {
        camera.SetScreenSize(1000, 2000);
        camera.SetOrthographicSize(10);
        pan.SetCamZoomMin(2);
        // The largest size equals the starting size, so a fresh camera can zoom in but not out.
        pan.SetCamZoomMax(10);
        // Wide limits: nothing clamps unless a test narrows them.
        pan.SetBoundary({ -100, -100 }, { 100, 100 });
        _picture = pan.PicturePointer().Subscribe([this](const PointerEvent& e) { picture.push_back(e.Kind); });
    }

    void Down(int id, Vector2 p) { pan.Process(PointerEvent { Phase::Down, id, p }); }
    void Move(int id, Vector2 p) { pan.Process(PointerEvent { Phase::Move, id, p }); }
    void Up(int id, Vector2 p) { pan.Process(PointerEvent { Phase::Up, id, p }); }
    // One finger from `from` to `to` in `steps` moves, a frame apart.
    void Drag(int id, Vector2 from, Vector2 to, int steps)
    {
        // The finger stays down when this returns. The caller must send Up, which is also what
        // lets a test look at the camera before the release.
        Down(id, from);
        for (int i = 1; i <= steps; ++i) {
            Move(id, from + (to - from) * (static_cast<float>(i) / steps));
            frames.Step();
        }
    }

    Platform::Rx::ManualFrameScheduler frames;
    OrthographicCamera camera;
    // Built from camera and frames, so both must stay declared above it: members are constructed
    // in declaration order and destroyed in reverse.
    PanZoomCamera pan { camera, frames };
    std::vector<Phase> picture;

private:
    // Declared last so that it is destroyed first, while the vector its callback writes to and the
    // camera it listens to still exist.
    Platform::Rx::Subscription _picture;
};

TEST_F(PanZoomCameraTest, OneFingerDragKeepsThePressedPointUnderTheFinger)
{
    const Vector2 grabbed = camera.ScreenToWorld({ 500, 1000 });
    // The finger goes 200 pixels left and 400 down. At 0.01 units per pixel the camera must move
    // by (2, 4) to keep the grabbed point under it.
    Drag(-1, { 500, 1000 }, { 300, 1400 }, 10);
    const Vector2 under = camera.ScreenToWorld({ 300, 1400 });
    EXPECT_NEAR(under.x, grabbed.x, Tolerance);
    EXPECT_NEAR(under.y, grabbed.y, Tolerance);
    EXPECT_GT(camera.Position().x, 0.f) << "the picture follows the finger to the left";
}

TEST_F(PanZoomCameraTest, BoundsKeepTheVisibleRectInsideOrCentred)
{
    // On an axis where the bounds are larger than the view, the centre may go from Min plus the
    // half extent to Max minus it: -20 + 5 = -15 to 15 on x, -10 to 10 on y. Where the bounds are
    // smaller, the camera takes their middle, such as (-2 + 4) / 2 = 1.
    struct Case {
        Vector2 Min, Max, Wanted, Expected;
    };
    // The view is 10 x 20 world units (half extents 5, 10).
    const Case cases[] = {
        { { -20, -20 }, { 20, 20 }, { 0, 0 }, { 0, 0 } },
        { { -20, -20 }, { 20, 20 }, { 100, -100 }, { 15, -10 } },
        { { -20, -20 }, { 20, 20 }, { -16, 11 }, { -15, 10 } },
        // Narrower than the view on x: centred on x, clamped on y.
        { { -2, -30 }, { 4, 30 }, { 50, 25 }, { 1, 20 } },
        // Smaller on both axes: centred on both.
        { { -1, -1 }, { 3, 5 }, { -40, 40 }, { 1, 2 } },
    };
    for (const auto& c : cases) {
        pan.SetBoundary(c.Min, c.Max);
        // The position is set on the camera itself, outside the limits, so that ClampToBounds has
        // something to bring back.
        camera.SetPosition(c.Wanted);
        pan.ClampToBounds();
        EXPECT_NEAR(camera.Position().x, c.Expected.x, Tolerance);
        EXPECT_NEAR(camera.Position().y, c.Expected.y, Tolerance);
    }
}

TEST_F(PanZoomCameraTest, PinchZoomsAboutItsCentreAndPansWithTheMidpoint)
{
    // Neither the camera nor the pinch centre is at the origin or mid-screen, so a zoom about the
    // wrong point would show. The world point under the centre is (2, -4), and at size 5 the
    // camera must end at (2.5, -3) to keep it there.
    camera.SetPosition({ 3, -2 });
    const Vector2 centre { 400, 1200 };
    const Vector2 fixed = camera.ScreenToWorld(centre);
    Down(0, centre - Vector2 { 100, 0 });
    Down(1, centre + Vector2 { 100, 0 });
    // Events carry one finger each, so the pinch passes through a lopsided state: the gap grows
    // from 200 to 300 pixels and the midpoint shifts by 50. The second move makes the gap 400 and
    // brings the midpoint back.
    Move(0, centre - Vector2 { 200, 0 });
    Move(1, centre + Vector2 { 200, 0 });
    EXPECT_NEAR(camera.OrthographicSize(), 5.f, Tolerance) << "fingers twice as far apart: half the size";
    const Vector2 after = camera.ScreenToWorld(centre);
    EXPECT_NEAR(after.x, fixed.x, Tolerance);
    EXPECT_NEAR(after.y, fixed.y, Tolerance);

    // Both fingers move together: the world point under the midpoint follows it.
    const Vector2 held = camera.ScreenToWorld(centre);
    const Vector2 shift { -150, 90 };
    // This move alone stretches the gap from 400 to about 557 pixels, which means a size near 3.6.
    // That is within the limits of 2 and 10, so the second move can restore the size of 5 exactly.
    Move(0, centre - Vector2 { 200, 0 } + shift);
    Move(1, centre + Vector2 { 200, 0 } + shift);
    const Vector2 followed = camera.ScreenToWorld(centre + shift);
    EXPECT_NEAR(followed.x, held.x, Tolerance);
    EXPECT_NEAR(followed.y, held.y, Tolerance);
    EXPECT_NEAR(camera.OrthographicSize(), 5.f, Tolerance);
}

TEST_F(PanZoomCameraTest, WheelAndTrackpadZoomAboutThePointer)
{
    const Vector2 pointer { 850, 300 };
    const Vector2 fixed = camera.ScreenToWorld(pointer);
    // Each wheel unit divides the size by 1.1, so two units give 10 / 1.21 = 8.26. The pinch scale
    // below divides it again, to 8.26 / 1.5 = 5.51.
    pan.Process(WheelEvent { pointer, 2 });
    EXPECT_NEAR(camera.OrthographicSize(), 10.f / (1.1f * 1.1f), Tolerance) << "wheel up zooms in";
    Vector2 after = camera.ScreenToWorld(pointer);
    EXPECT_NEAR(after.x, fixed.x, Tolerance);
    EXPECT_NEAR(after.y, fixed.y, Tolerance);

    pan.Process(PinchEvent { pointer, 1.5f });
    EXPECT_NEAR(camera.OrthographicSize(), 10.f / (1.1f * 1.1f) / 1.5f, Tolerance);
    after = camera.ScreenToWorld(pointer);
    EXPECT_NEAR(after.x, fixed.x, Tolerance);
    EXPECT_NEAR(after.y, fixed.y, Tolerance);

    pan.Process(WheelEvent { pointer, -1 });
    EXPECT_GT(camera.OrthographicSize(), 10.f / (1.1f * 1.1f) / 1.5f) << "wheel down zooms out";
}

TEST_F(PanZoomCameraTest, KeysZoomAboutTheCentrePanTheWayTheArrowPointsAndFit)
{
    using Platform::Input::KeyCommand;
    pan.Process(KeyCommand::ZoomIn);
    EXPECT_NEAR(camera.OrthographicSize(), 10.f / 1.1f, Tolerance);
    EXPECT_NEAR(camera.Position().x, 0.f, Tolerance);

    struct Case {
        KeyCommand Key;
        Vector2 Direction;
    };
    for (const Case c : { Case { KeyCommand::PanLeft, { -1, 0 } }, Case { KeyCommand::PanRight, { 1, 0 } },
             Case { KeyCommand::PanUp, { 0, 1 } }, Case { KeyCommand::PanDown, { 0, -1 } } }) {
        const Vector2 before = camera.Position();
        pan.Process(c.Key);
        const Vector2 moved = camera.Position() - before;
        // The dot product with the arrow's direction is positive when the camera moved that way.
        // The cross product on the next line is zero when it moved along that axis alone.
        EXPECT_GT(moved.x * c.Direction.x + moved.y * c.Direction.y, 0.f) << static_cast<int>(c.Key);
        EXPECT_NEAR(moved.x * c.Direction.y - moved.y * c.Direction.x, 0.f, Tolerance) << "no sideways drift";
    }

    // The expected result is the largest allowed size, 10, and the middle of the boundary, which
    // here is the origin.
    pan.Process(KeyCommand::FitPicture);
    EXPECT_NEAR(camera.OrthographicSize(), 10.f, Tolerance);
    EXPECT_NEAR(camera.Position().x, 0.f, Tolerance);
    EXPECT_NEAR(camera.Position().y, 0.f, Tolerance);

    pan.SetInputEnabled(false);
    // Zooming in is the telling key here: the size is already at its maximum of 10, so zooming out
    // would leave it unchanged even with input on.
    pan.Process(KeyCommand::ZoomIn);
    EXPECT_NEAR(camera.OrthographicSize(), 10.f, Tolerance) << "keys wait while input is off";
}

TEST_F(PanZoomCameraTest, ZoomStaysWithinItsLimits)
{
    // Going from 10 to 2 is a factor of 5, which takes about 17 wheel units. These 120 press on
    // long after the limit is reached.
    for (int i = 0; i < 40; ++i)
        pan.Process(WheelEvent { { 500, 1000 }, 3 });
    EXPECT_NEAR(camera.OrthographicSize(), 2.f, Tolerance);
    // Unlimited, this scale would turn size 2 into 2 / 0.001 = 2000.
    pan.Process(PinchEvent { { 500, 1000 }, 0.001f });
    EXPECT_NEAR(camera.OrthographicSize(), 10.f, Tolerance);
    // A pinch of two fingers far apart closing to nearly one point stops at the largest size too.
    Down(0, { 100, 1000 });
    Down(1, { 900, 1000 });
    // The gap shrinks from 800 pixels to 401 and then to 2. The pinch begins at size 10, so the
    // ratio of 400 would ask for a size of 4000.
    Move(0, { 499, 1000 });
    Move(1, { 501, 1000 });
    EXPECT_NEAR(camera.OrthographicSize(), 10.f, Tolerance);
    pan.Process(PinchEvent { { 500, 1000 }, 0.f }); // no scale: ignored
    EXPECT_NEAR(camera.OrthographicSize(), 10.f, Tolerance);
}

TEST_F(PanZoomCameraTest, MomentumCarriesOnAndDecaysAfterRelease)
{
    // Twelve moves of 50 pixels, one per frame, carry the camera down by 0.5 units a frame and
    // leave it with speed at the release.
    Drag(-1, { 500, 1000 }, { 500, 400 }, 12);
    Up(-1, { 500, 400 });
    ASSERT_TRUE(pan.IsScrolling());
    EXPECT_LT(pan.ScrollVelocity().y, 0.f) << "finger went up the screen: the camera moves down";
    float lastSpeed = pan.ScrollVelocity().Length();
    float lastY = camera.Position().y;
    int frames60 = 0;
    // The cap of 600 frames keeps a glide that fails to end from hanging the test. Within the loop
    // neither the direction may turn back nor the speed grow, although both may stay equal from
    // one frame to the next.
    while (pan.IsScrolling() && frames60 < 600) {
        frames.Step();
        ++frames60;
        EXPECT_LE(camera.Position().y, lastY);
        EXPECT_LE(pan.ScrollVelocity().Length(), lastSpeed);
        lastY = camera.Position().y;
        lastSpeed = pan.ScrollVelocity().Length();
    }
    EXPECT_FALSE(pan.IsScrolling()) << "momentum ends by itself";
    EXPECT_GT(frames60, 5);

    // The first glide has ended by now, which matters because a touch during a glide only catches
    // it.
    Drag(-1, { 500, 1000 }, { 500, 400 }, 12);
    Up(-1, { 500, 400 });
    ASSERT_TRUE(pan.IsScrolling());
    pan.StopScrolling();
    const Vector2 stopped = camera.Position();
    frames.Advance(0.5);
    EXPECT_EQ(camera.Position(), stopped);
}

TEST_F(PanZoomCameraTest, MomentumStopsAtTheBoundary)
{
    // The view is 20 units high and the bounds 22, so the camera's y can only go from -1 to 1. The
    // 600 pixel drag asks for 6 units, and the camera must rest at -11 + 10 = -1.
    pan.SetBoundary({ -6, -11 }, { 6, 11 });
    Drag(-1, { 500, 1000 }, { 500, 400 }, 6);
    Up(-1, { 500, 400 });
    frames.Advance(2.0);
    EXPECT_NEAR(camera.Position().y, -1.f, Tolerance);
    EXPECT_FALSE(pan.IsScrolling());
}

// One row of the gesture table: the two switches, the gesture to play, the phases the picture must
// receive in order, and whether the camera may change.
struct GestureCase {
    std::string Name;
    bool Panning;
    bool InputEnabled;
    enum class Kind { Tap, JitterTap, Drag, SecondFinger, SystemCancel } Gesture;
    std::vector<Phase> Picture;
    bool CameraMoves;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const GestureCase& c, std::ostream* out)
{
    *out << c.Name;
}

// The fixture already derives from ::testing::Test, so parameters come in through
// WithParamInterface. TestWithParam would add a second Test base.
class PictureGestureTest : public PanZoomCameraTest, public ::testing::WithParamInterface<GestureCase> { };

TEST_P(PictureGestureTest, PictureHearsItsShareOfTheGesture)
{
    const auto& c = GetParam();
    pan.SetOneFingerDragEnabled(c.Panning);
    pan.SetInputEnabled(c.InputEnabled);
    const Vector2 start = camera.Position();
    const float startSize = camera.OrthographicSize();
    using K = GestureCase::Kind;
    switch (c.Gesture) {
    case K::Tap:
        Down(-1, { 500, 1000 });
        Up(-1, { 500, 1000 });
        break;
    case K::JitterTap:
        Down(0, { 500, 1000 });
        // The finger strays by (4, -3), which is 5 pixels. The table expects no Move for it, so
        // this distance is still under the drag threshold.
        Move(0, { 504, 997 });
        Up(0, { 504, 997 });
        break;
    case K::Drag:
        Drag(0, { 500, 1000 }, { 700, 1300 }, 4);
        Up(0, { 700, 1300 });
        break;
    case K::SecondFinger:
        // Two moves of (10, 15), about 18 pixels each, are enough to count as a drag, so the
        // picture has heard Down, Move, Move when the second finger lands. That finger turns its
        // gesture into a Cancel, and nothing later reaches the picture, not even the moves of the
        // finger that remains.
        Drag(0, { 500, 1000 }, { 520, 1030 }, 2);
        Down(1, { 800, 1000 });
        Move(1, { 950, 900 });
        Move(0, { 300, 1200 });
        Up(0, { 300, 1200 });
        Move(1, { 700, 700 });
        Up(1, { 700, 700 });
        break;
    case K::SystemCancel:
        Down(0, { 500, 1000 });
        // The picture is expected to hear Move and then Up rather than Cancel. The Move keeps the
        // pair from looking like the Down, Up of a tap.
        pan.Process(PointerEvent { Phase::Cancel, 0, { 500, 1000 } });
        break;
    }
    EXPECT_EQ(c.Picture, picture) << c.Name;
    // Position and size are both compared, since a gesture may change either one.
    const bool moved = camera.Position() != start || camera.OrthographicSize() != startSize;
    EXPECT_EQ(moved, c.CameraMoves) << c.Name;
    EXPECT_EQ(pan.TouchCount(), 0) << c.Name;
}

using K = GestureCase::Kind;
// The names also become test names, so they must be unique and free of spaces and punctuation.
// Rows that share a gesture differ in their switches: a drag sends the picture the same phases
// with panning on or off, and only the camera's movement differs.
INSTANTIATE_TEST_SUITE_P(Gestures, PictureGestureTest,
    ::testing::Values(GestureCase { "TapWhilePanning", true, true, K::Tap, { Phase::Down, Phase::Up }, false },
        GestureCase { "JitterUnderThresholdIsATap", true, true, K::JitterTap, { Phase::Down, Phase::Up }, false },
        GestureCase { "DragPansAndIsAPictureDrag", true, true, K::Drag,
            { Phase::Down, Phase::Move, Phase::Move, Phase::Move, Phase::Move, Phase::Up }, true },
        GestureCase { "DragPaintsWhenPanningIsOff", false, true, K::Drag,
            { Phase::Down, Phase::Move, Phase::Move, Phase::Move, Phase::Move, Phase::Up }, false },
        GestureCase { "SecondFingerCancelsAndZooms", false, true, K::SecondFinger,
            { Phase::Down, Phase::Move, Phase::Move, Phase::Cancel }, true },
        GestureCase { "InputOffStillReachesThePicture", true, false, K::Drag,
            { Phase::Down, Phase::Move, Phase::Move, Phase::Move, Phase::Move, Phase::Up }, false },
        GestureCase { "InputOffPinchDoesNotZoom", true, false, K::SecondFinger,
            { Phase::Down, Phase::Move, Phase::Move, Phase::Cancel }, false },
        GestureCase {
            "SystemCancelIsNeverATap", true, true, K::SystemCancel, { Phase::Down, Phase::Move, Phase::Up }, false }),
    [](const auto& info) { return info.param.Name; });

TEST_F(PanZoomCameraTest, FingerLeftAfterAPinchPansOnlyWhenPanningIsOn)
{
    for (bool panning : { false, true }) {
        pan.SetOneFingerDragEnabled(panning);
        // Both rounds use the same camera, so the second must start again from the origin.
        camera.SetPosition({ 0, 0 });
        Down(0, { 400, 1000 });
        Down(1, { 600, 1000 });
        Up(1, { 600, 1000 });
        // Taken after the second finger has lifted, so that only the remaining finger's 500 pixel
        // move is judged.
        const Vector2 before = camera.Position();
        Move(0, { 400, 1500 });
        Up(0, { 400, 1500 });
        EXPECT_EQ(camera.Position() != before, panning) << "panning " << panning;
    }
}

TEST_F(PanZoomCameraTest, ATouchThatCatchesAGlideStopsItAndIsNoTap)
{
    pan.SetOneFingerDragEnabled(true);
    Drag(-1, { 500, 1000 }, { 500, 400 }, 12);
    Up(-1, { 500, 400 });
    ASSERT_TRUE(pan.IsScrolling());
    // Drops the phases of the drag that started the glide, leaving only what the catching touch
    // sends.
    picture.clear();
    Down(-1, { 300, 300 });
    Up(-1, { 300, 300 });
    EXPECT_FALSE(pan.IsScrolling());
    EXPECT_TRUE(picture.empty()) << "the picture hears nothing of the catching touch";

    Down(-1, { 300, 300 }); // with the camera at rest, a tap is a tap again
    Up(-1, { 300, 300 });
    EXPECT_EQ(picture, (std::vector<Phase> { Phase::Down, Phase::Up }));
}

TEST_F(PanZoomCameraTest, TurningInputOffStopsMomentum)
{
    Drag(-1, { 500, 1000 }, { 500, 400 }, 6);
    Up(-1, { 500, 400 });
    ASSERT_TRUE(pan.IsScrolling());
    // No frame is stepped before the check, so the glide has to end within this call and not on
    // the next update.
    pan.SetInputEnabled(false);
    EXPECT_FALSE(pan.IsScrolling());
}

} // namespace
