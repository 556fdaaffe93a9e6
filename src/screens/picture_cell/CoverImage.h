#pragma once

#include "platform/ui/Image.h"

namespace Game::Src::UI::Windows::Menu {

// An image whose sprite fills its rect without stretching: the middle of the picture is shown and
// what does not fit is cut off (header pictures in rects of any shape).
class CoverImage final : public Platform::Ui::Image {
public:
    explicit CoverImage(std::string name = "CoverImage")
        : Image(std::move(name))
    {
    }

    void Update(double deltaSeconds) override;
};

} // namespace Game::Src::UI::Windows::Menu
