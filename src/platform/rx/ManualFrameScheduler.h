#pragma once

#include "platform/rx/Scheduler.h"

#include <memory>
#include <vector>

namespace Platform::Rx {

// A frame clock stepped by hand, for tests and offline tools.
class ManualFrameScheduler final : public IFrameScheduler {
public:
    std::int64_t FrameCount() const override { return _frame; }
    double Time() const override { return _time; }
    double DeltaTime() const override { return _delta; }

    Subscription EveryUpdate(std::function<void()> callback) override
    {
        auto entry = std::make_shared<Entry>(Entry { std::move(callback) });
        _entries->push_back(entry);
        // Weak on both sides: a subscription may end after the scheduler is gone.
        std::weak_ptr<Entries> list = _entries;
        std::weak_ptr<Entry> weak = entry;
        return Subscription([list, weak] {
            auto e = weak.lock();
            if (!e)
                return;
            e->active = false;
            if (auto entries = list.lock())
                std::erase(*entries, e);
        });
    }

    // Advances one frame of `seconds` and runs the update callbacks.
    void Step(double seconds = 1.0 / 60.0)
    {
        ++_frame;
        _time += seconds;
        _delta = seconds;
        auto snapshot = *_entries;
        for (auto& entry : snapshot)
            if (entry->active)
                entry->callback();
    }
    // Steps whole frames until at least `seconds` of frame time have passed.
    void Advance(double seconds, double frame = 1.0 / 60.0)
    {
        const double end = _time + seconds - 1e-9;
        while (_time < end)
            Step(frame);
    }

private:
    struct Entry {
        std::function<void()> callback;
        bool active = true;
    };
    using Entries = std::vector<std::shared_ptr<Entry>>;
    std::shared_ptr<Entries> _entries = std::make_shared<Entries>();
    std::int64_t _frame = 0;
    double _time = 0.0;
    double _delta = 0.0;
};

} // namespace Platform::Rx
