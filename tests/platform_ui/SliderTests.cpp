#include "platform/ui/EventSystem.h"
#include "platform/ui/Slider.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using Platform::Core::Vector2;
using Platform::Input::PointerEvent;
using Platform::Ui::Canvas;
using Platform::Ui::EventSystem;
using Platform::Ui::Slider;
using Phase = PointerEvent::Phase;

// A 200 x 100 canvas at scale 1 with a slider from x 20 to 180, y 20 to 68: its knob (28 across)
// keeps its centre on a track from x 34 to 166. Points are canvas units (y up), sent as pixels.
class SliderTest : public ::testing::Test {
protected:
    SliderTest()
        : events(canvas)
        , slider(canvas.AddChild<Slider>())
    {
        canvas.ReferenceResolution = { 200, 100 };
        canvas.SetScreenSize(200, 100);
        slider.Transform.AnchorMin = slider.Transform.AnchorMax = { 0, 0 };
        slider.Transform.Pivot = { 0, 0 };
        slider.Transform.AnchoredPosition = { 20, 20 };
        slider.Transform.SizeDelta = { 160, Slider::KnobTouchSize };
        slider.KnobDiameter = 28;
        subscriptions.push_back(slider.OnValueChanged().Subscribe([this](const float& v) { changes.push_back(v); }));
        subscriptions.push_back(slider.OnValueCommitted().Subscribe([this](const float& v) { commits.push_back(v); }));
    }
    void Send(Phase phase, Vector2 canvasPoint)
    {
        events.Process(PointerEvent { phase, -1, { canvasPoint.x, 100 - canvasPoint.y } });
    }

    Canvas canvas;
    EventSystem events;
    Slider& slider;
    std::vector<float> changes, commits;
    std::vector<Platform::Rx::Subscription> subscriptions;
};

TEST_F(SliderTest, APressMapsItsXOntoTheTrackBetweenTheKnobsEndPositions)
{
    struct Case {
        float X, Y, Value;
    };
    // Ends of the track, its middle, beyond the ends (clamped), and the top and bottom edges of the
    // touch area: y does not matter inside the rect.
    for (const Case c : { Case { 34, 44, 0 }, Case { 166, 44, 1 }, Case { 100, 44, .5f }, Case { 67, 44, .25f },
             Case { 21, 44, 0 }, Case { 179, 44, 1 }, Case { 133, 21, .75f }, Case { 133, 67, .75f } }) {
        SCOPED_TRACE(testing::Message() << "x " << c.X << " y " << c.Y);
        slider.SetValue(c.Value > .5f ? 0.f : 1.f);
        EXPECT_NEAR(slider.ValueAt({ c.X, c.Y }), c.Value, 1e-5f);
        changes.clear();
        Send(Phase::Down, { c.X, c.Y });
        Send(Phase::Up, { c.X, c.Y });
        EXPECT_NEAR(slider.Value(), c.Value, 1e-5f);
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_NEAR(changes.front(), c.Value, 1e-5f);
        EXPECT_NEAR(slider.KnobCentre().x, 34 + 132 * c.Value, 1e-3f);
    }
}

TEST_F(SliderTest, PressesOutsideTheRectDoNotMoveTheKnob)
{
    slider.SetValue(.5f);
    for (const Vector2 p : { Vector2 { 100, 70 }, Vector2 { 100, 18 }, Vector2 { 10, 44 }, Vector2 { 190, 44 } }) {
        Send(Phase::Down, p);
        Send(Phase::Up, p);
    }
    EXPECT_FLOAT_EQ(slider.Value(), .5f);
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(commits.empty());
}

TEST_F(SliderTest, ADragPublishesEachMoveAndOneCommitWithTheFinalValueOnRelease)
{
    Send(Phase::Down, { 34, 44 });
    EXPECT_TRUE(slider.IsDragging());
    // Past the drag threshold, then on, then off the right end and past it (clamped).
    for (const float x : { 60.f, 100.f, 140.f, 170.f, 195.f })
        Send(Phase::Move, { x, 50 });
    EXPECT_TRUE(commits.empty()) << "nothing is final while the finger is down";
    Send(Phase::Up, { 195, 80 });
    EXPECT_FALSE(slider.IsDragging());
    // The press sits at 0 already; 170 and 195 both clamp to 1, so the last move publishes nothing.
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_NEAR(changes[0], 26 / 132.f, 1e-5f);
    EXPECT_NEAR(changes[1], .5f, 1e-5f);
    EXPECT_FLOAT_EQ(changes[3], 1);
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_FLOAT_EQ(commits.front(), 1);

    // A drag that leaves the slider where it was commits nothing.
    Send(Phase::Down, { 166, 44 });
    Send(Phase::Move, { 120, 44 });
    Send(Phase::Move, { 166, 44 });
    Send(Phase::Up, { 166, 44 });
    EXPECT_EQ(commits.size(), 1u);
}

TEST_F(SliderTest, ACancelledPressStillCommitsWhatTheDragChanged)
{
    Send(Phase::Down, { 100, 44 });
    Send(Phase::Move, { 140, 44 });
    Send(Phase::Cancel, { 140, 44 });
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_NEAR(commits.front(), 106 / 132.f, 1e-5f);
}

TEST_F(SliderTest, SetValueClampsAndPublishesNothingAndADisabledSliderIgnoresPresses)
{
    slider.SetValue(1.7f);
    EXPECT_FLOAT_EQ(slider.Value(), 1);
    slider.SetValue(-3);
    EXPECT_FLOAT_EQ(slider.Value(), 0);
    EXPECT_TRUE(changes.empty());

    slider.Interactable = false;
    Send(Phase::Down, { 100, 44 });
    Send(Phase::Move, { 150, 44 });
    Send(Phase::Up, { 150, 44 });
    EXPECT_FLOAT_EQ(slider.Value(), 0);
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(commits.empty());
}

} // namespace
