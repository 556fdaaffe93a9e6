#pragma once

namespace Game::Src::UI::Common {

// Base of every row record of the app's recycling lists; the screens define the row kinds.
class CellData {
public:
    virtual ~CellData() = default;
    // The row's extent in UI units.
    virtual float Size() const = 0;
};

} // namespace Game::Src::UI::Common
