#pragma once

#include "pipeline/Buffer.h"
#include "pipeline/Parallel.h"

#include <cstdint>
#include <vector>

namespace Tools::Pipeline::Detail {

inline constexpr int Barrier = -2;

struct Grid {
    int Width;
    int Height;
    int Count() const { return Width * Height; }
};

// Calls visit(side, n) for the 4-connected neighbours n of a pixel, the sides left, right, up, down
// numbered 0..3; the column is found by a multiply with the reciprocal width (corrected) instead of
// a division. Four-connectivity keeps regions apart across a one-pixel diagonal line.
class Neighbours {
public:
    explicit Neighbours(const Grid& grid)
        : _width(grid.Width)
        , _count(grid.Count())
        , _inverseWidth(1.0 / grid.Width)
    {
    }

    template <class Visit> void Each(int i, Visit&& visit) const
    {
        int x = i - static_cast<int>(i * _inverseWidth) * _width;
        x += x < 0 ? _width : x >= _width ? -_width : 0;
        if (x > 0)
            visit(0, i - 1);
        if (x + 1 < _width)
            visit(1, i + 1);
        if (i >= _width)
            visit(2, i - _width);
        if (i + _width < _count)
            visit(3, i + _width);
    }

private:
    int _width;
    int _count;
    double _inverseWidth;
};

// Labels the connected light areas 0..n-1 in the order their first pixels come in rows from the top
// and returns their pixel counts; dark pixels stay Barrier.
std::vector<int> LabelRegions(const Grid& grid, const std::vector<std::uint8_t>& darkness, int barrierDarkness,
    Buffer<int>& labels, Workers& workers);

} // namespace Tools::Pipeline::Detail
