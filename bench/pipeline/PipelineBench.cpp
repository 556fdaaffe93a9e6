// `tintara-cli segment` on a 2048-pixel catalogue picture (ring mandala, id 44) with the catalogue's
// fingertip rule, whole and by stage, against the command's file work alone (decode the line art,
// encode and write the three files).
#include "RatioReporter.h"
#include "linegen/Design.h"
#include "pipeline/Labels.h"
#include "pipeline/Quality.h"
#include "pipeline/Segmenter.h"
#include "pipeline/SliverMerge.h"
#include "pipeline/TextureSet.h"
#include "platform/image/Codec.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
namespace Pipeline = Tools::Pipeline;
using Platform::Image::Image;

// Times the segmentation of one generated drawing, whole and stage by stage, beside a baseline
// that only decodes and writes files. All benchmarks start from the picture LineArt() keeps, and
// the file benchmarks decode its PNG form. main gives the baseline's name to the reporter, which
// divides the other times by it, so a filter that leaves the baseline out yields no ratios. The
// two benchmarks that write files share the folder Out, which main removes after the run.
constexpr int Side = 2048;
const fs::path Out = fs::temp_directory_path() / "tintara_bench_pipeline";

// The static local is drawn on the first call only, so every benchmark of a run works on the same
// pixels.
const Image& LineArt()
{
    static const Image image = [] {
        for (const Tools::LineGen::Design& design : Tools::LineGen::AllDesigns()) {
            if (design.Name != "ornament_rings")
                continue;
            Tools::LineGen::Canvas canvas(Side);
            Tools::LineGen::Random random(2);
            design.Draw(canvas, random);
            return canvas.ToImage();
        }
        // Reached only when no design has the name above; callers then get an empty image, not an
        // error.
        return Image {};
    }();
    return image;
}

const Platform::Image::Bytes& LineArtPng()
{
    // Encoded once per process, so later passes of a loop that calls this pay for decoding alone.
    static const Platform::Image::Bytes bytes = *Platform::Image::EncodePng(LineArt());
    return bytes;
}

// The options `segment --rules assets/catalogue/quality.json` uses at this size.
Pipeline::SegmentOptions CatalogueOptions()
{
    std::ifstream in(fs::path(TINTARA_BENCH_ASSETS) / "catalogue" / "quality.json");
    std::stringstream text;
    text << in.rdbuf();
    // The rules are resolved for Side, so this has to stay the size LineArt() is drawn at.
    return Pipeline::ParseQualityRules(text.str())->ForSide(Side);
}

void BM_DecodeAndWriteBaseline(benchmark::State& state)
{
    // Segmented before the loop: the baseline needs a result to write but must not count the time
    // of making it.
    const auto segmented = *Pipeline::Segment(LineArt(), CatalogueOptions());
    for (auto _ : state) {
        auto decoded = Platform::Image::DecodeImage(LineArtPng());
        benchmark::DoNotOptimize(decoded);
        // A run marked with an error is left out of the reporter's samples; if this one fails, no
        // ratio is printed.
        if (!Pipeline::WriteTextureSet(Out, 1, segmented))
            state.SkipWithError("cannot write the texture set");
    }
}
// Wall time, because work on other threads does not show in the CPU time of the benchmark's own
// thread. It adds "/real_time" to the reported name, which the reporter strips before comparing
// names.
BENCHMARK(BM_DecodeAndWriteBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the command does: decode, segment, write.
void BM_SegmentCommand(benchmark::State& state)
{
    // Parsed outside the loop, so reading the rules file is not part of the command's time.
    const auto options = CatalogueOptions();
    for (auto _ : state) {
        const auto decoded = Platform::Image::DecodeImage(LineArtPng());
        const auto segmented = Pipeline::Segment(*decoded, options);
        if (!segmented || !Pipeline::WriteTextureSet(Out, 1, *segmented))
            state.SkipWithError("the command failed");
    }
}
BENCHMARK(BM_SegmentCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

// No decoding or writing here, so the gap to BM_SegmentCommand is the command's file work.
void BM_Segment(benchmark::State& state)
{
    const auto options = CatalogueOptions();
    for (auto _ : state)
        benchmark::DoNotOptimize(Pipeline::Segment(LineArt(), options));
}
BENCHMARK(BM_Segment)->Unit(benchmark::kMillisecond)->UseRealTime();

// Without the fingertip rule, as the photo import segments its pages.
void BM_SegmentDefaults(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Pipeline::Segment(LineArt(), {}));
}
BENCHMARK(BM_SegmentDefaults)->Unit(benchmark::kMillisecond)->UseRealTime();

// The stages.
void BM_StageDarkness(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Pipeline::Darkness(LineArt()));
}
BENCHMARK(BM_StageDarkness)->Unit(benchmark::kMillisecond)->UseRealTime();

// The darkness, the label buffer and the workers are made once before the loop, so a pass times
// the labelling alone.
void BM_StageLabelRegions(benchmark::State& state)
{
    const auto darkness = Pipeline::Darkness(LineArt());
    const Pipeline::Detail::Grid grid { Side, Side };
    Pipeline::Detail::Buffer<int> labels;
    Pipeline::Detail::Workers workers(Pipeline::Cores::All);
    for (auto _ : state)
        benchmark::DoNotOptimize(Pipeline::Detail::LabelRegions(grid, darkness, 80, labels, workers));
}
BENCHMARK(BM_StageLabelRegions)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StageDistanceToMask(benchmark::State& state)
{
    const auto darkness = Pipeline::Darkness(LineArt());
    std::vector<std::uint8_t> lines(darkness.size());
    // Turns darkness into a 0 or 1 mask at the threshold the labelling stage is given: 79 becomes
    // 0, 80 becomes 1.
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i] = darkness[i] >= 80 ? 1 : 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(Pipeline::DistanceToMask(Side, Side, lines));
}
BENCHMARK(BM_StageDistanceToMask)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StageMergeSmallRegions(benchmark::State& state)
{
    const auto options = CatalogueOptions();
    const auto darkness = Pipeline::Darkness(LineArt());
    const Pipeline::Detail::Grid grid { Side, Side };
    for (auto _ : state) {
        // A fresh copy for each pass, so none starts from what the previous one left behind. The
        // copy, the workers and the scratch memory are made inside the loop and count towards the
        // time.
        auto merged = darkness;
        Pipeline::Detail::Workers workers(options.Spread);
        Pipeline::Detail::Scratch scratch;
        benchmark::DoNotOptimize(Pipeline::Detail::MergeSmallRegions(grid, merged, options, workers, scratch));
    }
}
BENCHMARK(BM_StageMergeSmallRegions)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Tintara::Bench::RatioReporter reporter("BM_DecodeAndWriteBaseline");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Harmless when a filter ran no writing benchmark, since remove_all does nothing for a missing
    // path.
    fs::remove_all(Out);
    return 0;
}
