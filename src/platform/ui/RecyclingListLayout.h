#pragma once

#include <vector>

namespace Platform::Ui {

// Where the cells of a recycling list lie along its axis: the start inset, then each cell with
// `spacing` between neighbours, then the end inset. Positions grow from the content's start.
class RecyclingListLayout {
public:
    struct Range {
        int First = 0;
        int Last = -1; // inclusive; Last < First is empty
        bool Empty() const { return Last < First; }
        friend bool operator==(const Range&, const Range&) = default;
    };

    void Reset(float spacing, float insetStart, float insetEnd);
    void Add(float size);

    int Count() const { return static_cast<int>(_starts.size()); }
    float CellStart(int index) const { return _starts[index]; }
    float CellSize(int index) const { return _ends[index] - _starts[index]; }
    float ContentSize() const;
    // The largest scroll position, where the content's end meets the viewport's end.
    float MaxScroll(float viewportSize) const;

    // Cells overlapping [scrollPosition, scrollPosition + viewportSize).
    Range VisibleRange(float scrollPosition, float viewportSize) const;

    // Scroll position that puts the point at `cellOffset` (0 start, 1 end) of cell `index` onto the point
    // at `scrollerOffset` of the viewport. With `useSpacing` the cell's extent includes half the spacing
    // on each side. The index is clamped to the cells; the result to 0..MaxScroll. 0 with no cells.
    float JumpTarget(int index, float viewportSize, float scrollerOffset, float cellOffset, bool useSpacing) const;

private:
    float _spacing = 0;
    float _insetStart = 0;
    float _insetEnd = 0;
    std::vector<float> _starts;
    std::vector<float> _ends;
};

} // namespace Platform::Ui
