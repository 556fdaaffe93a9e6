/*
 * Hands out indices from one shared atomic counter, so a slow item holds up just its own thread,
 * and returns once the threads have joined. Calls of work overlap in no fixed order; an exception
 * leaving one ends the program.
 */
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace Tools::Clipart {

// Runs work(i) for i in 0..count-1 on every core.
template <class Work> void ForEachIndex(std::size_t count, Work&& work)
{
    // hardware_concurrency may return 0 when the count is unknown.
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::atomic<std::size_t> next { 0 };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            for (std::size_t i = next++; i < count; i = next++)
                work(i);
        });
    }
    for (std::thread& thread : pool)
        thread.join();
}

} // namespace Tools::Clipart
