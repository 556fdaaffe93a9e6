#include "pipeline/Labels.h"

#include <algorithm>

namespace Tools::Pipeline::Detail {

namespace {

// A stretch of light pixels of one row, columns [X0, X1).
struct Run {
    int Y;
    int X0;
    int X1;
};

// Union-find over runs in which an area's root is its first run.
int Find(std::vector<int>& parent, int a)
{
    while (parent[a] != a)
        a = parent[a] = parent[parent[a]];
    return a;
}

void Join(std::vector<int>& parent, int a, int b)
{
    a = Find(parent, a);
    b = Find(parent, b);
    if (a < b)
        parent[b] = a;
    else if (b < a)
        parent[a] = b;
}

// Calls join(a, b) for each run a of one row and b of the row below that share a column.
template <class Joined>
void ForEachOverlap(const Run* above, int aboveCount, const Run* below, int belowCount, Joined&& join)
{
    int a = 0, b = 0;
    while (a < aboveCount && b < belowCount) {
        if (above[a].X1 <= below[b].X0) {
            ++a;
        } else if (below[b].X1 <= above[a].X0) {
            ++b;
        } else {
            join(a, b);
            if (above[a].X1 < below[b].X1)
                ++a;
            else
                ++b;
        }
    }
}

// The runs of a band of rows, joined within the band.
struct BandRuns {
    std::vector<Run> Runs;
    std::vector<int> RowFirst; // where each row's runs begin, and the end
    std::vector<int> Parent;

    void Scan(const Grid& grid, const std::vector<std::uint8_t>& darkness, int barrierDarkness, int y0, int y1)
    {
        const int w = grid.Width;
        for (int y = y0; y < y1; ++y) {
            RowFirst.push_back(static_cast<int>(Runs.size()));
            const std::uint8_t* row = &darkness[static_cast<std::size_t>(y) * w];
            for (int x = 0; x < w;) {
                while (x < w && row[x] >= barrierDarkness)
                    ++x;
                if (x == w)
                    break;
                const int x0 = x;
                while (x < w && row[x] < barrierDarkness)
                    ++x;
                Parent.push_back(static_cast<int>(Runs.size()));
                Runs.push_back({ y, x0, x });
            }
            if (y > y0) {
                const int above = RowFirst[RowFirst.size() - 2], below = RowFirst.back();
                ForEachOverlap(Runs.data() + above, below - above, Runs.data() + below,
                    static_cast<int>(Runs.size()) - below, [&](int a, int b) { Join(Parent, above + a, below + b); });
            }
        }
        RowFirst.push_back(static_cast<int>(Runs.size()));
    }
};

} // namespace

std::vector<int> LabelRegions(const Grid& grid, const std::vector<std::uint8_t>& darkness, int barrierDarkness,
    Buffer<int>& labels, Workers& workers)
{
    const Bands bands(workers, grid.Height, grid.Width);
    std::vector<BandRuns> parts(bands.Count());
    bands.Run([&](int band, int y0, int y1) { parts[band].Scan(grid, darkness, barrierDarkness, y0, y1); });
    // All runs in one forest, then the bands joined where they meet.
    std::vector<int> offset(parts.size() + 1, 0);
    for (std::size_t b = 0; b < parts.size(); ++b)
        offset[b + 1] = offset[b] + static_cast<int>(parts[b].Runs.size());
    std::vector<int> parent(offset.back());
    for (std::size_t b = 0; b < parts.size(); ++b) {
        for (std::size_t r = 0; r < parts[b].Parent.size(); ++r)
            parent[offset[b] + r] = offset[b] + parts[b].Parent[r];
    }
    for (std::size_t b = 1; b < parts.size(); ++b) {
        const BandRuns& upper = parts[b - 1];
        const BandRuns& lower = parts[b];
        const int above = upper.RowFirst[upper.RowFirst.size() - 2];
        const int aboveCount = upper.RowFirst.back() - above, belowCount = lower.RowFirst[1];
        ForEachOverlap(upper.Runs.data() + above, aboveCount, lower.Runs.data(), belowCount,
            [&](int a, int b2) { Join(parent, offset[b - 1] + above + a, offset[b] + b2); });
    }
    // A run's parent always comes before it, so one pass numbers the areas by their first runs.
    std::vector<int> regionOf(parent.size());
    std::vector<int> sizes;
    for (std::size_t r = 0; r < parent.size(); ++r) {
        const int root = parent[r] = parent[parent[r]];
        if (root == static_cast<int>(r)) {
            regionOf[r] = static_cast<int>(sizes.size());
            sizes.push_back(0);
        } else {
            regionOf[r] = regionOf[root];
        }
    }
    labels.resize(grid.Count());
    bands.Run([&](int band, int y0, int y1) {
        const BandRuns& part = parts[band];
        for (int y = y0; y < y1; ++y) {
            int* row = &labels[static_cast<std::size_t>(y) * grid.Width];
            int x = 0;
            for (int r = part.RowFirst[y - y0]; r < part.RowFirst[y - y0 + 1]; ++r) {
                const Run& run = part.Runs[r];
                std::fill(row + x, row + run.X0, Barrier);
                std::fill(row + run.X0, row + run.X1, regionOf[offset[band] + r]);
                x = run.X1;
            }
            std::fill(row + x, row + grid.Width, Barrier);
        }
    });
    for (std::size_t b = 0; b < parts.size(); ++b) {
        for (std::size_t r = 0; r < parts[b].Runs.size(); ++r)
            sizes[regionOf[offset[b] + r]] += parts[b].Runs[r].X1 - parts[b].Runs[r].X0;
    }
    return sizes;
}

} // namespace Tools::Pipeline::Detail
