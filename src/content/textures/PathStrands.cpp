/*
 * Keeps a queue of jobs for each path and has at most one Drain running per queue, which is what
 * gives the order within a path. Post starts a Drain when it finds the queue empty; Drain runs
 * jobs until the queue is empty and then erases it, so a path present in the map means work is
 * pending. The state sits in a shared block that Drain co-owns, guarded by one mutex.
 */
#include "content/textures/PathStrands.h"

#include "platform/core/Log.h"

#include <exception>

namespace Game::Src::Services {
namespace {

void RunGuarded(const std::function<void()>& job, const std::string& path)
{
    try {
        job();
    } catch (const std::exception& error) {
        Platform::Core::Log::Error("<color=#F0E68C>Textures Load Service</color> - Background job for \"" + path
            + "\" failed: " + error.what());
    } catch (...) {
        Platform::Core::Log::Error(
            "<color=#F0E68C>Textures Load Service</color> - Background job for \"" + path + "\" failed");
    }
}

} // namespace

PathStrands::PathStrands(JobSubmitter submit)
    : _shared(std::make_shared<Shared>())
    , _submit(std::move(submit))
{
}

void PathStrands::Post(const std::string& path, std::function<void()> job)
{
    bool start = false;
    {
        std::lock_guard lock(_shared->mutex);
        auto& queue = _shared->queues[path];
        // The first post for a path finds the queue empty and starts a Drain; a second one, made
        // while that job runs, finds one entry and just appends.
        start = queue.empty();
        queue.push_back(std::make_shared<std::function<void()>>(std::move(job)));
    }
    // Submitted after the lock is released, because a submitter that ran the job on the spot would
    // otherwise lock the mutex twice.
    if (start)
        _submit([shared = _shared, path] { Drain(shared, path); });
}

void PathStrands::PostAndWait(const std::string& path, std::function<void()> job)
{
    auto done = std::make_shared<bool>(false);
    // The destructor of Signal wakes the waiter even when the job throws. It fires before Drain
    // pops the job, so HasPending can still be true for a moment after the wait. Do not call this
    // from a job of the same path: it would wait for itself.
    Post(path, [this, done, job = std::move(job)] {
        struct Signal {
            Shared& shared;
            bool& done;
            ~Signal()
            {
                std::lock_guard lock(shared.mutex);
                done = true;
                shared.idle.notify_all();
            }
        } signal { *_shared, *done };
        job();
    });
    std::unique_lock lock(_shared->mutex);
    _shared->idle.wait(lock, [&] { return *done; });
}

bool PathStrands::HasPending(const std::string& path) const
{
    std::lock_guard lock(_shared->mutex);
    return _shared->queues.count(path) > 0;
}

void PathStrands::WaitIdle() const
{
    std::unique_lock lock(_shared->mutex);
    _shared->idle.wait(lock, [&] { return _shared->queues.empty(); });
}

// The job at the front of a queue stays there while it runs, so HasPending sees it.
void PathStrands::Drain(const std::shared_ptr<Shared>& shared, const std::string& path)
{
    for (;;) {
        std::shared_ptr<std::function<void()>> job;
        {
            std::lock_guard lock(shared->mutex);
            job = shared->queues[path].front();
        }
        RunGuarded(*job, path);
        // The job variable outlives this lock and still owns the function, so whatever the job
        // captured is destroyed after the mutex is released.
        std::lock_guard lock(shared->mutex);
        auto it = shared->queues.find(path);
        it->second.pop_front();
        if (it->second.empty()) {
            shared->queues.erase(it);
            shared->idle.notify_all();
            return;
        }
    }
}

} // namespace Game::Src::Services
