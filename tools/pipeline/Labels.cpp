/*
 * Splits a darkness map into connected light regions separated by dark barrier pixels, and
 * measures how roomy each region is. LabelRegions fills the label map and returns pixel counts
 * indexed by region number; InteriorRadii then reads those labels, so it must get the same map and
 * a count equal to the size of that list.
 */
#include "pipeline/Labels.h"

#include "pipeline/Distance.h"

#include <algorithm>

namespace Tools::Pipeline::Detail {

std::vector<int> LabelRegions(
    const Grid& grid, const std::vector<std::uint8_t>& darkness, int barrierDarkness, std::vector<int>& labels)
{
    labels.assign(grid.Count(), Unlabelled);
    for (int i = 0; i < grid.Count(); ++i) {
        if (darkness[i] >= barrierDarkness)
            labels[i] = Barrier;
    }
    std::vector<int> sizes;
    std::vector<int> stack;
    for (int seed = 0; seed < grid.Count(); ++seed) {
        if (labels[seed] != Unlabelled)
            continue;
        const int region = static_cast<int>(sizes.size());
        int size = 0;
        labels[seed] = region;
        stack.push_back(seed);
        while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            ++size;
            ForEachNeighbour(grid, p, [&](int n) {
                if (labels[n] == Unlabelled) {
                    // Labelled when pushed, not when popped, so a pixel enters the stack once and
                    // is counted once.
                    labels[n] = region;
                    stack.push_back(n);
                }
            });
        }
        sizes.push_back(size);
    }
    return sizes;
}

// Takes the largest distance to a barrier within each region. The picture's edge is no barrier, so
// a region open to it is measured to its lines only.
std::vector<float> InteriorRadii(const Grid& grid, const std::vector<int>& labels, int regionCount, Cores cores)
{
    std::vector<std::uint8_t> barrier(grid.Count());
    for (int i = 0; i < grid.Count(); ++i)
        barrier[i] = labels[i] < 0 ? 1 : 0;
    const std::vector<float> distance = DistanceToMask(grid.Width, grid.Height, barrier, cores);
    std::vector<float> radii(regionCount, 0.0f);
    for (int i = 0; i < grid.Count(); ++i) {
        if (labels[i] >= 0)
            radii[labels[i]] = std::max(radii[labels[i]], distance[i]);
    }
    return radii;
}

} // namespace Tools::Pipeline::Detail
