/*
 * Replaces the menu, advertising and analytics back ends with objects that record calls and leave
 * the timing to the test. Callbacks handed to the menu or to advertising are stored, not run, so a
 * flow stays paused until the test calls Answer or Finish. The analytics fakes keep event names or
 * drop everything.
 */
#pragma once

#include "../content/TestSupport.h"
#include "services/analytics/AnalyticsTracker.h"
#include "services/analytics/StackedAnalyticsEvent.h"
#include "shell/services/IGameMenu.h"
#include "shell/services/ads/IAdvertisingService.h"

#include <functional>
#include <memory>
#include <vector>

namespace ShellServicesTests {

using Result = Game::Src::UI::Windows::Modals::StartOverWindow::Result;

// Records what the game starter asks of the menu; the test answers the question.
class FakeMenu final : public Game::Src::Services::IGameMenu {
public:
    int QuestionsOpened = 0;
    int QuestionsClosed = 0;
    int ColoringBookOpens = 0;
    std::vector<bool> ColoringBookCloses; // the increment flag of each close
    StartOverAnswer Answer;

    void OpenStartOverQuestion(StartOverAnswer onAnswer) override
    {
        ++QuestionsOpened;
        // Replaces an earlier answer; closing the question only counts and leaves this callable.
        Answer = std::move(onAnswer);
    }
    void CloseStartOverQuestion() override { ++QuestionsClosed; }
    void OpenColoringBook() override { ++ColoringBookOpens; }
    void CloseColoringBook(bool increment) override { ColoringBookCloses.push_back(increment); }
};

// Advertising that is switched on by the test and holds every wait until Finish().
class FakeAdvertising final : public Game::Src::Ads::IAdvertisingService {
public:
    bool Enabled = true;
    int Initializations = 0;
    std::vector<bool> ShowAdRequests;

    void Initialize() override { ++Initializations; }
    bool IsEnabled() const override { return Enabled; }
    bool IsPlaying() const override { return static_cast<bool>(*_pending); }
    Platform::Rx::Subscription WaitForInterstitial(bool showAd, std::function<void()> continuation) override
    {
        // The request is recorded even when showAd is false, and Enabled is not consulted. There
        // is one slot, so a new wait replaces the one before.
        ShowAdRequests.push_back(showAd);
        *_pending = std::move(continuation);
        return Platform::Rx::Subscription([pending = _pending] { *pending = nullptr; });
    }
    // The interstitial closes: the waiting flow goes on.
    void Finish()
    {
        // The slot is emptied before the call, so a continuation that starts another wait keeps
        // it, and IsPlaying is already false while it runs. With nothing waiting this does
        // nothing.
        if (auto continuation = std::exchange(*_pending, nullptr))
            continuation();
    }
    bool Waiting() const { return static_cast<bool>(*_pending); }

private:
    // Shared with the returned subscription, whose cleanup can then run even after this object is
    // gone.
    std::shared_ptr<std::function<void()>> _pending = std::make_shared<std::function<void()>>();
};

struct RecordingEngine final : Platform::Services::Analytics::IEngineAnalytics {
    std::vector<std::string> Names;
    void CustomEvent(const std::string& name, const Platform::Services::Analytics::AnalyticsParameters&) override
    {
        Names.push_back(name);
    }
};

struct SilentRemote final : Platform::Services::Analytics::IRemoteAnalytics {
    bool IsInitialized() const override { return false; }
    void LogEvent(const std::string&, const std::vector<Platform::Services::Analytics::AnalyticsParameter>&) override {
    }
    void DropPending() override { }
};

} // namespace ShellServicesTests
