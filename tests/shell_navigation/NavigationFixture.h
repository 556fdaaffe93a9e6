/*
 * Sets up a menu with simulated time, so navigation tests run frame by frame without a real
 * display loop. A test registers window factories, opens windows through menu or a controller, and
 * calls Step or Advance to run routines, tweens and the UI tree in turn. Screen and Dialog are
 * minimal windows whose number makes each a separate class, as windows are registered and looked
 * up by class. LogCapture keeps the log lines that tests search.
 */
#pragma once

#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/rx/ManualFrameScheduler.h"
#include "platform/rx/MessageBroker.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "shell/common/EventDispatcher.h"
#include "shell/ui/navigation/AnimatedWindow.h"
#include "shell/ui/navigation/HwButtonManager.h"
#include "shell/ui/navigation/MenuManager.h"
#include "shell/ui/navigation/NavigationController.h"
#include "shell/ui/navigation/RootNavigationController.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace NavigationTests {

using namespace Game::Src::UI;
using Platform::Core::Vector2;

// Every log line while it lives.
class LogCapture {
public:
    LogCapture()
        : _sink(Platform::Core::Log::AddSink(
            [this](Platform::Core::LogLevel, std::string_view line) { Lines.emplace_back(line); }))
    {
    }
    bool Contains(const std::string& text) const
    {
        return std::ranges::any_of(
            Lines, [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    // Counts matching lines, not occurrences: a line holding the text twice adds 1.
    int Count(const std::string& text) const
    {
        return static_cast<int>(std::ranges::count_if(
            Lines, [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }
    std::vector<std::string> Lines;

private:
    // Declared after Lines, so the vector exists before the sink can write to it and is destroyed
    // after it. The sink's callback holds this, so the capture must stay at one address.
    Platform::Rx::Subscription _sink;
};

// A plain screen; N makes distinct classes.
template <int N> class Screen : public Window {
public:
    explicit Screen(int* backPresses = nullptr)
        : Window("Screen" + std::to_string(N))
        , _backPresses(backPresses)
    {
    }
    void OnBackButton() override
    {
        if (_backPresses)
            ++*_backPresses;
    }
    std::string AnalyticsId() const override { return "screen_" + std::to_string(N); }

private:
    // Not owned and may be null, in which case presses are ignored; otherwise the counter must
    // outlive the last press.
    int* _backPresses;
};

// A dialog with a content panel that slides (or not) as its animator says.
template <int N> class Dialog : public AnimatedWindow {
public:
    // Settings come by value because the constructor fills in the panel and canvas group itself,
    // overwriting whatever the caller put there. The panel has to exist before AddAnimator is
    // given its address.
    Dialog(const WindowContext& context, WindowAnimator::Settings settings)
        : AnimatedWindow("Dialog" + std::to_string(N), context)
        , Panel(AddChild<Platform::Ui::View>("Panel"))
    {
        Panel.Transform.Stretch();
        settings.WindowContentPanel = &Panel;
        settings.CanvasGroup = this;
        AddAnimator(settings);
    }
    void OnBackButton() override { Close(); }
    std::string AnalyticsId() const override { return "dialog_" + std::to_string(N); }

    Platform::Ui::View& Panel;
};

using RootNavigationController = Windows::RootNavigationControllers::RootNavigationController;

// Member order matters: later members are built from earlier ones, such as menu from canvas,
// windows and scenes, and are destroyed before them. The log comes first so that it also captures
// lines written while the others are set up.
struct MenuFixture : ::testing::Test {
    LogCapture log;
    Platform::Rx::ManualFrameScheduler frames;
    Platform::Tween::TweenManager tweens;
    Platform::Core::SceneManager scenes { frames };
    Platform::Rx::MessageBroker broker;
    Game::Src::Common::EventDispatcher events { broker };
    Platform::Rx::Subject<Platform::Rx::Unit> backKey;
    Game::Src::UI::Common::HwButtonManager hwButtons { backKey.AsObservable() };
    Brelk::Variables::BoolVariable termsAccepted { "terms_accepted", true };
    Brelk::Variables::IntVariable returnedToMenuCount { "returned_to_menu_count", 0 };
    Platform::Ui::Canvas canvas;
    WindowList windows;
    MenuManager menu { MenuManager::Dependencies {
        .Canvas = canvas,
        .AllWindows = windows,
        .Scenes = scenes,
        .Frames = frames,
        .HwButtons = hwButtons,
        .Events = events,
        .TermsAccepted = termsAccepted,
        .ReturnedToMenuCount = returnedToMenuCount,
    } };
    WindowContext context { .Menu = menu, .Tweens = tweens };

    // One frame: routines, tweens, then the UI tree (where destroyed views are deleted).
    void Step(double seconds = 1.0 / 60.0)
    {
        // Tweens move before the tree updates, so a window destroyed by a routine or a finishing
        // tween can be deleted in the same frame.
        frames.Step(seconds);
        tweens.Update(seconds);
        canvas.UpdateTree(seconds);
    }
    void Advance(double seconds)
    {
        // Runs whole frames until the time is reached, overshooting by less than one frame: 0.06 s
        // takes 4 frames. The 1e-9 absorbs rounding in the summed time, so 0.25 s stays at 15
        // frames instead of gaining a sixteenth.
        const double end = frames.Time() + seconds - 1e-9;
        while (frames.Time() < end)
            Step();
    }

    template <int N> void RegisterScreen(int* backPresses = nullptr)
    {
        windows.Register<Screen<N>>([backPresses] { return std::make_unique<Screen<N>>(backPresses); });
    }
    template <int N> void RegisterDialog(WindowAnimator::Settings settings = {})
    {
        // Settings are copied into the factory, so every dialog it makes starts from the same
        // values; context is read from the fixture, which must still be alive then.
        windows.Register<Dialog<N>>([this, settings] { return std::make_unique<Dialog<N>>(context, settings); });
    }
    // A root navigation controller whose root screen is Screen<0>.
    void RegisterRootController()
    {
        windows.Register<RootNavigationController>([this] {
            return std::make_unique<RootNavigationController>(context, [] { return std::make_unique<Screen<0>>(); });
        });
    }
};

} // namespace NavigationTests
