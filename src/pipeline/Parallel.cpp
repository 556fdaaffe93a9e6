/*
 * Keeps a set of threads asleep between fork-and-join steps. Run publishes a step under the mutex
 * by raising the generation, does share 0 itself and sleeps until the pending count is zero; each
 * Serve loop compares the generation with the last it saw. Only one Run may be under way at a
 * time, since the step's fields are shared.
 */
#include "pipeline/Parallel.h"

#if defined(__linux__)
#include <sched.h>
#endif

namespace Tools::Pipeline::Detail {

int CoreCount(Cores cores)
{
    if (cores == Cores::One)
        return 1;
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
#endif
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

Workers::Workers(Cores cores, int most)
{
    const int count = std::min(CoreCount(cores), std::max(1, most));
    // Starts at 1 because share 0 belongs to the thread that calls Run.
    for (int k = 1; k < count; ++k)
        _threads.emplace_back([this, k] { Serve(k); });
}

Workers::~Workers()
{
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        // Serve waits for a new generation, not for the stop flag, so without this the sleeping
        // threads would never wake and join would hang.
        ++_generation;
    }
    _wake.notify_all();
    for (std::thread& thread : _threads)
        thread.join();
}

void Workers::Run(int count, const std::function<void(int)>& work)
{
    count = std::clamp(count, 0, Count());
    if (count <= 1) {
        if (count == 1)
            work(0);
        return;
    }
    {
        std::lock_guard lock(_mutex);
        _work = &work;
        _count = count;
        _pending = count - 1;
        _failure = nullptr;
        ++_generation;
    }
    _wake.notify_all();
    std::exception_ptr failure;
    try {
        work(0);
    } catch (...) {
        failure = std::current_exception();
    }
    // The others use the caller's data: wait for them whatever happened here.
    std::unique_lock lock(_mutex);
    _done.wait(lock, [this] { return _pending == 0; });
    _work = nullptr;
    // The caller's own exception wins over one from a worker.
    if (!failure)
        failure = _failure;
    lock.unlock();
    if (failure)
        std::rethrow_exception(failure);
}

void Workers::Serve(int k)
{
    unsigned seen = 0;
    for (;;) {
        const std::function<void(int)>* work = nullptr;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [&] { return _generation != seen; });
            seen = _generation;
            if (_stopping)
                return;
            // Threads beyond the count are not in _pending, so they must go back to sleep without
            // lowering it.
            if (k >= _count)
                continue;
            work = _work;
        }
        std::exception_ptr failure;
        try {
            (*work)(k);
        } catch (...) {
            failure = std::current_exception();
        }
        std::lock_guard lock(_mutex);
        if (failure && !_failure)
            _failure = failure;
        if (--_pending == 0)
            _done.notify_one();
    }
}

} // namespace Tools::Pipeline::Detail
