/*
 * Puts the two dialogs into a working menu whose time, input and analytics are in the test's
 * hands. The constructor registers a factory per dialog, starts the menu and loads the user
 * images; a dialog opened later takes its theme, translations and events from this object. A
 * published event runs through the shared tracker to the recording engine, where EventCount finds
 * it by name. Time moves through Step and Advance, and Tap feeds the event system.
 */
#pragma once

#include "../content/TestSupport.h"
#include "MenuStack.h"
#include "platform/core/SceneManager.h"
#include "platform/rx/ManualFrameScheduler.h"
#include "platform/rx/MessageBroker.h"
#include "platform/text/Localization.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "screens/modals/DownloadingWindow.h"
#include "screens/modals/StartOverWindow.h"
#include "services/analytics/AnalyticsEvent.h"
#include "shell/common/EventDispatcher.h"
#include "shell/ui/navigation/HwButtonManager.h"
#include "shell/ui/navigation/MenuManager.h"
#include "shell/ui/theme/Theme.h"
#include "variables/TypedVariables.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace ModalsTests {

// Keeps the names in order of arrival and drops the parameters, so tests can compare whole
// sequences of events but not what they carried.
struct RecordingEngine final : Platform::Services::Analytics::IEngineAnalytics {
    std::vector<std::string> Names;
    void CustomEvent(const std::string& name, const Platform::Services::Analytics::AnalyticsParameters&) override
    {
        Names.push_back(name);
    }
};

// Reports itself as not initialised and ignores what it is given, so no test depends on a remote
// service.
struct OfflineRemote final : Platform::Services::Analytics::IRemoteAnalytics {
    bool IsInitialized() const override { return false; }
    void LogEvent(const std::string&, const std::vector<Platform::Services::Analytics::AnalyticsParameter>&) override {
    }
    void DropPending() override { }
};

// The menu of the app with both dialogs registered, on a hand-stepped frame clock, a canvas the
// test taps on and the packaged translations.
struct MenuWorld : Tintara::Testing::MenuStack {
    // Order matters from here on: the image service takes the folder's path, the tracker takes the
    // engine, remote and flag, and the events take the tracker and the image service. Each must be
    // declared after what it uses.
    TestSupport::TempFolder folder;
    TestSupport::TestVariable<bool> trackingEnabled { "tracking_enabled", true };
    RecordingEngine engine;
    OfflineRemote remote;
    Game::Src::Analytics::AnalyticsTracker tracker { engine, remote, trackingEnabled,
        Game::Src::Analytics::AnalyticsTracker::Build::Debug };
    Game::Src::Services::UserImagesService userImages { folder.String() };
    Game::Src::Analytics::AnalyticsEvent startOverEvent { "start_over_clicked", tracker, userImages };
    Game::Src::Analytics::AnalyticsEvent continueEvent { "continue_clicked", tracker, userImages };
    Game::Src::Analytics::AnalyticsEvent cancelEvent { "start_over_cancelled", tracker, userImages };
    Game::Src::Analytics::AnalyticsEvent downloadCancelEvent { "download_cancelled", tracker, userImages };

    MenuWorld()
    {
        using namespace Game::Src::UI::Windows::Modals;
        // The factory runs at each opening, not here, and captures this, so the world must stay at
        // one address for as long as the menu can open windows.
        windows.Register<StartOverWindow>([this] {
            return std::make_unique<StartOverWindow>(context,
                StartOverWindow::Dependencies { .Theme = theme,
                    .Localization = localization,
                    .StartOverAnalyticsEvent = startOverEvent,
                    .ContinueAnalyticsEvent = continueEvent,
                    .CancelAnalyticsEvent = cancelEvent });
        });
        windows.Register<DownloadingWindow>([this] {
            return std::make_unique<DownloadingWindow>(context,
                DownloadingWindow::Dependencies {
                    .Theme = theme, .Localization = localization, .CancelAnalyticsEvent = downloadCancelEvent });
        });
        // Set before Start so that the menu begins empty; the tests count open windows from zero.
        menu.OpenFirstWindowAutomatically = false;
        menu.Start();
        userImages.LoadData();
    }

    // One frame of `seconds`, as the app's loop runs it.
    void Step(double seconds = 1.0 / 60.0)
    {
        // The clock goes first, then the tweens, then the tree, so the tree is updated with the
        // values the tweens have just written.
        frames.Step(seconds);
        tweens.Update(seconds);
        canvas.UpdateTree(seconds);
    }
    void Advance(double seconds)
    {
        // Runs whole frames and rounds up: 0.5 seconds is 30 steps. The small margin keeps the
        // error summed up in t from adding a 31st.
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60.0)
            Step();
    }

    // A finger tap in the middle of the view, through the event system.
    void Tap(const Platform::Ui::View& view)
    {
        // The view's rectangle is in canvas units while pointer events carry screen positions, so
        // the centre has to be converted.
        const auto rect = view.WorldRect();
        const auto point = canvas.CanvasToScreen({ rect.X + rect.Width / 2, rect.Y + rect.Height / 2 });
        using Phase = Platform::Input::PointerEvent::Phase;
        // Down and up share one pointer id and one point with no frame between them, so this can't
        // turn into a drag.
        eventSystem.Process(Platform::Input::PointerEvent { Phase::Down, 0, point });
        eventSystem.Process(Platform::Input::PointerEvent { Phase::Up, 0, point });
    }

    int EventCount(const std::string& name) const { return static_cast<int>(std::ranges::count(engine.Names, name)); }
};

} // namespace ModalsTests
