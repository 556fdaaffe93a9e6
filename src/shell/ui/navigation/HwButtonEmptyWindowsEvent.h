#pragma once

#include "shell/common/AbstractEvent.h"

namespace Game::Src::UI::Common {

// The back button was pressed while the menu is hidden under the coloring scene.
struct HwButtonEmptyWindowsEvent : Src::Common::AbstractEvent { };

} // namespace Game::Src::UI::Common
