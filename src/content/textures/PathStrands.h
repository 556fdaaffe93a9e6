#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Game::Src::Services {

// Hands a job to the job pool.
using JobSubmitter = std::function<void(std::function<void()>)>;

// Runs background jobs one path at a time: jobs posted for one path run in order, never two at
// once, so a read posted after a write sees the written file. Jobs of different paths run in
// parallel. Every error a job throws is caught and logged.
class PathStrands {
public:
    explicit PathStrands(JobSubmitter submit);

    void Post(const std::string& path, std::function<void()> job);
    // Runs the job after the ones already posted for the path and waits for it.
    void PostAndWait(const std::string& path, std::function<void()> job);
    // Whether jobs for the path are queued or running.
    bool HasPending(const std::string& path) const;
    // Waits until every posted job has run.
    void WaitIdle() const;

private:
    struct Shared {
        mutable std::mutex mutex;
        mutable std::condition_variable idle;
        std::unordered_map<std::string, std::deque<std::shared_ptr<std::function<void()>>>> queues;
    };
    static void Drain(const std::shared_ptr<Shared>& shared, const std::string& path);

    std::shared_ptr<Shared> _shared;
    JobSubmitter _submit;
};

} // namespace Game::Src::Services
