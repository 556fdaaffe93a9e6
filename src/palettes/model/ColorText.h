#pragma once

#include "platform/core/Math.h"

#include <optional>
#include <string>
#include <string_view>

namespace Game::Src::Palettes {

// HTML hex colour text: "#" and 3 (RGB), 4 (RGBA), 6 (RRGGBB) or 8 (RRGGBBAA) hex digits, either case.
// Short forms double each digit; a missing alpha is opaque.
std::optional<Platform::Core::Color> ParseHtmlColor(std::string_view text);

// "#RRGGBBAA" in upper case, each channel clamped to 0..1 and rounded to the nearest byte.
std::string ToHtmlRgba(const Platform::Core::Color& color);

} // namespace Game::Src::Palettes
