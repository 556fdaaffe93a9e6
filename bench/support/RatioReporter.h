#pragma once

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Tintara::Bench {

// One figure of a benchmark binary: a run's time as a multiple of a baseline run of the same binary,
// and the most it may be, if it has a goal.
struct Ratio {
    std::string Name;
    std::string Baseline;
    std::optional<double> Goal;
};

// Prints, after the usual table, every ratio of the binary: ratios hold across machines better than
// times. Each time is the median of the repetitions (--benchmark_repetitions), so one disturbed
// repetition on a loaded machine does not make the figure. One line a ratio:
//   ratio: BM_X = 1.23 x BM_Baseline (goal at most 1.3: met)
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Every run of the binary against one baseline, without goals.
    explicit RatioReporter(std::string baseline)
        : _baseline(std::move(baseline))
    {
    }
    explicit RatioReporter(std::vector<Ratio> ratios)
        : _ratios(std::move(ratios))
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& run : runs) {
            if (run.error_occurred)
                continue;
            // Wall-clock benchmarks are named ".../real_time"; ratios name them as they are written.
            std::string name = run.run_name.str();
            if (constexpr std::string_view suffix = "/real_time"; name.ends_with(suffix))
                name.resize(name.size() - suffix.size());
            // In seconds: a run and its baseline may report in different units.
            const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.run_type == Run::RT_Iteration)
                _samples[name].push_back(seconds);
            else if (run.aggregate_name == "median")
                _aggregateMedians[name] = seconds;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::vector<Ratio> ratios = _ratios;
        if (!_baseline.empty()) {
            std::set<std::string> names;
            for (const auto& [name, samples] : _samples)
                names.insert(name);
            for (const auto& [name, median] : _aggregateMedians)
                names.insert(name);
            for (const auto& name : names)
                if (name != _baseline)
                    ratios.push_back({ name, _baseline, std::nullopt });
        }
        for (const auto& ratio : ratios) {
            const auto time = Median(ratio.Name), baseline = Median(ratio.Baseline);
            if (!time || !baseline || *baseline <= 0)
                continue;
            const double value = *time / *baseline;
            char figure[32];
            std::snprintf(figure, sizeof figure, "%.3g", value);
            std::cout << "ratio: " << ratio.Name << " = " << figure << " x " << ratio.Baseline;
            if (ratio.Goal)
                std::cout << " (goal at most " << *ratio.Goal << ": " << (value <= *ratio.Goal ? "met" : "NOT met")
                          << ")";
            std::cout << "\n";
        }
    }

private:
    // Repetitions share the benchmark's name; the median of their times, or the library's own median
    // when only aggregates are reported.
    std::optional<double> Median(const std::string& name) const
    {
        if (const auto found = _aggregateMedians.find(name); found != _aggregateMedians.end())
            return found->second;
        const auto found = _samples.find(name);
        if (found == _samples.end() || found->second.empty())
            return std::nullopt;
        std::vector<double> sorted = found->second;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }

    std::string _baseline;
    std::vector<Ratio> _ratios;
    std::map<std::string, std::vector<double>> _samples;
    std::map<std::string, double> _aggregateMedians;
};

} // namespace Tintara::Bench
