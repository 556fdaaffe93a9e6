/*
 * Computes where the cells of an endless row stand for a given content position. Reset, one Add
 * per cell and Finish have to run in that order before the queries make sense. The queries reduce
 * the content position to a phase within one loop, and Place and JumpTarget turn loop positions
 * back into content positions.
 */
#include "shell/ui/snap_list/SnapLoopLayout.h"

#include <cmath>

namespace Game::Src::UI::SnapReusableScrollList {

void SnapLoopLayout::Reset(float spacing, float leftInset, float viewportSize)
{
    _spacing = spacing;
    _leftInset = leftInset;
    _viewportSize = viewportSize;
    _totalCellViewSize = 0;
    _dataIndexToPositionMap.clear();
    _dataIndexToSizeMap.clear();
}

void SnapLoopLayout::Add(float size)
{
    _dataIndexToPositionMap.push_back(_totalCellViewSize);
    _dataIndexToSizeMap.push_back(size);
    // The last cell gets spacing too, which makes the gap at the loop's seam: three cells of 100
    // with spacing 10 start at 0, 110 and 220 in a loop of 330.
    _totalCellViewSize += size + _spacing;
}

void SnapLoopLayout::Finish()
{
    _contentRectSize = _totalCellViewSize * ContentToRectMultiplication;
    _offsetFromStartOfTheContent = (_contentRectSize - _leftInset) / 2;
}

float SnapLoopLayout::Wrap(float value) const
{
    if (_totalCellViewSize <= 0)
        return 0;
    const float rest = std::fmod(value, _totalCellViewSize);
    // fmod keeps the sign: -50 in a loop of 330 gives -50, and adding the loop gives 280.
    return rest < 0 ? rest + _totalCellViewSize : rest;
}

float SnapLoopLayout::Phase(float contentPosition) const
{
    return Wrap(_offsetFromStartOfTheContent - contentPosition + _totalCellViewSize);
}

int SnapLoopLayout::CurrentIndex(float contentPosition) const
{
    const float middle
        = Wrap(_offsetFromStartOfTheContent - contentPosition + _totalCellViewSize + _viewportSize / 2 + _leftInset);
    int best = -1;
    float bestDistance = 0;
    for (int i = 0; i < NumberOfCells(); ++i) {
        // Half a viewport stands in for half the cell; on a tie the lower index wins.
        const float distance = std::abs(Start(i) + _viewportSize / 2 - middle);
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

SnapLoopLayout::Placement SnapLoopLayout::Place(int index, float contentPosition, float reusingOffsetRight) const
{
    const float length = _totalCellViewSize;
    const float phase = Phase(contentPosition);
    const float start = Start(index);
    const float size = Size(index);
    // The running total that ended this cell, so the last cell meets the loop's end exactly.
    const bool reachesLoopEnd = start + (size + _spacing) > length;
    // Near the loop's end the first cells are needed again after it: with loop 300, viewport 100
    // and phase 250, cell 0 is shown at 300, 50 past the viewport's left edge.
    const bool wrapsAfterEnd = phase > length / 2 && start - _spacing < _viewportSize;
    Placement placement;
    placement.DisplayStart = reachesLoopEnd ? start - length : start;
    if (wrapsAfterEnd)
        placement.DisplayStart += length;
    placement.Wanted = reachesLoopEnd || wrapsAfterEnd
        || (phase < start + size + VisibilityMargin
            && placement.DisplayStart - VisibilityMargin < phase + _viewportSize + reusingOffsetRight);
    placement.ContentX = -contentPosition - phase + placement.DisplayStart;
    return placement;
}

float SnapLoopLayout::JumpTarget(int index, float contentPosition, float viewportOffset, float cellOffset) const
{
    const float target = _viewportSize * viewportOffset + contentPosition + Phase(contentPosition) - Start(index)
        - Size(index) * cellOffset;
    // With loop 300, viewport 100, cells of 100 and phase 0, centring cell 2 asks for a move of
    // -200, but one loop on gives +100, the shorter way.
    float best = target;
    for (const float candidate : { target + _totalCellViewSize, target - _totalCellViewSize })
        if (std::abs(candidate - contentPosition) < std::abs(best - contentPosition))
            best = candidate;
    return best;
}

} // namespace Game::Src::UI::SnapReusableScrollList
