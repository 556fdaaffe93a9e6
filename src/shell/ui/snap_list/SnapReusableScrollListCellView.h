#pragma once

#include "platform/ui/View.h"

#include <string>

namespace Game::Src::UI::SnapReusableScrollList {

// A cell view of the snap carousel; idle views are pooled by CellIdentifier (the template kind).
class SnapReusableScrollListCellView : public Platform::Ui::View {
public:
    explicit SnapReusableScrollListCellView(std::string name = "SnapCell")
        : View(std::move(name))
    {
    }

    std::string CellIdentifier;
};

} // namespace Game::Src::UI::SnapReusableScrollList
