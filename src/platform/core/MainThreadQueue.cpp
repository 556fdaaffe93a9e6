/*
 * Collects work from several threads under a mutex and runs it in posting order on the thread that
 * calls Drain.
 */
#include "platform/core/MainThreadQueue.h"

#include "platform/core/Log.h"

#include <exception>
#include <string>

namespace Platform::Core {

void MainThreadQueue::Post(std::function<void()> work)
{
    std::lock_guard lock(_mutex);
    _pending.push_back(std::move(work));
}

void MainThreadQueue::Drain()
{
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(_mutex);
        // Takes the whole list and frees the mutex before running it, so work may call Post
        // without deadlocking.
        batch.swap(_pending);
    }
    for (auto& work : batch) {
        try {
            work();
        } catch (const std::exception& e) {
            Log::Error(std::string("MainThreadQueue - posted work failed: ") + e.what());
        } catch (...) {
            Log::Error("MainThreadQueue - posted work failed with an unknown error");
        }
    }
}

} // namespace Platform::Core
