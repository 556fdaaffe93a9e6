#pragma once

#include "shell/ui/snap_list/SnapReusableScrollListCellView.h"

namespace Game::Src::UI::SnapReusableScrollList {

class SnapReusableScrollList;

// What the carousel shows: its cells, their widths and their views.
class ISnapReusableScrollListDelegate {
public:
    virtual ~ISnapReusableScrollListDelegate() = default;
    virtual int GetNumberOfCells(SnapReusableScrollList& list) = 0;
    // Width of the cell in UI units.
    virtual float GetCellViewSize(SnapReusableScrollList& list, int dataIndex) = 0;
    // Normally a view from SnapReusableScrollList::GetReusableCellView.
    virtual SnapReusableScrollListCellView& GetCellView(SnapReusableScrollList& scroller, int dataIndex) = 0;
};

} // namespace Game::Src::UI::SnapReusableScrollList
