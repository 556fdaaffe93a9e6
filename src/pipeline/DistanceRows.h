#pragma once

#include "pipeline/Buffer.h"
#include "pipeline/Parallel.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Tools::Pipeline::Detail {

// Exact squared Euclidean distances to the nearest mask pixel, made a row at a time so a caller can
// use each row as it comes instead of keeping a whole picture of distances. The columns are walked
// when it is made; rows can then be made on any number of threads at once.
class SquaredDistanceRows {
public:
    // Without any mask pixel every squared distance is this.
    static constexpr std::int64_t Unreachable = std::int64_t(1) << 60;

    // vertical is the working memory, reused from call to call (fresh memory costs a page fault
    // every 4 KB); it must outlive the rows.
    SquaredDistanceRows(int width, int height, const std::uint8_t* mask, Workers& workers, Buffer<int>& vertical);

    bool IsEmpty() const { return _empty; }

    // One per thread: the envelope's working space.
    class Scratch {
    public:
        explicit Scratch(int width)
            : Sites(width)
            , Starts(width)
        {
        }
        std::vector<int> Sites; // columns whose parabolas make the lower envelope, left to right
        std::vector<int> Starts; // the first x of each
    };

    // The least distance in row y along its columns alone: no pixel of the row is nearer the mask.
    int NearestInColumns(int y) const;

    // Whether a mask pixel lies within reach of (x, y): only the columns within reach can hold one,
    // so this looks at those alone, not the whole row.
    bool IsWithin(int x, int y, int reach) const
    {
        if (_empty)
            return false;
        const int* g = &_vertical[static_cast<std::size_t>(y) * _width];
        const std::int64_t limit = std::int64_t(reach) * reach;
        for (int i = std::max(0, x - reach), end = std::min(_width - 1, x + reach); i <= end; ++i) {
            if (std::int64_t(x - i) * (x - i) + std::int64_t(g[i]) * g[i] <= limit)
                return true;
        }
        return false;
    }

    // Writes the width squared distances of row y to out.
    void Row(int y, Scratch& scratch, std::int64_t* out) const;

private:
    int _width;
    bool _empty;
    // Distance to the nearest mask pixel of the same column, or width + height where none is.
    const int* _vertical;
};

} // namespace Tools::Pipeline::Detail
