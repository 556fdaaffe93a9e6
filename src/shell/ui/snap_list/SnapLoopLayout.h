#pragma once

#include <vector>

namespace Game::Src::UI::SnapReusableScrollList {

// The numbers of the endless row: where each cell starts in one loop, the loop length and the long
// content strip the row moves on. P below is the content's horizontal position.
class SnapLoopLayout {
public:
    // The content strip is this many loops long.
    static constexpr float ContentToRectMultiplication = 39;
    // Cells within this distance outside the viewport stay shown.
    static constexpr float VisibilityMargin = 40;

    struct Placement {
        bool Wanted = false;
        float DisplayStart = 0; // start within the loop where the cell is shown (may be past either end)
        float ContentX = 0; // the cell's x on the content
    };

    // Starts over with the given measures; cells are then added in index order.
    void Reset(float spacing, float leftInset, float viewportSize);
    void Add(float size);
    // Sizes the content strip once every cell is added.
    void Finish();

    int NumberOfCells() const { return static_cast<int>(_dataIndexToPositionMap.size()); }
    float LoopLength() const { return _totalCellViewSize; }
    float ViewportSize() const { return _viewportSize; }
    float ContentRectSize() const { return _contentRectSize; }
    float OffsetFromStartOfTheContent() const { return _offsetFromStartOfTheContent; }
    float Start(int index) const { return _dataIndexToPositionMap[index]; }
    float Size(int index) const { return _dataIndexToSizeMap[index]; }

    // Where the viewport's left edge lies within the loop, 0..L.
    float Phase(float contentPosition) const;
    // The cell nearest the viewport's middle; -1 with no cells.
    int CurrentIndex(float contentPosition) const;
    Placement Place(int index, float contentPosition, float reusingOffsetRight) const;
    // The content position that puts the point at cellOffset of the cell onto the point at viewportOffset
    // of the viewport, the nearest such position to the current one (the short way round).
    float JumpTarget(int index, float contentPosition, float viewportOffset, float cellOffset) const;

private:
    // Remainder in 0..L, also for a negative dividend (a far drag to the right).
    float Wrap(float value) const;

    float _spacing = 0;
    float _leftInset = 0;
    float _viewportSize = 0;
    float _totalCellViewSize = 0;
    float _contentRectSize = 0;
    float _offsetFromStartOfTheContent = 0;
    std::vector<float> _dataIndexToPositionMap;
    std::vector<float> _dataIndexToSizeMap;
};

} // namespace Game::Src::UI::SnapReusableScrollList
