// Whole-app timings, each beside a baseline measured the same way in the same run.
#include "AppRun.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

using Tintara::Testing::AppRun;

// Starts the app on a fresh data folder and runs `script`; a failed run fails the benchmark.
void RunFresh(benchmark::State& state, const std::string& script, const std::vector<std::string>& arguments = {})
{
    for (auto _ : state) {
        state.PauseTiming();
        AppRun run;
        run.Arguments = arguments;
        state.ResumeTiming();
        const auto result = run.Play(script);
        if (result.ExitCode != 0) {
            state.SkipWithError(("exit code " + std::to_string(result.ExitCode)).c_str());
            break;
        }
    }
}

// Baseline: the binary starts, prints its usage and exits, building nothing.
void BM_ProcessStartBaseline(benchmark::State& state)
{
    RunFresh(state, "", { "--help" });
}
BENCHMARK(BM_ProcessStartBaseline)->Unit(benchmark::kMicrosecond)->UseRealTime();

// First install: every shared object built, the first frame presented, the normal quit path.
void BM_ColdStartToFirstFrame(benchmark::State& state)
{
    RunFresh(state, "screen 360x640\nwait 1\nquit\n");
}
BENCHMARK(BM_ColdStartToFirstFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same start with only the first 45 pictures of the catalogue: start-up must not grow much
// with the catalogue's size.
void BM_ColdStartToFirstFrame45Pictures(benchmark::State& state)
{
    Tintara::Testing::LinkedAssets assets;
    const std::filesystem::path catalogue = assets.OwnFolder("catalogue");
    const std::filesystem::path shipped = std::filesystem::path(TINTARA_TEST_ASSETS) / "catalogue";
    for (const char* name : { "categories.json", "quality.json" })
        std::filesystem::copy_file(shipped / name, catalogue / name);
    std::ifstream in(shipped / "pictures.json");
    nlohmann::json pictures = nlohmann::json::parse(in);
    auto& list = pictures["pictures"];
    list.erase(list.begin() + std::min<std::ptrdiff_t>(45, std::ssize(list)), list.end());
    std::ofstream(catalogue / "pictures.json") << pictures.dump();
    RunFresh(state, "screen 360x640\nwait 1\nquit\n", { "--assets", assets.Path().string() });
}
BENCHMARK(BM_ColdStartToFirstFrame45Pictures)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

// A cold start against a bare process start; an idle frame against an empty frame loop.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    using Tintara::Bench::Ratio;
    Tintara::Bench::RatioReporter reporter({
        Ratio { "BM_ColdStartToFirstFrame", "BM_ProcessStartBaseline" },
        Ratio { "BM_IdleFrame", "BM_BareFrameBaseline" },
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
