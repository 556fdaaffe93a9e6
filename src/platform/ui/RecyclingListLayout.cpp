/*
 * Keeps the start and end of each cell as running sums, so that a position is a lookup and the
 * visible range a binary search. Reset comes first, then one Add per cell in index order.
 */
#include "platform/ui/RecyclingListLayout.h"

#include <algorithm>

namespace Platform::Ui {

void RecyclingListLayout::Reset(float spacing, float insetStart, float insetEnd)
{
    _spacing = spacing;
    _insetStart = insetStart;
    _insetEnd = insetEnd;
    _starts.clear();
    _ends.clear();
}

void RecyclingListLayout::Add(float size)
{
    // With start inset 10, spacing 5 and two cells of 50, the cells span 10..60 and 65..115.
    const float start = _ends.empty() ? _insetStart : _ends.back() + _spacing;
    _starts.push_back(start);
    // A negative size counts as 0, so no cell ends before it starts.
    _ends.push_back(start + std::max(0.f, size));
}

float RecyclingListLayout::ContentSize() const
{
    return (_ends.empty() ? _insetStart : _ends.back()) + _insetEnd;
}

float RecyclingListLayout::MaxScroll(float viewportSize) const
{
    return std::max(0.f, ContentSize() - viewportSize);
}

RecyclingListLayout::Range RecyclingListLayout::VisibleRange(float scrollPosition, float viewportSize) const
{
    const float viewEnd = scrollPosition + viewportSize;
    // First cell ending after the viewport's start, last starting before its end.
    const auto first = std::upper_bound(_ends.begin(), _ends.end(), scrollPosition);
    // For those two cells, position 60 and viewport 40 give 1..1, as cell 0 ends exactly at 60.
    // With no cells the result is 0..-1, which is empty.
    const auto past = std::lower_bound(_starts.begin(), _starts.end(), viewEnd);
    return { static_cast<int>(first - _ends.begin()), static_cast<int>(past - _starts.begin()) - 1 };
}

float RecyclingListLayout::JumpTarget(
    int index, float viewportSize, float scrollerOffset, float cellOffset, bool useSpacing) const
{
    if (_starts.empty())
        return 0;
    index = std::clamp(index, 0, Count() - 1);
    float start = _starts[index];
    float size = CellSize(index);
    if (useSpacing) {
        start -= _spacing / 2;
        size += _spacing;
    }
    // Centring cell 1 (both offsets 0.5) in a viewport of 40 gives 65 + 25 - 20 = 70.
    const float target = start + size * cellOffset - viewportSize * scrollerOffset;
    return std::clamp(target, 0.f, MaxScroll(viewportSize));
}

} // namespace Platform::Ui
