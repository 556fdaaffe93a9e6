#pragma once

#include "platform/core/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <vector>

namespace Game::Src::UI::SnapReusableScrollList {

// A row of page dots under a carousel: the current page's dot in one colour, the others in another.
class PagingView : public Platform::Ui::View {
public:
    struct Look {
        Platform::Core::Color SelectedColor { 1, 1, 1, 1 };
        Platform::Core::Color UnselectedColor { 1, 1, 1, 0.4f };
        float DotSize = 8;
        float DotSpacing = 8;
    };

    // Makes `maxPages` dots; the shown ones are centred in the view.
    PagingView(int maxPages, Look look, std::string name = "PagingView");

    // Fewer than 2 pages hide the whole view; otherwise exactly the first pagesCount dots show.
    void SetNumberOfPages(int pagesCount);
    void SetPage(int page);

    const std::vector<Platform::Ui::Image*>& Pages() const { return _pages; }

private:
    std::vector<Platform::Ui::Image*> _pages;
    Platform::Core::Color _selectedColor;
    Platform::Core::Color _unselectedColor;
    float _dotSize;
    float _dotSpacing;
};

} // namespace Game::Src::UI::SnapReusableScrollList
