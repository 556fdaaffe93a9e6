/*
 * Runs queued jobs on a fixed set of threads that share one mutex-guarded queue. Enqueue adds a
 * job and wakes one worker; WorkerLoop takes jobs from the front and runs them unlocked. The queue
 * and the running count together tell WaitIdle when the work is done.
 */
#include "platform/core/JobPool.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace Platform::Core {

JobPool::JobPool(unsigned workers)
{
    const unsigned count = std::max(workers, 1u);
    _workers.reserve(count);
    for (unsigned i = 0; i < count; ++i)
        _workers.emplace_back([this] { WorkerLoop(); });
}

JobPool::~JobPool()
{
    {
        // Set under the mutex, so a worker between testing its condition and going to sleep cannot
        // miss the wake-up.
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    for (auto& worker : _workers)
        worker.join();
}

Unexpected<Error> JobPool::Failed(const std::string& name, const std::string& what)
{
    const std::string message = "JobPool - " + name + " failed: " + what;
    Log::Error(message);
    return Fail(Error::Kind::Invalid, message);
}

void JobPool::Enqueue(std::function<void()> work)
{
    {
        std::lock_guard lock(_mutex);
        _queue.push_back(std::move(work));
    }
    _wake.notify_one();
}

void JobPool::WaitIdle()
{
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _queue.empty() && _running == 0; });
}

void JobPool::WorkerLoop()
{
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
        if (_queue.empty())
            return; // stopping, and everything queued has run
        auto work = std::move(_queue.front());
        _queue.pop_front();
        // Counted before unlocking, or WaitIdle could see an empty queue while this job still
        // runs.
        ++_running;
        lock.unlock();
        work(); // never throws: Run catches everything
        lock.lock();
        --_running;
        if (_queue.empty() && _running == 0)
            _idle.notify_all();
    }
}

} // namespace Platform::Core
