#include "pipeline/Regions.h"

#include "pipeline/DistanceRows.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Tools::Pipeline::Detail {

namespace {

// The least squared distance whose root passes the interior rule.
std::int64_t DeepEnough(double minRadius)
{
    auto passes = [&](std::int64_t squared) { return std::sqrt(static_cast<float>(squared)) >= minRadius; };
    std::int64_t squared = std::max<std::int64_t>(0, static_cast<std::int64_t>(minRadius * minRadius) - 2);
    while (!passes(squared))
        ++squared;
    return squared;
}

// The interior radius of each region, where it decides whether the region is too small: a region
// too small by its pixel count, or with one pixel deep enough, needs no more rows looked at, and a
// row with no other region is never made.
std::vector<float> InteriorRadii(
    const Grid& grid, const Regions& regions, const SegmentOptions& options, Workers& workers, Scratch& scratch)
{
    const int w = grid.Width;
    const int regionCount = static_cast<int>(regions.Sizes.size());
    const Buffer<int>& labels = regions.Labels;
    Buffer<std::uint8_t>& barrier = scratch.Masks[0];
    barrier.resize(grid.Count());
    const Bands bands(workers, grid.Height, w);
    bands.Run([&](int, int y0, int y1) {
        for (int i = y0 * w; i < y1 * w; ++i)
            barrier[i] = labels[i] < 0 ? 1 : 0;
    });
    const SquaredDistanceRows distances(w, grid.Height, barrier.data(), workers, scratch.Ints[0]);
    if (distances.IsEmpty())
        return std::vector<float>(regionCount, UnreachableDistance);
    const std::int64_t deepEnough = DeepEnough(options.MinInteriorRadius);
    // Settled: too small by count, or deep enough. Bands settle regions for one another.
    std::vector<std::uint8_t> settled(regionCount);
    for (int r = 0; r < regionCount; ++r)
        settled[r] = regions.Sizes[r] < options.MinRegionPixels ? 1 : 0;
    // The deepest squared distance of each region, taken row by row as the distances are made.
    std::vector<std::int64_t> deepest(regionCount, 0);
    bands.Run([&](int, int y0, int y1) {
        SquaredDistanceRows::Scratch rowScratch(w);
        std::vector<std::int64_t> row(w);
        std::int64_t runDeepest = 0;
        int of = Barrier;
        auto isSettled
            = [&](int r) { return std::atomic_ref<std::uint8_t>(settled[r]).load(std::memory_order_relaxed) != 0; };
        // One shared update a run of a region, not a pixel.
        auto flush = [&] {
            if (of < 0)
                return;
            std::atomic_ref<std::int64_t> shared(deepest[of]);
            std::int64_t seen = shared.load(std::memory_order_relaxed);
            while (runDeepest > seen && !shared.compare_exchange_weak(seen, runDeepest, std::memory_order_relaxed)) { }
            if (runDeepest >= deepEnough)
                std::atomic_ref<std::uint8_t>(settled[of]).store(1, std::memory_order_relaxed);
        };
        for (int y = y0; y < y1; ++y) {
            const int* rowLabels = &labels[static_cast<std::size_t>(y) * w];
            bool needed = false;
            for (int x = 0; x < w && !needed; ++x)
                needed = rowLabels[x] >= 0 && (x == 0 || rowLabels[x] != rowLabels[x - 1]) && !isSettled(rowLabels[x]);
            if (!needed)
                continue;
            distances.Row(y, rowScratch, row.data());
            for (int x = 0; x < w; ++x) {
                if (rowLabels[x] != of) {
                    flush();
                    of = rowLabels[x];
                    runDeepest = 0;
                }
                runDeepest = std::max(runDeepest, row[x]);
            }
            flush();
            of = Barrier;
        }
    });
    // The root of the deepest square is the deepest root: the same figure, one root a region.
    std::vector<float> radii(regionCount);
    for (int r = 0; r < regionCount; ++r)
        radii[r] = std::sqrt(static_cast<float>(deepest[r]));
    return radii;
}

} // namespace

void FindRegions(const Grid& grid, const std::vector<std::uint8_t>& darkness, const SegmentOptions& options,
    Workers& workers, Scratch& scratch, Regions& regions)
{
    regions.Sizes = LabelRegions(grid, darkness, options.BarrierDarkness, regions.Labels, workers);
    const int count = static_cast<int>(regions.Sizes.size());
    // Without an interior rule no radius can make a region too small.
    regions.Radii = options.MinInteriorRadius > 0 ? InteriorRadii(grid, regions, options, workers, scratch)
                                                  : std::vector<float>(count, 0.0f);
}

} // namespace Tools::Pipeline::Detail
