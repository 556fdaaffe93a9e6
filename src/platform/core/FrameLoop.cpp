#include "platform/core/FrameLoop.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <string>
#include <thread>

namespace Platform::Core {

double SteadyClock::Now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void SteadyClock::SleepUntil(double seconds)
{
    using namespace std::chrono;
    std::this_thread::sleep_until(
        steady_clock::time_point(duration_cast<steady_clock::duration>(duration<double>(seconds))));
}

FrameLoop::FrameLoop(TimeMode mode)
    : _mode(mode)
    , _ownClock(std::make_unique<SteadyClock>())
    , _clock(*_ownClock)
{
    _origin = _clock.Now();
}

FrameLoop::FrameLoop(TimeMode mode, IRealClock& clock)
    : _mode(mode)
    , _clock(clock)
{
    _origin = _clock.Now();
}

Rx::Subscription FrameLoop::EveryUpdate(std::function<void()> callback)
{
    auto entry = std::make_shared<Entry>(Entry { std::move(callback) });
    _entries->push_back(entry);
    // Weak on both sides: a subscription may end after the loop is gone.
    std::weak_ptr<Entries> list = _entries;
    std::weak_ptr<Entry> weak = entry;
    return Rx::Subscription([list, weak] {
        auto e = weak.lock();
        if (!e)
            return;
        e->active = false;
        if (auto entries = list.lock())
            std::erase(*entries, e);
    });
}

double FrameLoop::RealTime() const
{
    return _clock.Now() - _origin;
}

double FrameLoop::FramePeriod() const
{
    return 1.0 / (_targetFrameRate > 0 ? _targetFrameRate : DefaultFrameRate);
}

void FrameLoop::RunFrame()
{
    _mainThread.Drain();
    AdvanceClocks();
    RunUpdates();
    WaitForNextFrame();
}

void FrameLoop::RunFrames(std::int64_t count)
{
    for (std::int64_t i = 0; i < count; ++i)
        RunFrame();
}

void FrameLoop::AdvanceClocks()
{
    const double now = _clock.Now();
    if (_mode == TimeMode::FixedStep || _frame == 0)
        _delta = FramePeriod();
    else
        _delta = std::min(now - _lastFrameStart, MaximumDeltaTime);
    _lastFrameStart = now;
    ++_frame;
    _time += _delta;
}

void FrameLoop::RunUpdates()
{
    // A snapshot, so callbacks may subscribe or dispose during the frame; new ones start next frame.
    // Its storage is kept from frame to frame: an idle frame allocates nothing.
    _snapshot.assign(_entries->begin(), _entries->end());
    for (auto& entry : _snapshot) {
        if (!entry->active)
            continue;
        try {
            entry->callback();
        } catch (const std::exception& e) {
            Log::Error(std::string("FrameLoop - update callback failed: ") + e.what());
        } catch (...) {
            Log::Error("FrameLoop - update callback failed with an unknown error");
        }
    }
    _snapshot.clear();
}

void FrameLoop::WaitForNextFrame()
{
    if (_mode == TimeMode::FixedStep || _targetFrameRate <= 0)
        return;
    const double period = FramePeriod();
    // Deadlines follow each other by one period so that sleep overshoot does not add up; a frame
    // that ran late moves the schedule instead of causing a burst of short frames.
    _deadline = (_frame == 1 ? _lastFrameStart : _deadline) + period;
    const double now = _clock.Now();
    if (now < _deadline)
        _clock.SleepUntil(_deadline);
    else
        _deadline = now;
}

} // namespace Platform::Core
