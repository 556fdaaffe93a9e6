#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace Platform::Core {

// Work handed to the main thread from other threads (job results, service callbacks). Post is
// thread-safe; Drain runs on the main thread (the frame loop drains it at the start of each frame).
class MainThreadQueue {
public:
    void Post(std::function<void()> work);
    // Runs what was posted before the call; work posted while draining waits for the next drain.
    // An exception from one item is logged and the rest still run.
    void Drain();

private:
    std::mutex _mutex;
    std::vector<std::function<void()>> _pending;
};

} // namespace Platform::Core
