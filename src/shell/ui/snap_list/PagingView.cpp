/*
 * Builds a fixed set of dots once, then shows, centres and recolours them as the page count and
 * current page change.
 */
#include "shell/ui/snap_list/PagingView.h"

#include <algorithm>

namespace Game::Src::UI::SnapReusableScrollList {

PagingView::PagingView(int maxPages, Look look, std::string name)
    : View(std::move(name))
    , _selectedColor(look.SelectedColor)
    , _unselectedColor(look.UnselectedColor)
    , _dotSize(look.DotSize)
    , _dotSpacing(look.DotSpacing)
{
    for (int i = 0; i < maxPages; ++i) {
        auto& dot = AddChild<Platform::Ui::Image>("Dot" + std::to_string(i));
        dot.Transform.SizeDelta = { _dotSize, _dotSize };
        dot.CornerRadius = _dotSize / 2;
        dot.Color = _unselectedColor;
        _pages.push_back(&dot);
    }
}

void PagingView::SetNumberOfPages(int pagesCount)
{
    if (pagesCount < 2) {
        SetActive(false);
        return;
    }
    SetActive(true);
    // More pages than dots show just the dots there are.
    const int shown = std::min(pagesCount, static_cast<int>(_pages.size()));
    const float step = _dotSize + _dotSpacing;
    // Three dots of size 8 and spacing 8 give a step of 16 and x positions -16, 0 and 16.
    const float first = -(shown - 1) * step / 2;
    for (int i = 0; i < static_cast<int>(_pages.size()); ++i) {
        _pages[i]->SetActive(i < shown);
        _pages[i]->Transform.AnchoredPosition = { first + i * step, 0 };
    }
}

void PagingView::SetPage(int page)
{
    // A page without a dot leaves the whole row unselected.
    for (int i = 0; i < static_cast<int>(_pages.size()); ++i)
        _pages[i]->Color = i == page ? _selectedColor : _unselectedColor;
}

} // namespace Game::Src::UI::SnapReusableScrollList
