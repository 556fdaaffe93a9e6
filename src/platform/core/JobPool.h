#pragma once

#include "platform/core/Expected.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace Platform::Core {

// The outcome of a submitted job, shared by its copies.
template <class T> class Job {
public:
    Job() = default;
    explicit Job(std::shared_future<Expected<T>> future)
        : _future(std::move(future))
    {
    }

    bool IsValid() const { return _future.valid(); }
    bool IsDone() const
    {
        return _future.valid() && _future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    void Wait() const { _future.wait(); }
    // Waits, then gives the job's value or its failure.
    const Expected<T>& Result() const { return _future.get(); }

private:
    std::shared_future<Expected<T>> _future;
};

namespace Detail {
template <class T> struct ExpectedValue {
    using Type = T;
};
template <class T> struct ExpectedValue<Expected<T>> {
    using Type = T;
};
} // namespace Detail

// A few worker threads for work off the main thread (PNG encoding, file writes). Every exception
// a job throws is caught and logged on the worker and comes back as the job's failure; nothing ends
// the process. Destruction runs the jobs still queued, then joins. Thread-safe.
class JobPool {
public:
    explicit JobPool(unsigned workers = 2);
    JobPool(const JobPool&) = delete;
    JobPool& operator=(const JobPool&) = delete;
    ~JobPool();

    // Queues `job` (returning T, Expected<T> or void). `name` appears in the failure log line.
    template <class F> auto Submit(F job, std::string name = "job")
    {
        using R = std::invoke_result_t<F&>;
        using T = typename Detail::ExpectedValue<R>::Type;
        auto promise = std::make_shared<std::promise<Expected<T>>>();
        Job<T> handle(promise->get_future().share());
        Enqueue([promise, job = std::move(job), name = std::move(name)]() mutable {
            promise->set_value(Run<R, T>(job, name));
        });
        return handle;
    }

    // Blocks until the queue is empty and no job is running.
    void WaitIdle();
    unsigned WorkerCount() const { return static_cast<unsigned>(_workers.size()); }

private:
    template <class R, class T, class F> static Expected<T> Run(F& job, const std::string& name)
    {
        try {
            if constexpr (std::is_void_v<R>) {
                job();
                return {};
            } else {
                return job();
            }
        } catch (const std::exception& e) {
            return Failed(name, e.what());
        } catch (...) {
            return Failed(name, "unknown error");
        }
    }
    static Unexpected<Error> Failed(const std::string& name, const std::string& what);

    void Enqueue(std::function<void()> work);
    void WorkerLoop();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::function<void()>> _queue;
    unsigned _running = 0;
    bool _stopping = false;
    std::vector<std::thread> _workers;
};

} // namespace Platform::Core
