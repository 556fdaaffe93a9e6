#pragma once

#include "platform/core/Expected.h"
#include "platform/core/Math.h"

#include <optional>
#include <string>
#include <string_view>

// The text forms variables are stored in. Culture-independent: '.' is always the decimal point.
namespace Brelk::Variables::Utils {

std::string BoolToText(bool value); // "True" / "False"
Platform::Core::Expected<bool> BoolFromText(std::string_view text); // any letter case
std::string IntToText(int value);
Platform::Core::Expected<int> IntFromText(std::string_view text);
// Shortest text that reads back to the same float.
std::string FloatToText(float value);
Platform::Core::Expected<float> FloatFromText(std::string_view text);

// "#RRGGBB" in upper-case hex; alpha is not written.
std::string ColorToHtmlRgb(const Platform::Core::Color& color);
// "#RRGGBBAA" in upper-case hex.
std::string ColorToHtmlRgba(const Platform::Core::Color& color);
// "#" followed by 3 (RGB), 4 (RGBA), 6 (RRGGBB) or 8 (RRGGBBAA) hex digits; missing alpha is opaque.
std::optional<Platform::Core::Color> ColorFromHtml(std::string_view text);

} // namespace Brelk::Variables::Utils
