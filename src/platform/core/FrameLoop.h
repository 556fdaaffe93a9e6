#pragma once

#include "platform/core/MainThreadQueue.h"
#include "platform/rx/Scheduler.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Platform::Core {

// Real time as the frame loop sees it: seconds from an arbitrary origin, and a way to wait.
class IRealClock {
public:
    virtual ~IRealClock() = default;
    virtual double Now() = 0;
    virtual void SleepUntil(double seconds) = 0;
};

// The steady system clock.
class SteadyClock final : public IRealClock {
public:
    double Now() override;
    void SleepUntil(double seconds) override;
};

// The app's main loop clock. Each frame: drain the main-thread queue, advance the clocks, run the
// update callbacks in subscription order, then wait for the next frame when the frame finished
// early. Main thread only (except MainThread().Post).
class FrameLoop final : public Rx::IFrameScheduler {
public:
    enum class TimeMode {
        RealTime, // frame time follows the real clock; the loop sleeps to keep the target rate
        FixedStep, // every frame is exactly 1 / target rate long and nothing sleeps (headless runs)
    };
    // A stall longer than this (a debugger, the app in the background) counts as this long, so
    // frame-time timers do not all fire at once afterwards.
    static constexpr double MaximumDeltaTime = 1.0 / 3.0;
    static constexpr int DefaultFrameRate = 60;

    explicit FrameLoop(TimeMode mode = TimeMode::RealTime);
    // The clock must outlive the loop.
    FrameLoop(TimeMode mode, IRealClock& clock);
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    std::int64_t FrameCount() const override { return _frame; }
    double Time() const override { return _time; }
    double DeltaTime() const override { return _delta; }
    Rx::Subscription EveryUpdate(std::function<void()> callback) override;

    // Seconds of real time since the loop was created, read now.
    double RealTime() const;
    int TargetFrameRate() const { return _targetFrameRate; }
    // Zero or less: no frame pacing (and a fixed step of 1/60 s).
    void SetTargetFrameRate(int framesPerSecond) { _targetFrameRate = framesPerSecond; }

    MainThreadQueue& MainThread() { return _mainThread; }

    void RunFrame();
    void RunFrames(std::int64_t count);

private:
    struct Entry {
        std::function<void()> callback;
        bool active = true;
    };
    using Entries = std::vector<std::shared_ptr<Entry>>;

    double FramePeriod() const;
    void AdvanceClocks();
    void RunUpdates();
    void WaitForNextFrame();

    TimeMode _mode;
    std::unique_ptr<SteadyClock> _ownClock;
    IRealClock& _clock;
    double _origin = 0.0;
    double _lastFrameStart = 0.0;
    double _deadline = 0.0;
    std::int64_t _frame = 0;
    double _time = 0.0;
    double _delta = 0.0;
    int _targetFrameRate = DefaultFrameRate;
    std::shared_ptr<Entries> _entries = std::make_shared<Entries>();
    Entries _snapshot;
    MainThreadQueue _mainThread;
};

} // namespace Platform::Core
