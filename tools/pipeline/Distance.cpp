/*
 * Turns a mask into a map of Euclidean distances by working on squared distances, which can be
 * built up one axis at a time. DistanceToMask seeds a grid with 0 on the mask and Far elsewhere,
 * Rows replaces each value with the squared distance along its row, and ColumnsAndRoot adds the
 * vertical part and takes the root. The row pass must be complete before the column pass starts,
 * because a column reads results from every row.
 */
#include "pipeline/Distance.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

namespace Tools::Pipeline {

namespace {

// Large but finite: with infinity, intersect would subtract infinity from infinity for two
// unseeded pixels and get NaN. Without a mask pixel the final distance is its root, about 1e10.
constexpr float Far = 1e20f;

// One pass of the lower envelope of parabolas over f (squared distances along a line).
void Transform1D(const float* f, int n, float* out, std::vector<int>& v, std::vector<float>& z)
{
    v.resize(n);
    z.resize(n + 1);
    // Where the parabolas at q and p cross, for q > p. Zeros at 0 and 4 give (16 - 0) / 8 = 2, the
    // midpoint.
    auto intersect = [&](int q, int p) { return ((f[q] + float(q) * q) - (f[p] + float(p) * p)) / (2.0f * (q - p)); };
    int k = 0;
    v[0] = 0;
    z[0] = -std::numeric_limits<float>::infinity();
    z[1] = std::numeric_limits<float>::infinity();
    for (int q = 1; q < n; ++q) {
        float s = intersect(q, v[k]);
        // A parabola that the new one overtakes before its own stretch begins is nowhere lowest,
        // so it is dropped. z[0] is minus infinity, which ends the loop at k = 0.
        while (s <= z[k]) {
            --k;
            s = intersect(q, v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = std::numeric_limits<float>::infinity();
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < q)
            ++k;
        const float d = float(q - v[k]);
        out[q] = d * d + f[v[k]];
    }
}

// Runs rows(begin, end) over 0..count split across the cores.
template <class Rows> void InParallel(Cores cores, int count, Rows&& rows)
{
    const int threads
        = cores == Cores::One ? 1 : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 16);
    if (threads == 1 || count < 2) {
        rows(0, count);
        return;
    }
    std::vector<std::thread> pool;
    // Rounded up so that no item is left over: 10 items on 4 threads run as 0..3, 3..6, 6..9 and
    // 9..10.
    const int chunk = (count + threads - 1) / threads;
    for (int begin = 0; begin < count; begin += chunk)
        pool.emplace_back([&rows, begin, end = std::min(count, begin + chunk)] { rows(begin, end); });
    for (std::thread& t : pool)
        t.join();
}

// Columns are handled in blocks that share cache lines, each block by one thread.
constexpr int ColumnBlock = 16;

void Rows(std::vector<float>& grid, int w, int h, Cores cores)
{
    InParallel(cores, h, [&](int begin, int end) {
        std::vector<int> v;
        // The result needs its own buffer, since Transform1D still reads earlier and later inputs
        // while it writes.
        std::vector<float> z, out(w);
        for (int y = begin; y < end; ++y) {
            float* row = &grid[static_cast<std::size_t>(y) * w];
            Transform1D(row, w, out.data(), v, z);
            std::copy(out.begin(), out.end(), row);
        }
    });
}

void ColumnsAndRoot(std::vector<float>& grid, int w, int h, Cores cores)
{
    InParallel(cores, (w + ColumnBlock - 1) / ColumnBlock, [&](int begin, int end) {
        std::vector<int> v;
        std::vector<float> z, columns(static_cast<std::size_t>(ColumnBlock) * h), out(h);
        for (int block = begin; block < end; ++block) {
            // The last block may be narrower: 100 columns make 7 blocks, the last with n = 4.
            const int x0 = block * ColumnBlock, n = std::min(ColumnBlock, w - x0);
            for (int y = 0; y < h; ++y)
                for (int k = 0; k < n; ++k)
                    columns[static_cast<std::size_t>(k) * h + y] = grid[static_cast<std::size_t>(y) * w + x0 + k];
            for (int k = 0; k < n; ++k) {
                float* column = &columns[static_cast<std::size_t>(k) * h];
                Transform1D(column, h, out.data(), v, z);
                std::copy(out.begin(), out.end(), column);
            }
            for (int y = 0; y < h; ++y)
                for (int k = 0; k < n; ++k)
                    grid[static_cast<std::size_t>(y) * w + x0 + k]
                        = std::sqrt(columns[static_cast<std::size_t>(k) * h + y]);
        }
    });
}

} // namespace

std::vector<float> DistanceToMask(int width, int height, const std::vector<std::uint8_t>& mask, Cores cores)
{
    const std::size_t count = static_cast<std::size_t>(width) * height;
    std::vector<float> grid(count);
    for (std::size_t i = 0; i < count; ++i)
        grid[i] = mask[i] ? 0.0f : Far;
    Rows(grid, width, height, cores);
    ColumnsAndRoot(grid, width, height, cores);
    return grid;
}

} // namespace Tools::Pipeline
