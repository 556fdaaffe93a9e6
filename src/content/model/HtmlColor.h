#pragma once

#include "platform/core/Math.h"

#include <optional>
#include <string_view>

namespace Game::Src::Model {

// "#" followed by 3, 4, 6 or 8 hex digits (RGB, RGBA, RRGGBB, RRGGBBAA); none otherwise.
std::optional<Platform::Core::Color> ParseHtmlColor(std::string_view text);

} // namespace Game::Src::Model
