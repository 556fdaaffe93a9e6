/*
 * Rewrites colour tags as terminal escape codes in one pass over the line. At each position
 * MarkupToAnsi tries an opening tag, then a closing tag, and otherwise copies one character, which
 * is how malformed tags survive.
 */
#include "platform/core/LogMarkup.h"

#include <charconv>

namespace Platform::Core::Log {
namespace {

constexpr std::string_view OpenTag = "<color=#";
constexpr std::string_view CloseTag = "</color>";

// Needs at least two characters, which ColorTag ensures by checking the length first. The end
// check rejects "4G", where parsing stops after the 4.
bool ParseHexByte(std::string_view text, int& value)
{
    const auto result = std::from_chars(text.data(), text.data() + 2, value, 16);
    return result.ec == std::errc {} && result.ptr == text.data() + 2;
}

// The length of a whole "<color=#RRGGBB>" or "<color=#RRGGBBAA>" tag at the start of `text`, 0 if none.
std::size_t ColorTag(std::string_view text, int rgb[3])
{
    if (!text.starts_with(OpenTag))
        return 0;
    const auto end = text.find('>');
    if (end == std::string_view::npos)
        return 0;
    const auto hex = text.substr(OpenTag.size(), end - OpenTag.size());
    if (hex.size() != 6 && hex.size() != 8)
        return 0;
    // Alpha digits are skipped, as the escape code has no place for them.
    for (int i = 0; i < 3; ++i) {
        if (!ParseHexByte(hex.substr(i * 2, 2), rgb[i]))
            return 0;
    }
    return end + 1;
}

} // namespace

std::string MarkupToAnsi(std::string_view line)
{
    std::string out;
    out.reserve(line.size() + 16);
    while (!line.empty()) {
        int rgb[3] = {};
        if (const auto length = ColorTag(line, rgb)) {
            // "<color=#4169E1>" becomes 65;105;225 and takes 15 characters off the line.
            out += "\x1b[38;2;" + std::to_string(rgb[0]) + ';' + std::to_string(rgb[1]) + ';' + std::to_string(rgb[2])
                + 'm';
            line.remove_prefix(length);
        } else if (line.starts_with(CloseTag)) {
            // Returns to the terminal's default text colour, not to that of an enclosing tag.
            out += "\x1b[39m";
            line.remove_prefix(CloseTag.size());
        } else {
            out += line.front();
            line.remove_prefix(1);
        }
    }
    return out;
}

} // namespace Platform::Core::Log
