#pragma once

#include "platform/tween/TweenCore.h"

#include <functional>
#include <vector>

namespace Platform::Tween::Detail {

// The timeline behind Sequence: tweens and callbacks at start times, in the order they were added.
class SequenceCore final : public TweenCore {
public:
    enum class Placement { Append, Join, Insert };

    void Add(Placement placement, double at, TweenCorePtr tween);
    void AddCallback(std::function<void()> callback);

    double LoopDuration() const override { return _duration; }

protected:
    void Render(double fraction) override;
    void LoopWrapped() override;

private:
    struct Item {
        double Start = 0;
        TweenCorePtr Tween; // empty for a callback
        std::function<void()> Callback;
        bool Done = false; // in the current loop
    };
    static double TotalLength(const TweenCore& tween);

    std::vector<Item> _items;
    double _duration = 0;
    double _lastAppendStart = 0;
};

} // namespace Platform::Tween::Detail
