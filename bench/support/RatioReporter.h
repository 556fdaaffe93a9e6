#pragma once

#include <benchmark/benchmark.h>
#include <iostream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Tintara::Bench {

// Prints every run's time as a multiple of a baseline run of the same binary, after the usual
// table: ratios hold across machines better than times.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::string baseline)
        : _baseline(std::move(baseline))
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration)
                _times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto baseline = _times.find(_baseline);
        if (baseline == _times.end() || baseline->second <= 0)
            return;
        for (const auto& [name, time] : _times)
            std::cout << name << ": " << time / baseline->second << " x " << _baseline << "\n";
    }

private:
    std::string _baseline;
    std::map<std::string, double> _times;
};

} // namespace Tintara::Bench
