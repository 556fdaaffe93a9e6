// Screen points to picture coordinates, and the commands each picture gesture executes.
#include "coloring/view/InputHandler.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Game::Src::ColoringBook::PictureArea;
using Game::Src::ColoringBook::Coloring::InputHandler;
using Platform::Core::Vector2;
using Platform::Input::PointerEvent;
using Phase = PointerEvent::Phase;

constexpr float Tolerance = 1e-4f;

// The handler is wired to a real camera, picture area, commands and gesture subject, so a test
// feeds events in and reads the commands back as text. Members are built in declaration order, so
// handler must stay below everything its initializer names. _bag comes last, which makes it the
// first to be destroyed, before executed and the commands that its lambdas and subscriptions refer
// to.
class InputHandlerTest : public ::testing::Test {
protected:
    InputHandlerTest()
    {
        camera.SetScreenSize(1080, 1920);
        camera.SetOrthographicSize(18);
        _bag += down.Subscribe([this](const Vector2& p) { executed.push_back("down " + Text(p)); });
        _bag += dragged.Subscribe([this](const Vector2& p) { executed.push_back("drag " + Text(p)); });
        _bag += up.Subscribe([this](const Vector2& p) { executed.push_back("up " + Text(p)); });
    }
    // Writes a point in rounded hundredths so that whole command lists compare as strings.
    // Rounding matters: a float result of 0.7499999 gives 75, where plain truncation would give
    // 74.
    static std::string Text(Vector2 p)
    {
        return std::to_string(static_cast<int>(std::lround(p.x * 100))) + ","
            + std::to_string(static_cast<int>(std::lround(p.y * 100)));
    }

    Platform::Camera::OrthographicCamera camera;
    PictureArea area { { 0, 0 }, { 20.48f, 20.48f } };
    Variables::Source::Commands::Vector2Command dragged, down, up;
    Platform::Rx::Subject<PointerEvent> gestures;
    InputHandler handler { { camera, area, dragged, down, up, gestures.AsObservable() } };
    std::vector<std::string> executed;

private:
    Platform::Rx::DisposableBag _bag;
};

TEST_F(InputHandlerTest, PictureCornersAndCentreAtAnyZoomAndPan)
{
    struct Case {
        Vector2 CameraPosition;
        float Size;
        Vector2 AreaCenter, AreaSize;
    };
    const Case cases[] = {
        { { 0, 0 }, 18, { 0, 0 }, { 20.48f, 20.48f } },
        { { 3.5f, -6 }, 4.5f, { 0, 0 }, { 20.48f, 20.48f } },
        { { -8, 9 }, 2, { 1, 2 }, { 20.48f, 10.24f } },
        { { 0.25f, 0.75f }, 30, { -4, 0 }, { 5, 15 } },
    };
    for (const auto& c : cases) {
        camera.SetPosition(c.CameraPosition);
        camera.SetOrthographicSize(c.Size);
        // Assigning into the existing area, as with the camera above, also checks that the handler
        // reads their current values and not those it was built with.
        area = { c.AreaCenter, c.AreaSize };
        // The world point goes to the screen and back through the handler, so the expected values
        // need no pixel arithmetic. The points may lie far off screen, as in the size 2 case.
        const auto at = [&](Vector2 world) { return handler.NormalizedPosition(camera.WorldToScreen(world)); };
        const Vector2 half = c.AreaSize * 0.5f;
        const Vector2 centre = at(c.AreaCenter);
        EXPECT_NEAR(centre.x, 0.5f, Tolerance);
        EXPECT_NEAR(centre.y, 0.5f, Tolerance);
        // World y grows upwards and so does the normalized y. In the third case the corner is (1 -
        // 10.24, 2 - 5.12) = (-9.24, -3.12), which must read as (0, 0).
        const Vector2 bottomLeft = at(c.AreaCenter - half);
        EXPECT_NEAR(bottomLeft.x, 0.f, Tolerance);
        EXPECT_NEAR(bottomLeft.y, 0.f, Tolerance);
        const Vector2 topRight = at(c.AreaCenter + half);
        EXPECT_NEAR(topRight.x, 1.f, Tolerance);
        EXPECT_NEAR(topRight.y, 1.f, Tolerance);
    }
}

TEST_F(InputHandlerTest, EachGesturePhaseExecutesItsCommand)
{
    const Vector2 centre = camera.WorldToScreen({ 0, 0 });
    // A quarter of the picture's width right of its centre: 5.12 / 20.48 + 0.5 = 0.75, logged as
    // "75,50".
    const Vector2 right = camera.WorldToScreen({ 5.12f, 0 });
    std::vector<PointerEvent> raw;
    auto subscription = handler.OnPointerDown().Subscribe([&](const PointerEvent& e) { raw.push_back(e); });
    gestures.OnNext({ Phase::Down, 3, centre });
    gestures.OnNext({ Phase::Move, 3, right });
    gestures.OnNext({ Phase::Up, 3, right });
    // A second finger: the controller reads a press while two fingers are down as a zoom, then the release.
    gestures.OnNext({ Phase::Down, 3, centre });
    // A cancel executes two commands, down and then up, both at the cancel's own position and not
    // at that of the earlier press.
    gestures.OnNext({ Phase::Cancel, 3, right });
    const std::vector<std::string> expected { "down 50,50", "drag 75,50", "up 75,50", "down 50,50", "down 75,50",
        "up 75,50" };
    EXPECT_EQ(executed, expected);
    // Three down commands were executed but only two Down events were sent; the down that comes
    // from the cancel must not appear here.
    ASSERT_EQ(raw.size(), 2u) << "the raw press is published for presses only";
    EXPECT_EQ(raw[0].PointerId, 3);
    EXPECT_EQ(raw[0].Position, centre);
}

// Only a tap that begins and ends beside the picture is reported; one that starts on it or ends on it, or
// becomes a zoom, is not.
TEST_F(InputHandlerTest, TapsBesideThePictureAreReported)
{
    const Vector2 centre = camera.WorldToScreen({ 0, 0 });
    const Vector2 beside = camera.WorldToScreen({ 0, 14 }); // above the picture's top edge at 10.24
    std::vector<Vector2> taps;
    auto subscription = handler.OnTapBeside().Subscribe([&](const Vector2& at) { taps.push_back(at); });
    struct Gesture {
        Vector2 From, To;
        Phase End;
        bool Reported;
    };
    // The two mixed rows separate the start condition from the end condition, and the last row
    // differs from the first only in its phase.
    const Gesture gestures_[] = {
        { beside, beside, Phase::Up, true },
        { centre, centre, Phase::Up, false },
        { beside, centre, Phase::Up, false },
        { centre, beside, Phase::Up, false },
        { beside, beside, Phase::Cancel, false },
    };
    // One handler serves all rows, so whatever it remembers of one gesture must not affect the
    // next.
    for (const auto& g : gestures_) {
        taps.clear();
        gestures.OnNext({ Phase::Down, 1, g.From });
        gestures.OnNext({ g.End, 1, g.To });
        EXPECT_EQ(taps.size(), g.Reported ? 1u : 0u);
    }
}

} // namespace
