/*
 * Drives an event pump with real SDL events and with its own injection calls, and checks what its
 * streams deliver. The fixture subscribes to the pointer and wheel streams and appends each event
 * to a vector, so a test queues input, calls Poll and then reads the vectors. Queued input stays
 * silent until Poll runs, while a lifecycle change sends its cancels at once. A separate table
 * test checks how key codes and modifiers turn into commands, which needs no pump.
 */
#include "platform/input/EventPump.h"

#include "platform/input/KeyCommand.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace Platform::Input {
namespace {

using Phase = PointerEvent::Phase;

class EventPumpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Pushing events needs this subsystem. A failure here is fatal: it leaves SetUp before the
        // subscriptions exist, and the test body does not run.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        _bag += Pump.Pointer().Subscribe([this](const PointerEvent& e) {
            Pointers.push_back(e);
            // Read inside the callback, because the count during delivery can differ from the
            // count after Poll: a finger being lifted is still included here.
            CountsSeen.push_back(Pump.TouchCount());
        });
        _bag += Pump.Wheel().Subscribe([this](const WheelEvent& e) { Wheels.push_back(e); });
    }
    void TearDown() override
    {
        // The SDL queue belongs to the process, not to the fixture, so leftover events are dropped
        // while the subsystem is still up. The quit then balances the init in SetUp.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    // x and y are window points, before the pump applies its point scale. In which,
    // SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a touch.
    static void PushButton(Uint32 type, Uint8 button, Uint32 which, int x, int y)
    {
        SDL_Event event {};
        event.type = type;
        event.button.button = button;
        event.button.which = which;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }
    static void PushMotion(Uint32 which, int x, int y)
    {
        SDL_Event event {};
        event.type = SDL_MOUSEMOTION;
        event.motion.which = which;
        event.motion.x = x;
        event.motion.y = y;
        SDL_PushEvent(&event);
    }

    // Must stay above Pump, which is constructed with it and is destroyed before it.
    Core::AppLifecycle Lifecycle;
    EventPump Pump { Lifecycle };
    std::vector<PointerEvent> Pointers;
    std::vector<int> CountsSeen;
    std::vector<WheelEvent> Wheels;

private:
    // Declared last so that it is destroyed first, while the pump and the vectors its callbacks
    // write to still exist.
    Rx::DisposableBag _bag;
};

TEST_F(EventPumpTest, InjectedEventsArriveInTheNextPollInOrder)
{
    Pump.Inject(PointerEvent { Phase::Down, 0, { 1, 2 } });
    Pump.Inject(PointerEvent { Phase::Down, 1, { 3, 4 } });
    Pump.Inject(WheelEvent { { 5, 6 }, 1 });
    Pump.Inject(PointerEvent { Phase::Up, 0, { 1, 2 } });
    // Injecting only queues; a subscriber hears nothing before the poll.
    EXPECT_TRUE(Pointers.empty());
    Pump.Poll();
    ASSERT_EQ(Pointers.size(), 3u);
    EXPECT_EQ(Pointers[0].PointerId, 0);
    EXPECT_EQ(Pointers[1].PointerId, 1);
    EXPECT_EQ(Pointers[2].Kind, Phase::Up);
    ASSERT_EQ(Wheels.size(), 1u);
    EXPECT_EQ(Wheels[0].Position, (Core::Vector2 { 5, 6 }));
    // Counts as each event is heard: a press counts, and so does a finger while it is lifted.
    EXPECT_EQ(CountsSeen, (std::vector<int> { 1, 2, 2 }));
    // Finger 0 is gone once its release has been delivered, so only finger 1 is left.
    EXPECT_EQ(Pump.TouchCount(), 1);
    // The first poll emptied the queue, so a second one must not deliver the same events again.
    Pump.Poll();
    EXPECT_EQ(Pointers.size(), 3u);
}

// A move or release without an earlier press is dropped, and the count does not fall below zero.
TEST_F(EventPumpTest, PointersExistOnlyWhilePressed)
{
    Pump.Inject(PointerEvent { Phase::Move, 0, { 1, 1 } });
    Pump.Inject(PointerEvent { Phase::Up, 0, { 1, 1 } });
    Pump.Poll();
    EXPECT_TRUE(Pointers.empty());
    EXPECT_EQ(Pump.TouchCount(), 0);
}

TEST_F(EventPumpTest, BackgroundAndFocusLossCancelPressedPointers)
{
    // The unary plus turns each lambda into a plain function pointer. Two lambdas have different
    // types, and a braced list in a range for needs one element type.
    for (auto leave :
        { +[](Core::AppLifecycle& l) { l.SetPaused(true); }, +[](Core::AppLifecycle& l) { l.SetFocus(false); } }) {
        // Cleared for each round, so that indices 0 and 1 are the presses and 2 and 3 the cancels.
        Pointers.clear();
        Pump.Inject(PointerEvent { Phase::Down, 0, { 1, 1 } });
        Pump.Inject(PointerEvent { Phase::Down, 1, { 2, 2 } });
        Pump.Poll();
        // No poll follows: the cancels have to arrive during this call.
        leave(Lifecycle);
        ASSERT_EQ(Pointers.size(), 4u);
        EXPECT_EQ(Pointers[2].Kind, Phase::Cancel);
        EXPECT_EQ(Pointers[3].Kind, Phase::Cancel);
        // The order of the two cancels is left open; they only have to belong to different
        // fingers.
        EXPECT_NE(Pointers[2].PointerId, Pointers[3].PointerId);
        EXPECT_EQ(Pump.TouchCount(), 0);
        // Both flags are restored whichever one was changed, so the second round starts in the
        // foreground with focus.
        Lifecycle.SetPaused(false);
        Lifecycle.SetFocus(true);
    }
}

TEST_F(EventPumpTest, MousePrimaryButtonInDrawablePixels)
{
    // With scale 2 the press at (10, 20) is reported at (20, 40). Seven SDL events go in and three
    // pointer events come out: the right button, the hover and both touch copies are filtered.
    Pump.SetPointScale(2);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 1, 1);
    PushMotion(0, 5, 5); // hover: no pointer yet
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 10, 20);
    PushMotion(0, 11, 21);
    PushMotion(SDL_TOUCH_MOUSEID, 50, 50); // copy of a touch: dropped
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID, 50, 50); // dropped
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 12, 22);
    Pump.Poll();
    ASSERT_EQ(Pointers.size(), 3u);
    EXPECT_EQ(Pointers[0].Kind, Phase::Down);
    // The mouse has its own id, distinct from the 0 and 1 used for fingers in these tests.
    EXPECT_EQ(Pointers[0].PointerId, -1);
    EXPECT_EQ(Pointers[0].Position, (Core::Vector2 { 20, 40 }));
    EXPECT_EQ(Pointers[1].Kind, Phase::Move);
    EXPECT_EQ(Pointers[1].Position, (Core::Vector2 { 22, 42 }));
    EXPECT_EQ(Pointers[2].Kind, Phase::Up);
    EXPECT_EQ(Pump.TouchCount(), 0);
}

TEST_F(EventPumpTest, EscapeAndInjectedPressesAreTheBackButton)
{
    int backs = 0;
    auto sub = Pump.BackButton().Subscribe([&](const Rx::Unit&) { ++backs; });
    SDL_Event event {};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&event);
    event.key.repeat = 1; // held keys repeat: one press only
    SDL_PushEvent(&event);
    Pump.Poll();
    EXPECT_EQ(backs, 1);

    // An injected back press waits for the poll too, so the count stays at 1 until then.
    Pump.InjectBack();
    EXPECT_EQ(backs, 1);
    Pump.Poll();
    EXPECT_EQ(backs, 2);
}

TEST(KeyCommands, DesktopShortcutsMapToCommands)
{
    struct Case {
        int Key;
        unsigned Modifiers;
        std::optional<KeyCommand> Command;
    };
    // Either Ctrl key or the GUI key makes a shortcut of Z, and Shift added to Ctrl turns undo
    // into redo. Zoom, pan and fit work without a modifier, but Ctrl with 0 is no command. An
    // empty optional means that the key maps to nothing.
    const Case cases[] = {
        { SDLK_z, KMOD_LCTRL, KeyCommand::Undo },
        { SDLK_z, KMOD_RCTRL | KMOD_LSHIFT, KeyCommand::Redo },
        { SDLK_y, KMOD_LCTRL, KeyCommand::Redo },
        { SDLK_z, KMOD_LGUI, KeyCommand::Undo },
        { SDLK_z, KMOD_NONE, std::nullopt }, // a plain letter is no shortcut
        { SDLK_y, KMOD_NONE, std::nullopt },
        { SDLK_PLUS, KMOD_NONE, KeyCommand::ZoomIn },
        { SDLK_EQUALS, KMOD_LSHIFT, KeyCommand::ZoomIn },
        { SDLK_KP_PLUS, KMOD_NONE, KeyCommand::ZoomIn },
        { SDLK_MINUS, KMOD_NONE, KeyCommand::ZoomOut },
        { SDLK_LEFT, KMOD_NONE, KeyCommand::PanLeft },
        { SDLK_DOWN, KMOD_NONE, KeyCommand::PanDown },
        { SDLK_0, KMOD_NONE, KeyCommand::FitPicture },
        { SDLK_F11, KMOD_NONE, KeyCommand::ToggleFullScreen },
        { SDLK_0, KMOD_LCTRL, std::nullopt },
        { SDLK_a, KMOD_NONE, std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyCommandFor(c.Key, c.Modifiers), c.Command) << SDL_GetKeyName(c.Key) << " " << c.Modifiers;
    // Names are lower case, with a hyphen between words, and matching is case-sensitive: "Undo"
    // finds nothing.
    EXPECT_EQ(KeyCommandNamed("zoom-out"), KeyCommand::ZoomOut);
    EXPECT_EQ(KeyCommandNamed("Undo"), std::nullopt);
}

TEST_F(EventPumpTest, KeysAndUncoveredWindowsReachTheirStreams)
{
    std::vector<KeyCommand> keys;
    int repaints = 0;
    auto keySub = Pump.Keys().Subscribe([&](const KeyCommand& command) { keys.push_back(command); });
    auto repaintSub = Pump.RepaintRequested().Subscribe([&](const Rx::Unit&) { ++repaints; });
    SDL_Event event {};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_z;
    event.key.keysym.mod = KMOD_LCTRL;
    SDL_PushEvent(&event);
    SDL_Event exposed {};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&exposed);
    Pump.Inject(KeyCommand::FitPicture);
    Pump.Poll();
    // FitPicture was injected last but comes first, because Poll delivers injected input before it
    // reads the SDL queue.
    EXPECT_EQ(keys, (std::vector<KeyCommand> { KeyCommand::FitPicture, KeyCommand::Undo }));
    EXPECT_EQ(repaints, 1);
}

} // namespace
} // namespace Platform::Input
