/*
 * Drives the colour picker as a user would: the fixture registers the window with a test menu
 * world, opens it with chosen colours and sends pointer events to its wheel and buttons. Results
 * come back through the two callbacks handed to Init, which fill a list of colour pairs and a
 * delete counter for the tests to read. Expected wheel colours are computed with ColorWheelMath,
 * so what is tested here is how the window uses that mapping. A test has to call Open before it
 * touches the window pointer, which is null until then.
 */
#include "../screens_modals/MenuWorld.h"
#include "palettes/ui/color_picker/ColorPickerWindow.h"
#include "palettes/ui/color_picker/ColorWheelMath.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using Game::Src::Palettes::UI::ColorPicked;
using Game::Src::Palettes::UI::ColorPickerWindow;
using Game::Src::Palettes::UI::ColorWheelMath;
using Platform::Core::Color;
using Platform::Core::Vector2;

// Taps land on whole screen pixels: a wheel colour is matched within a pixel's worth.
void ExpectNear(Color got, Color expected)
{
    // 2e-3 is about half of one 8-bit colour step (1/255 is roughly 0.0039). Alpha is compared
    // exactly, because where the finger lands has no part in it.
    EXPECT_NEAR(got.r, expected.r, 2e-3f);
    EXPECT_NEAR(got.g, expected.g, 2e-3f);
    EXPECT_NEAR(got.b, expected.b, 2e-3f);
    EXPECT_EQ(got.a, expected.a);
}

struct PickerFixture : ::testing::Test {
    // Declared first: the window, which the world destroys, clears it as it goes.
    Brelk::Variables::BoolVariable pickerOpen { "picker_open", false };
    ModalsTests::MenuWorld world;
    // Both events are built from the tracker and images inside the world, so they have to be
    // declared after it: members are initialised in declaration order.
    Game::Src::Analytics::AnalyticsEvent selected { "color_picker_color_selected", world.tracker, world.userImages };
    Game::Src::Analytics::AnalyticsEvent deleted { "color_picker_color_deleted", world.tracker, world.userImages };
    // Not owned: the factory gives the window away as a unique_ptr. Don't use it once the window
    // has closed; the next Open replaces it.
    ColorPickerWindow* window = nullptr;
    std::vector<std::pair<Color, Color>> picked;
    int deletes = 0;

    void SetUp() override
    {
        // The screen size fixes how many pixels the wheel covers, and with that how far a tap
        // rounded to a pixel can be from the point asked for.
        world.canvas.SetScreenSize(375, 667);
        world.windows.Register<ColorPickerWindow>([this] {
            return std::make_unique<ColorPickerWindow>(world.context,
                ColorPickerWindow::Dependencies { .Theme = world.theme,
                    .Localization = world.localization,
                    .Tweens = world.tweens,
                    .Frames = world.frames,
                    .ColorPickerOpen = pickerOpen,
                    .ColorSelectedAnalyticsEvent = selected,
                    .ColorDeletedAnalyticsEvent = deleted });
        });
    }

    void Open(Color main, Color secondary, bool gradient)
    {
        window = world.menu.OpenWindow<ColorPickerWindow>();
        ASSERT_NE(window, nullptr);
        window->Init(
            main, secondary, gradient, [this](Color m, Color s) { picked.emplace_back(m, s); }, [this] { ++deletes; });
        world.Advance(0.5);
    }

    // A finger down and up at a point of the wheel (0..1 over its square).
    void TapWheel(Vector2 relative)
    {
        // The rectangle is read at the moment of the tap. With X = 20 and Width = 200, a relative
        // x of .8 gives canvas x 180; relative y runs the same way as the wheel's own, so .95 is
        // near the top.
        const auto rect = window->Parts().Wheel.WorldRect();
        const auto point
            = world.canvas.CanvasToScreen({ rect.X + relative.x * rect.Width, rect.Y + relative.y * rect.Height });
        using Phase = Platform::Input::PointerEvent::Phase;
        world.eventSystem.Process({ Phase::Down, 0, point });
        world.eventSystem.Process({ Phase::Up, 0, point });
    }
};

// Opening and applying without touching the wheel gives back exactly what was given, however far
// the wheel's placement of that colour is from it (the placement alone once made it darker each time).
TEST_F(PickerFixture, UntouchedColoursComeBackExactly)
{
    // The solid cases give both ends the same colour, because solid mode reports one colour twice
    // and both ends are compared with the input below.
    const struct {
        const char* Name;
        Color Main, Secondary;
        bool Gradient;
    } cases[] = {
        { "a green the wheel cannot show", { .32f, .794f, .083f, 1 }, { .32f, .794f, .083f, 1 }, false },
        { "pure red", { 1, 0, 0, 1 }, { 1, 0, 0, 1 }, false },
        { "grey", { .5f, .5f, .5f, 1 }, { .5f, .5f, .5f, 1 }, false },
        { "a gradient", { .9f, .2f, .4f, 1 }, { .1f, .3f, .8f, 1 }, true },
        { "a gradient of black and white", { 0, 0, 0, 1 }, { 1, 1, 1, 1 }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        picked.clear();
        Open(c.Main, c.Secondary, c.Gradient);
        world.Tap(window->Parts().Apply);
        // Lets this window finish closing before the next case opens another one.
        world.Advance(0.5);
        ASSERT_EQ(picked.size(), 1u);
        EXPECT_EQ(picked[0].first, c.Main);
        EXPECT_EQ(picked[0].second, c.Secondary);
    }
}

TEST_F(PickerFixture, ColoursOutsideTheRangeAreClampedNotPassedOn)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The capture has to exist before Open, since the bad colour is passed in there. Four bad
    // channels in one colour are expected to give a single log line.
    TestSupport::LogCapture log;
    Open({ nan, 2.f, -1.f, 5.f }, { 0, 0, 1, 1 }, true);
    world.Tap(window->Parts().Apply);
    ASSERT_EQ(picked.size(), 1u);
    // Channel by channel: NaN becomes 0, 2 becomes 1, -1 becomes 0 and alpha 5 becomes 1. The
    // secondary colour was in range and stays as it was.
    EXPECT_EQ(picked[0].first, (Color { 0, 1, 0, 1 }));
    EXPECT_EQ(picked[0].second, (Color { 0, 0, 1, 1 }));
    EXPECT_EQ(log.Count("Color Picker - a colour outside 0..1"), 1);
}

TEST_F(PickerFixture, TheWheelEditsTheSelectedEndOfAGradient)
{
    const Color main { .9f, .2f, .4f, 1 }, secondary { .1f, .3f, .8f, 1 };
    Open(main, secondary, true);
    // The point is .45 from the centre, inside the rim at .5, so ClampToWheel leaves it alone. The
    // main end is the one selected on opening, which is why this first tap changes it.
    const Vector2 top { .5f, .95f };
    TapWheel(top);
    const Color wheelRed = ColorWheelMath::PositionToColor(ColorWheelMath::ClampToWheel(top));
    ExpectNear(window->MainColor(), wheelRed);
    EXPECT_EQ(window->SecondaryColor(), secondary);
    // Keeps the colour the window really holds, pixel rounding included, so that the later checks
    // can demand exact equality.
    const Color mainAfterTap = window->MainColor();

    world.Tap(window->Parts().GradientPicker.SecondaryColorButton());
    EXPECT_EQ(window->MainColor(), mainAfterTap) << "switching handles changes no colour";
    EXPECT_EQ(window->SecondaryColor(), secondary);
    const Vector2 bottom { .5f, .1f };
    TapWheel(bottom);
    world.Tap(window->Parts().Apply);
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0].first, mainAfterTap);
    ExpectNear(picked[0].second, ColorWheelMath::PositionToColor(bottom));
}

TEST_F(PickerFixture, SolidModeReturnsOneColourTwice)
{
    // The secondary colour differs on purpose: if it survived in solid mode, the two reported
    // colours would not be equal.
    Open({ 1, 1, 1, 1 }, { .2f, .2f, .2f, 1 }, false);
    EXPECT_FALSE(window->Parts().GradientPicker.IsActiveSelf());
    TapWheel({ .8f, .5f });
    world.Tap(window->Parts().Apply);
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0].first, picked[0].second);
    ExpectNear(picked[0].first, ColorWheelMath::PositionToColor({ .8f, .5f }));
}

// Both events name the colour the picker was opened with; a second tap while it closes does nothing.
TEST_F(PickerFixture, ApplyAndDeleteActOncePublishingTheOpeningColour)
{
    const struct {
        const char* Name;
        bool Delete;
        const char* Event;
    } cases[] = { { "apply", false, "color_picker_color_selected" }, { "delete", true, "color_picker_color_deleted" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        picked.clear();
        deletes = 0;
        // The event names pile up across cases; clearing them makes the count below belong to this
        // case alone.
        world.engine.Names.clear();
        Open({ 1, 0, 0, 1 }, { 1, 0, 0, 1 }, false);
        TapWheel({ .2f, .4f });
        auto& button = c.Delete ? window->Parts().Delete : window->Parts().Apply;
        // No time passes between the two taps, so the second one reaches a window that is still
        // closing.
        world.Tap(button);
        world.Tap(button);
        // Adding both counters allows exactly one callback in total, so a press that ran both of
        // them would fail too.
        EXPECT_EQ(picked.size() + static_cast<std::size_t>(deletes), 1u);
        EXPECT_EQ(world.EventCount(c.Event), 1);
        world.Advance(0.5);
        EXPECT_EQ(world.menu.WindowsCount(), 0);
    }
}

TEST_F(PickerFixture, OpenFlagHoldsUntilFiveFramesAfterTheCloseBegan)
{
    Open({ 1, 1, 1, 1 }, { 1, 1, 1, 1 }, false);
    EXPECT_TRUE(pickerOpen.CurrentValue());
    window->OnBackButton();
    // Four steps with the flag still set; the fifth, after the loop, has to clear it.
    for (int frame = 1; frame < 5; ++frame) {
        world.Step();
        EXPECT_TRUE(pickerOpen.CurrentValue()) << "frame " << frame;
    }
    world.Step();
    EXPECT_FALSE(pickerOpen.CurrentValue());
}

} // namespace
