#pragma once

#include "platform/rx/Subscription.h"

#include <cstdint>
#include <functional>

namespace Platform::Rx {

// The frame clock that timers, throttles and routines run on. The frame loop implements it;
// tests drive a manual one. Main thread only.
class IFrameScheduler {
public:
    virtual ~IFrameScheduler() = default;

    // Frames presented since the loop started.
    virtual std::int64_t FrameCount() const = 0;
    // Seconds of frame time since the loop started; constant within one frame.
    virtual double Time() const = 0;
    // Seconds between the previous frame and this one.
    virtual double DeltaTime() const = 0;
    // Calls the callback once per frame, in subscription order, until the subscription ends.
    virtual Subscription EveryUpdate(std::function<void()> callback) = 0;
};

} // namespace Platform::Rx
