#include "pipeline/Distance.h"

#include "pipeline/DistanceRows.h"
#include "pipeline/Parallel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tools::Pipeline {

namespace Detail {

SquaredDistanceRows::SquaredDistanceRows(
    int width, int height, const std::uint8_t* mask, Workers& workers, Buffer<int>& buffer)
    : _width(width)
    , _empty(false)
    , _vertical(nullptr)
{
    buffer.resize(static_cast<std::size_t>(width) * height);
    _vertical = buffer.data();
    // Farther than any real distance, small enough that its square fits.
    const int infinity = width + height;
    const int w = width;
    int* vertical = buffer.data();
    // Bands of whole rows (each band then takes the page faults of its own memory): first down each
    // column within the band, noting the band's first and last mask rows of every column...
    Bands bands(workers, height, width);
    constexpr int None = -1;
    std::vector<int> first(static_cast<std::size_t>(bands.Count()) * w, None), last(first.size(), None);
    bands.Run([&](int band, int y0, int y1) {
        int* top = &first[static_cast<std::size_t>(band) * w];
        int* bottom = &last[static_cast<std::size_t>(band) * w];
        for (int y = y0; y < y1; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * w;
            for (int x = 0; x < w; ++x) {
                if (mask[row + x]) {
                    vertical[row + x] = 0;
                    top[x] = top[x] == None ? y : top[x];
                    bottom[x] = y;
                } else {
                    vertical[row + x] = y == y0 ? infinity : std::min(vertical[row - w + x] + 1, infinity);
                }
            }
        }
    });
    if (std::ranges::all_of(first, [](int row) { return row == None; })) {
        _empty = true; // no column meets the mask
        _vertical = nullptr;
        return;
    }
    // ...then the nearest mask row above and below each band, from the bands beside it...
    std::vector<int> above(first.size(), None), below(first.size(), None);
    for (int band = 1; band < bands.Count(); ++band) {
        for (int x = 0; x < w; ++x) {
            const std::size_t k = static_cast<std::size_t>(band) * w + x;
            above[k] = last[k - w] != None ? last[k - w] : above[k - w];
        }
    }
    for (int band = bands.Count() - 2; band >= 0; --band) {
        for (int x = 0; x < w; ++x) {
            const std::size_t k = static_cast<std::size_t>(band) * w + x;
            below[k] = first[k + w] != None ? first[k + w] : below[k + w];
        }
    }
    // ...and last up each column within the band, taking those in.
    bands.Run([&](int band, int y0, int y1) {
        const int* up = &above[static_cast<std::size_t>(band) * w];
        const int* down = &below[static_cast<std::size_t>(band) * w];
        for (int y = y1 - 1; y >= y0; --y) {
            const std::size_t row = static_cast<std::size_t>(y) * w;
            for (int x = 0; x < w; ++x) {
                int d = vertical[row + x];
                if (up[x] != None)
                    d = std::min(d, y - up[x]);
                d = y + 1 < y1        ? std::min(d, vertical[row + w + x] + 1)
                    : down[x] != None ? std::min(d, down[x] - y)
                                      : d;
                vertical[row + x] = std::min(d, infinity);
            }
        }
    });
}

int SquaredDistanceRows::NearestInColumns(int y) const
{
    if (_empty)
        return std::numeric_limits<int>::max();
    const int* g = &_vertical[static_cast<std::size_t>(y) * _width];
    return *std::min_element(g, g + _width);
}

// Along the row the squared distance is the lower envelope of the parabolas (x - i)^2 + g(i)^2 over
// its columns i, g being the vertical distances: one pass forward builds it, one back reads it.
void SquaredDistanceRows::Row(int y, Scratch& scratch, std::int64_t* out) const
{
    const int n = _width;
    if (_empty) {
        std::fill(out, out + n, Unreachable);
        return;
    }
    const int* g = &_vertical[static_cast<std::size_t>(y) * n];
    int* sites = scratch.Sites.data();
    int* starts = scratch.Starts.data();
    auto at = [g](std::int64_t x, int i) { return (x - i) * (x - i) + std::int64_t(g[i]) * g[i]; };
    // The first x from which site u lies strictly below site i (i < u): one more than the floor of
    // their crossing. Both terms are exact in a double, and a quotient that is not an integer is off
    // one by at least 1 / (2 (u - i)), far more than its rounding error, so the floor is exact.
    auto after = [g](int i, int u) {
        const std::int64_t num
            = std::int64_t(u) * u - std::int64_t(i) * i + std::int64_t(g[u]) * g[u] - std::int64_t(g[i]) * g[i];
        const double crossing = static_cast<double>(num) / (2.0 * (u - i));
        const auto whole = static_cast<std::int64_t>(crossing); // towards zero, then down
        return (static_cast<double>(whole) > crossing ? whole - 1 : whole) + 1;
    };
    int q = 0;
    sites[0] = 0;
    starts[0] = 0;
    for (int u = 1; u < n; ++u) {
        while (q >= 0 && at(starts[q], sites[q]) > at(starts[q], u))
            --q;
        if (q < 0) {
            q = 0;
            sites[0] = u;
            continue;
        }
        const std::int64_t start = after(sites[q], u);
        if (start < n) {
            ++q;
            sites[q] = u;
            starts[q] = static_cast<int>(start);
        }
    }
    for (int x = n - 1; x >= 0; --x) {
        out[x] = at(x, sites[q]);
        if (x == starts[q])
            --q;
    }
}

} // namespace Detail

std::vector<float> DistanceToMask(int width, int height, const std::vector<std::uint8_t>& mask, Cores cores)
{
    const std::size_t count = static_cast<std::size_t>(width) * height;
    Detail::Workers workers(cores, static_cast<int>(count / Detail::Bands::MinPixels));
    Detail::Buffer<int> vertical;
    const Detail::SquaredDistanceRows rows(width, height, mask.data(), workers, vertical);
    if (rows.IsEmpty())
        return std::vector<float>(count, UnreachableDistance);
    std::vector<float> distance(count);
    Detail::Bands(workers, height, width).Run([&](int, int y0, int y1) {
        Detail::SquaredDistanceRows::Scratch scratch(width);
        std::vector<std::int64_t> squared(width);
        for (int y = y0; y < y1; ++y) {
            rows.Row(y, scratch, squared.data());
            float* row = &distance[static_cast<std::size_t>(y) * width];
            for (int x = 0; x < width; ++x)
                row[x] = std::sqrt(static_cast<float>(squared[x]));
        }
    });
    return distance;
}

} // namespace Tools::Pipeline
