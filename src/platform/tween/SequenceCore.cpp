#include "platform/tween/SequenceCore.h"

#include <algorithm>

namespace Platform::Tween::Detail {

double SequenceCore::TotalLength(const TweenCore& tween)
{
    // An endless tween inside a sequence plays one loop there.
    return tween.Delay + tween.LoopDuration() * std::max(tween.Loops, 1);
}

void SequenceCore::Add(Placement placement, double at, TweenCorePtr tween)
{
    if (!tween)
        return;
    tween->Nested = true;
    double start = 0;
    switch (placement) {
    case Placement::Append:
        start = _duration;
        _lastAppendStart = start;
        break;
    case Placement::Join:
        start = _lastAppendStart;
        break;
    case Placement::Insert:
        start = std::max(at, 0.0);
        break;
    }
    _duration = std::max(_duration, start + TotalLength(*tween));
    _items.push_back(Item { start, std::move(tween), {}, false });
}

void SequenceCore::AddCallback(std::function<void()> callback)
{
    _lastAppendStart = _duration;
    _items.push_back(Item { _duration, nullptr, std::move(callback), false });
}

void SequenceCore::Render(double fraction)
{
    const double time = fraction * _duration;
    // Index loop: a callback may append to nothing here, but may kill this sequence or any tween.
    for (std::size_t i = 0; i < _items.size() && IsActive(); ++i) {
        auto& item = _items[i];
        const double local = time - item.Start;
        if (item.Done || local < 0)
            continue;
        if (!item.Tween) {
            item.Done = true;
            if (item.Callback)
                item.Callback();
            continue;
        }
        if (item.Tween->IsKilled()) {
            item.Done = true;
            continue;
        }
        const double length = TotalLength(*item.Tween);
        if (item.Tween->Seek(std::min(local, length)) || local >= length) {
            item.Done = true;
            if (item.Tween->OnComplete)
                item.Tween->OnComplete();
        }
    }
}

void SequenceCore::LoopWrapped()
{
    for (auto& item : _items)
        item.Done = false;
    // Children restart with the sequence; they keep the start values they read the first time.
    for (auto& item : _items)
        if (item.Tween)
            item.Tween->ResetForLoop();
}

} // namespace Platform::Tween::Detail
