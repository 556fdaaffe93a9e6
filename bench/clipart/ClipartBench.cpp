// One drawing to a shipped 2048-pixel picture (flatten, draw, edges, segment with the fingertip
// rule, encode and write), against flattening and drawing it alone.
#include "RatioReporter.h"
#include "clipart/Import.h"
#include "clipart/Raster.h"
#include "pipeline/Files.h"
#include "pipeline/TextureSet.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Shared by both benchmarks, so the import and its baseline work at the same picture size.
constexpr int Side = 2048;
const fs::path Drawing = fs::path(TINTARA_TEST_DATA) / "clipart" / "scene.svg";

Tools::Pipeline::QualityRules Rules()
{
    std::ifstream in(fs::path(TINTARA_TEST_ASSETS) / "catalogue" / "quality.json");
    std::stringstream text;
    text << in.rdbuf();
    return *Tools::Pipeline::ParseQualityRules(text.str());
}

// Baseline: the drawing flattened and drawn at the picture's size, nothing more.
void BM_RasteriseBaseline(benchmark::State& state)
{
    // Read once before the loop, so the baseline holds no disk access; the import below is handed
    // the path instead.
    const auto bytes = *Tools::Pipeline::ReadBytes(Drawing);
    for (auto _ : state) {
        const auto flat = Tools::Clipart::FlattenDrawing(bytes);
        auto raster = Tools::Clipart::Rasterise(*flat, Side, Tools::Clipart::Margin);
        benchmark::DoNotOptimize(raster);
    }
}
BENCHMARK(BM_RasteriseBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each iteration writes picture 1 to the same folder, so the output doesn't pile up. A failed
// import skips the write, and the break still leads to the clean-up after the loop.
void BM_ImportDrawing(benchmark::State& state)
{
    const auto rules = Rules();
    const fs::path out = fs::temp_directory_path() / "tintara_bench_clipart";
    for (auto _ : state) {
        const auto imported = Tools::Clipart::ImportDrawing(Drawing, rules, Side, Tools::Pipeline::Cores::All);
        if (!imported || !Tools::Pipeline::WriteTextureSet(out, 1, imported->Picture)) {
            state.SkipWithError("the import failed");
            break;
        }
    }
    fs::remove_all(out);
}
// Wall-clock time matters here: the import may use all cores, and the library's default CPU time
// covers the main thread only.
BENCHMARK(BM_ImportDrawing)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The name must match the registered one, which BENCHMARK takes from the function.
    Tintara::Bench::RatioReporter reporter("BM_RasteriseBaseline");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
