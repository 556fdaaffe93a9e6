/*
 * Removes regions too small to use by editing the darkness map alone: a small region is either
 * joined to a neighbour by erasing the line between them, or filled with ink. Each round labels
 * the regions, lets them claim the nearby line pixels, measures the borders that then meet, and
 * picks a partner by border length. The labels are thrown away after a round, so the caller has to
 * label the edited map again.
 */
#include "pipeline/SliverMerge.h"

#include "pipeline/Distance.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <numeric>
#include <unordered_map>

namespace Tools::Pipeline::Detail {

namespace {

// The second round sees the regions as they are after the first one's joins and fills. Those still
// too small after it are left to the caller.
constexpr int MaxRounds = 2;

struct UnionFind {
    explicit UnionFind(int n)
        : Parent(n)
    {
        std::iota(Parent.begin(), Parent.end(), 0);
    }
    int Find(int a)
    {
        // Shortens the path while walking it: for the chain 3 -> 2 -> 1 -> 0, Find(3) points 3 at
        // 1 and then returns 0. Lookups therefore write to Parent.
        while (Parent[a] != a)
            a = Parent[a] = Parent[Parent[a]];
        return a;
    }
    std::vector<int> Parent;
};

int LineReach(const Grid& grid, const SegmentOptions& options)
{
    // A longer side of 4000 gives a reach of 20; one of 500 would give 2 and is raised to 3.
    return options.LineReach > 0 ? options.LineReach : std::max(3, std::max(grid.Width, grid.Height) / 200);
}

// The nearest region of every line pixel, found by growing each region up to reach steps into the
// lines; -1 where no region is that close (the inside of thick ink).
std::vector<int> Owners(const Grid& grid, const std::vector<int>& labels, int reach)
{
    std::vector<int> owner(labels);
    std::vector<int> frontier, next;
    for (int i = 0; i < grid.Count(); ++i) {
        if (labels[i] < 0)
            continue;
        // Only pixels beside a line can grow into it, so the rest of the region stays out of the
        // frontier.
        bool touchesLine = false;
        ForEachNeighbour(grid, i, [&](int n) { touchesLine = touchesLine || labels[n] == Barrier; });
        if (touchesLine)
            frontier.push_back(i);
    }
    for (int step = 0; step < reach && !frontier.empty(); ++step) {
        next.clear();
        for (const int p : frontier) {
            ForEachNeighbour(grid, p, [&](int n) {
                // The first region to arrive keeps the pixel. All regions advance one step at a
                // time, so that is a nearest one in steps.
                if (owner[n] == Barrier) {
                    owner[n] = owner[p];
                    next.push_back(n);
                }
            });
        }
        frontier.swap(next);
    }
    for (int& o : owner)
        o = std::max(o, -1);
    return owner;
}

// Calls visit(i, j) for every pair of horizontally or vertically adjacent pixels.
template <class Visit> void ForEachPair(const Grid& grid, Visit&& visit)
{
    for (int y = 0; y < grid.Height; ++y) {
        for (int x = 0; x < grid.Width; ++x) {
            const int i = y * grid.Width + x;
            if (x + 1 < grid.Width)
                visit(i, i + 1);
            if (y + 1 < grid.Height)
                visit(i, i + grid.Width);
        }
    }
}

using Borders = std::vector<std::map<int, int>>; // per region: neighbour -> shared border length

// Counts adjacent pixel pairs with different owners, in both directions so that the table is
// symmetric. Regions meet here only if their claims touched inside the line; a line wider than
// twice the reach keeps an unowned middle and gives no border.
Borders SharedBorders(const Grid& grid, const std::vector<int>& owner, int regionCount)
{
    Borders borders(regionCount);
    ForEachPair(grid, [&](int i, int j) {
        const int a = owner[i], b = owner[j];
        if (a >= 0 && b >= 0 && a != b) {
            ++borders[a][b];
            ++borders[b][a];
        }
    });
    return borders;
}

// Erases the line pixels (and their anti-aliased rims) that lie between two regions now joined,
// keeping every line that still separates different regions.
void EraseJoinedLines(const Grid& grid, std::vector<std::uint8_t>& darkness, const std::vector<int>& owner,
    UnionFind& joined, const std::vector<char>& mergedClass, int reach, Cores cores)
{
    std::vector<std::uint8_t> between(grid.Count(), 0), apart(grid.Count(), 0);
    // Roots are resolved once up front, since classOf runs for a great many pixels.
    std::vector<int> rootOf(joined.Parent.size());
    for (std::size_t r = 0; r < rootOf.size(); ++r)
        rootOf[r] = joined.Find(static_cast<int>(r));
    auto classOf = [&](int i) { return owner[i] >= 0 ? rootOf[owner[i]] : -1; };
    ForEachPair(grid, [&](int i, int j) {
        const int a = owner[i], b = owner[j];
        if (a == b)
            return;
        // "between" marks borders inside one joined class; "apart" marks borders between classes
        // or against unowned ink.
        if (a >= 0 && b >= 0 && classOf(i) == classOf(j))
            between[i] = between[j] = 1;
        else
            apart[i] = apart[j] = 1;
    });
    const std::vector<float> toBetween = DistanceToMask(grid.Width, grid.Height, between, cores);
    const std::vector<float> toApart = DistanceToMask(grid.Width, grid.Height, apart, cores);
    for (int i = 0; i < grid.Count(); ++i) {
        if (darkness[i] == 0 || owner[i] < 0 || !mergedClass[classOf(i)])
            continue;
        // Near a junction with a line that still separates regions, the second test keeps the ink,
        // so that line gets no gap. With no "apart" pixel at all the distance is huge and the test
        // passes.
        if (toBetween[i] <= reach && toApart[i] > reach)
            darkness[i] = 0;
    }
}

// One round; false when no region was too small.
bool MergeRound(const Grid& grid, std::vector<std::uint8_t>& darkness, const SegmentOptions& options)
{
    std::vector<int> labels;
    const std::vector<int> sizes = LabelRegions(grid, darkness, options.BarrierDarkness, labels);
    const int count = static_cast<int>(sizes.size());
    const std::vector<float> radii = InteriorRadii(grid, labels, count, options.Spread);
    std::vector<int> small;
    for (int r = 0; r < count; ++r) {
        if (IsTooSmall(options, sizes[r], radii[r]))
            small.push_back(r);
    }
    if (small.empty() || count < 2)
        return false;
    // Smallest first, so that later and larger regions already see these joins through Find.
    std::ranges::sort(small, {}, [&](int r) { return sizes[r]; });

    const int reach = LineReach(grid, options);
    const std::vector<int> owner = Owners(grid, labels, reach);
    const Borders borders = SharedBorders(grid, owner, count);
    UnionFind joined(count);
    std::vector<char> ink(count, 0), mergedClass(count, 0);
    bool changed = false, joinedAny = false;
    for (const int s : small) {
        // With a single neighbour, such as a small loop drawn inside one region, the region is
        // filled instead of having its outline erased.
        if (borders[s].size() <= 1) {
            ink[s] = 1;
            changed = true;
            continue;
        }
        std::map<int, int> byClass;
        for (const auto& [neighbour, length] : borders[s]) {
            if (!ink[neighbour] && joined.Find(neighbour) != joined.Find(s))
                byClass[joined.Find(neighbour)] += length;
        }
        // Walled in by ink too thick to see across: it becomes part of the ink.
        if (byClass.empty()) {
            ink[s] = 1;
            changed = true;
            continue;
        }
        const int target = std::ranges::max_element(byClass, {}, [](const auto& e) { return e.second; })->first;
        // The root is moved, not s itself, so regions that joined s earlier come along. The target
        // is a root of another class, so no cycle can form.
        joined.Parent[joined.Find(s)] = target;
        mergedClass[target] = 1;
        changed = joinedAny = true;
    }
    if (joinedAny)
        EraseJoinedLines(grid, darkness, owner, joined, mergedClass, reach, options.Spread);
    // Runs after the erasing, so ink has the last word on a pixel both steps touch.
    for (int i = 0; i < grid.Count(); ++i) {
        if (labels[i] >= 0 && ink[labels[i]])
            darkness[i] = 255;
    }
    return changed;
}

} // namespace

bool IsTooSmall(const SegmentOptions& options, int pixels, float radius)
{
    // Either limit is enough, and both are strict: with the default of 32, a region of exactly 32
    // pixels is kept. Segment filters by the same test after merging.
    return pixels < options.MinRegionPixels || radius < options.MinInteriorRadius;
}

void MergeSmallRegions(const Grid& grid, std::vector<std::uint8_t>& darkness, const SegmentOptions& options)
{
    for (int round = 0; round < MaxRounds; ++round) {
        if (!MergeRound(grid, darkness, options))
            return;
    }
}

} // namespace Tools::Pipeline::Detail
