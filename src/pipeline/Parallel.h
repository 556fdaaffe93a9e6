#pragma once

#include "pipeline/Distance.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace Tools::Pipeline::Detail {

// The cores this process may run on (a taskset narrows them), or one.
int CoreCount(Cores cores);

// Threads made once for one job and reused by each of its steps: a step costs a wake-up, not a
// thread's start. The calling thread takes part. Not the app's JobPool: a segmentation runs some
// hundred fork-and-join steps whose bands must all run at once and hand an exception back, where
// the pool queues independent jobs (an allocation each) and logs their failures.
class Workers {
public:
    // At most `most` threads: a small picture's bands would leave the others idle.
    explicit Workers(Cores cores, int most = std::numeric_limits<int>::max());
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;
    ~Workers();

    int Count() const { return static_cast<int>(_threads.size()) + 1; }

    // Calls work(k) for every k below count (at most Count()) at once; returns when all are done,
    // throwing the first exception any of them threw.
    void Run(int count, const std::function<void(int)>& work);

private:
    void Serve(int k);

    std::vector<std::thread> _threads;
    std::mutex _mutex;
    std::condition_variable _wake, _done;
    const std::function<void(int)>* _work = nullptr;
    int _count = 0;
    int _pending = 0;
    unsigned _generation = 0;
    std::exception_ptr _failure;
    bool _stopping = false;
};

// A picture's rows (or columns) split into consecutive bands. A band holds at least MinPixels
// pixels, so a small picture stays on one thread; there are a few bands a worker, taken in turn, so
// a worker the system holds up leaves the rest of its share to the others.
class Bands {
public:
    static constexpr int MinPixels = 1 << 15;
    static constexpr int PerWorker = 4;

    // At most `most` bands, for steps that keep something per band.
    Bands(Workers& workers, int lines, int pixelsPerLine, int most = std::numeric_limits<int>::max())
        : _workers(workers)
        , _lines(lines)
        , _count(std::clamp(static_cast<int>(static_cast<long long>(lines) * pixelsPerLine / MinPixels), 1,
              std::max(1, std::min({ workers.Count() * PerWorker, lines, most }))))
    {
    }

    int Count() const { return _count; }
    int Begin(int band) const { return static_cast<int>(static_cast<long long>(_lines) * band / _count); }
    int End(int band) const { return Begin(band + 1); }

    // Calls work(band, begin, end) for every band at once and returns when all are done.
    template <class Work> void Run(Work&& work) const
    {
        if (_count == 1) {
            work(0, 0, _lines);
            return;
        }
        std::atomic<int> next = 0;
        _workers.Run(std::min(_count, _workers.Count()), [&](int) {
            for (int band = next++; band < _count; band = next++)
                work(band, Begin(band), End(band));
        });
    }

private:
    Workers& _workers;
    int _lines;
    int _count;
};

} // namespace Tools::Pipeline::Detail
