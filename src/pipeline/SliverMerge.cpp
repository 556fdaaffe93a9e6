#include "pipeline/SliverMerge.h"

#include "pipeline/DistanceRows.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <numeric>
#include <span>

namespace Tools::Pipeline::Detail {

namespace {

constexpr int MaxRounds = 2;
// What a frontier pixel costs against a pixel of a plain pass, to size the chunks of a step.
constexpr int FrontierWork = 8;

struct UnionFind {
    explicit UnionFind(int n)
        : Parent(n)
    {
        std::iota(Parent.begin(), Parent.end(), 0);
    }
    int Find(int a)
    {
        while (Parent[a] != a)
            a = Parent[a] = Parent[Parent[a]];
        return a;
    }
    std::vector<int> Parent;
};

int LineReach(const Grid& grid, const SegmentOptions& options)
{
    return options.LineReach > 0 ? options.LineReach : std::max(3, std::max(grid.Width, grid.Height) / 200);
}

// The bands' lists one after another, in band order: what one pass over the rows would have listed.
template <class T> std::vector<T> InOrder(std::vector<std::vector<T>>& parts)
{
    std::size_t total = 0;
    for (const auto& part : parts)
        total += part.size();
    std::vector<T> all;
    all.reserve(total);
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The nearest region of every line pixel, found by growing each region up to reach steps into the
// lines; -1 where no region is that close (the inside of thick ink). Within a step a pixel goes to
// the first pixel of the frontier (in the order the frontier was reached, each pixel's neighbours
// left, right, up, down) that touches it, so the result does not depend on the number of threads.
const Buffer<int>& Owners(const Grid& grid, const Buffer<int>& labels, int reach, Workers& workers, Scratch& scratch)
{
    const int w = grid.Width, h = grid.Height;
    Buffer<int>& owner = scratch.Owner;
    Buffer<int>& claim = scratch.Ints[0]; // the first frontier position (times 4, plus the side) to reach a pixel
    owner.resize(grid.Count());
    claim.resize(grid.Count());
    const Bands bands(workers, h, w);
    std::vector<std::vector<int>> parts(bands.Count());
    bands.Run([&](int band, int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            for (int x = 0; x < w; ++x) {
                const int i = y * w + x;
                owner[i] = labels[i];
                claim[i] = std::numeric_limits<int>::max();
                if (labels[i] < 0)
                    continue;
                if ((x > 0 && labels[i - 1] == Barrier) || (x + 1 < w && labels[i + 1] == Barrier)
                    || (y > 0 && labels[i - w] == Barrier) || (y + 1 < h && labels[i + w] == Barrier))
                    parts[band].push_back(i);
            }
        }
    });
    std::vector<int> frontier = InOrder(parts);
    const Neighbours neighbours(grid);
    for (int step = 0; step < reach && !frontier.empty(); ++step) {
        const Bands chunks(workers, static_cast<int>(frontier.size()), FrontierWork);
        parts.assign(chunks.Count(), {});
        if (chunks.Count() == 1) {
            for (const int p : frontier) {
                neighbours.Each(p, [&](int, int n) {
                    if (owner[n] == Barrier) {
                        owner[n] = owner[p];
                        parts[0].push_back(n);
                    }
                });
            }
            frontier.swap(parts[0]);
            continue;
        }
        chunks.Run([&](int, int k0, int k1) {
            for (int k = k0; k < k1; ++k) {
                neighbours.Each(frontier[k], [&](int side, int n) {
                    if (owner[n] != Barrier)
                        return;
                    std::atomic_ref<int> first(claim[n]);
                    int seen = first.load(std::memory_order_relaxed);
                    while (4 * k + side < seen
                        && !first.compare_exchange_weak(seen, 4 * k + side, std::memory_order_relaxed)) { }
                });
            }
        });
        chunks.Run([&](int chunk, int k0, int k1) {
            for (int k = k0; k < k1; ++k) {
                const int p = frontier[k];
                neighbours.Each(p, [&](int side, int n) {
                    if (claim[n] == 4 * k + side) {
                        owner[n] = owner[p];
                        parts[chunk].push_back(n);
                    }
                });
            }
        });
        frontier = InOrder(parts);
    }
    bands.Run([&](int, int y0, int y1) {
        for (int i = y0 * w; i < y1 * w; ++i)
            owner[i] = std::max(owner[i], -1);
    });
    return owner;
}

struct Border {
    int Neighbour;
    int Length; // pixel pairs shared
};

// The borders of the small regions (the only ones a round looks at), each region's neighbours in
// increasing order.
class SmallBorders {
public:
    SmallBorders(
        const Grid& grid, const Buffer<int>& owner, const std::vector<int>& small, int regionCount, Workers& workers)
    {
        std::vector<int> smallIndex(regionCount, -1);
        for (std::size_t k = 0; k < small.size(); ++k)
            smallIndex[small[k]] = static_cast<int>(k);
        const int w = grid.Width, h = grid.Height;
        const Bands bands(workers, h, w);
        std::vector<std::vector<std::uint64_t>> parts(bands.Count());
        bands.Run([&](int band, int y0, int y1) {
            auto pair = [&](int a, int b) {
                if (a < 0 || b < 0 || a == b)
                    return;
                if (smallIndex[a] >= 0)
                    parts[band].push_back(std::uint64_t(smallIndex[a]) << 32 | std::uint32_t(b));
                if (smallIndex[b] >= 0)
                    parts[band].push_back(std::uint64_t(smallIndex[b]) << 32 | std::uint32_t(a));
            };
            for (int y = y0; y < y1; ++y) {
                for (int x = 0; x < w; ++x) {
                    const int i = y * w + x;
                    if (x + 1 < w)
                        pair(owner[i], owner[i + 1]);
                    if (y + 1 < h)
                        pair(owner[i], owner[i + w]);
                }
            }
        });
        std::vector<std::uint64_t> keys = InOrder(parts);
        std::ranges::sort(keys);
        _first.assign(small.size() + 1, 0);
        for (std::size_t k = 0; k < keys.size();) {
            std::size_t end = k;
            while (end < keys.size() && keys[end] == keys[k])
                ++end;
            _entries.push_back({ static_cast<int>(keys[k] & 0xFFFFFFFFu), static_cast<int>(end - k) });
            ++_first[(keys[k] >> 32) + 1];
            k = end;
        }
        std::partial_sum(_first.begin(), _first.end(), _first.begin());
    }

    // The borders of small region number k of the list given.
    std::span<const Border> Of(std::size_t k) const
    {
        return { _entries.data() + _first[k], static_cast<std::size_t>(_first[k + 1] - _first[k]) };
    }

private:
    std::vector<int> _first;
    std::vector<Border> _entries;
};

// The class a sliver joins: of its neighbours' classes (other than its own, ink left out), the one
// it shares the longest border with; on a tie the lowest. -1 when there is none.
int LongestBorderClass(std::span<const Border> borders, int sliver, UnionFind& joined, const std::vector<char>& ink,
    std::vector<Border>& byClass)
{
    byClass.clear();
    const int own = joined.Find(sliver);
    for (const Border& border : borders) {
        if (ink[border.Neighbour])
            continue;
        if (const int of = joined.Find(border.Neighbour); of != own)
            byClass.push_back({ of, border.Length });
    }
    std::ranges::sort(byClass, {}, &Border::Neighbour);
    int best = -1, bestLength = 0;
    for (std::size_t k = 0; k < byClass.size();) {
        int length = 0;
        const int of = byClass[k].Neighbour;
        for (; k < byClass.size() && byClass[k].Neighbour == of; ++k)
            length += byClass[k].Length;
        if (best < 0 || length > bestLength) {
            best = of;
            bestLength = length;
        }
    }
    return best;
}

// Erases the line pixels (and their anti-aliased rims) that lie between two regions now joined,
// keeping every line that still separates different regions.
void EraseJoinedLines(const Grid& grid, std::vector<std::uint8_t>& darkness, const Buffer<int>& owner,
    UnionFind& joined, const std::vector<char>& mergedClass, int reach, Workers& workers, Scratch& scratch)
{
    Buffer<std::uint8_t>& between = scratch.Masks[0];
    Buffer<std::uint8_t>& apart = scratch.Masks[1];
    between.resize(grid.Count());
    apart.resize(grid.Count());
    std::vector<int> rootOf(joined.Parent.size());
    for (std::size_t r = 0; r < rootOf.size(); ++r)
        rootOf[r] = joined.Find(static_cast<int>(r));
    auto classOf = [&](int i) { return owner[i] >= 0 ? rootOf[owner[i]] : -1; };
    const int w = grid.Width, h = grid.Height;
    const Bands bands(workers, h, w);
    // Each pixel marks itself from the pairs it is part of, so bands write only their own pixels.
    bands.Run([&](int, int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            for (int x = 0; x < w; ++x) {
                const int i = y * w + x;
                between[i] = apart[i] = 0;
                auto pair = [&](int j) {
                    const int a = owner[i], b = owner[j];
                    if (a == b)
                        return;
                    if (a >= 0 && b >= 0 && classOf(i) == classOf(j))
                        between[i] = 1;
                    else
                        apart[i] = 1;
                };
                if (x > 0)
                    pair(i - 1);
                if (x + 1 < w)
                    pair(i + 1);
                if (y > 0)
                    pair(i - w);
                if (y + 1 < h)
                    pair(i + w);
            }
        }
    });
    const SquaredDistanceRows toBetween(w, h, between.data(), workers, scratch.Ints[0]),
        toApart(w, h, apart.data(), workers, scratch.Ints[1]);
    bands.Run([&](int, int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            if (toBetween.NearestInColumns(y) > reach)
                continue;
            for (int x = 0, i = y * w; x < w; ++x, ++i) {
                if (darkness[i] == 0 || owner[i] < 0 || !mergedClass[classOf(i)])
                    continue;
                if (toBetween.IsWithin(x, y, reach) && !toApart.IsWithin(x, y, reach))
                    darkness[i] = 0;
            }
        }
    });
}

// One round; false when no region was too small (darkness is then unchanged).
bool MergeRound(const Grid& grid, std::vector<std::uint8_t>& darkness, const SegmentOptions& options,
    const Regions& regions, Workers& workers, Scratch& scratch)
{
    const Buffer<int>& labels = regions.Labels;
    const std::vector<int>& sizes = regions.Sizes;
    const int count = static_cast<int>(sizes.size());
    std::vector<int> small;
    for (int r = 0; r < count; ++r) {
        if (IsTooSmall(options, sizes[r], regions.Radii[r]))
            small.push_back(r);
    }
    if (small.empty() || count < 2)
        return false;
    std::ranges::sort(small, {}, [&](int r) { return sizes[r]; });

    const int reach = LineReach(grid, options);
    const Buffer<int>& owner = Owners(grid, labels, reach, workers, scratch);
    const SmallBorders borders(grid, owner, small, count, workers);
    UnionFind joined(count);
    std::vector<char> ink(count, 0), mergedClass(count, 0);
    std::vector<Border> byClass;
    bool joinedAny = false;
    for (std::size_t k = 0; k < small.size(); ++k) {
        const int s = small[k];
        // Walled in by one neighbour, or by ink too thick to see across: it becomes part of the ink.
        const int target = borders.Of(k).size() <= 1 ? -1 : LongestBorderClass(borders.Of(k), s, joined, ink, byClass);
        if (target < 0) {
            ink[s] = 1;
            continue;
        }
        joined.Parent[joined.Find(s)] = target;
        mergedClass[target] = 1;
        joinedAny = true;
    }
    if (joinedAny)
        EraseJoinedLines(grid, darkness, owner, joined, mergedClass, reach, workers, scratch);
    Bands(workers, grid.Height, grid.Width).Run([&](int, int y0, int y1) {
        for (int i = y0 * grid.Width; i < y1 * grid.Width; ++i) {
            if (labels[i] >= 0 && ink[labels[i]])
                darkness[i] = 255;
        }
    });
    return true;
}

} // namespace

bool IsTooSmall(const SegmentOptions& options, int pixels, float radius)
{
    return pixels < options.MinRegionPixels || radius < options.MinInteriorRadius;
}

Regions MergeSmallRegions(const Grid& grid, std::vector<std::uint8_t>& darkness, const SegmentOptions& options,
    Workers& workers, Scratch& scratch)
{
    Regions regions;
    FindRegions(grid, darkness, options, workers, scratch, regions);
    for (int round = 0; round < MaxRounds; ++round) {
        if (!MergeRound(grid, darkness, options, regions, workers, scratch))
            break;
        FindRegions(grid, darkness, options, workers, scratch, regions);
    }
    return regions;
}

} // namespace Tools::Pipeline::Detail
