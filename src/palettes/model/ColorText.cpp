/*
 * Converts between HTML hex colour text and colours, going through one byte per channel in both
 * directions. Bad input gives an empty result and logs nothing, so reporting is left to the
 * caller.
 */
#include "palettes/model/ColorText.h"

#include <array>
#include <cstdint>

namespace Game::Src::Palettes {

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // No real digit is negative, so callers can test for a bad character with < 0.
    return -1;
}

} // namespace

std::optional<Platform::Core::Color> ParseHtmlColor(std::string_view text)
{
    if (text.empty() || text.front() != '#')
        return std::nullopt;
    const std::string_view digits = text.substr(1);
    const std::size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8)
        return std::nullopt;

    // Alpha starts at 255 and is overwritten only when the text has a fourth channel.
    std::array<std::uint8_t, 4> bytes { 0, 0, 0, 255 };
    const bool shortForm = n <= 4;
    const std::size_t channels = shortForm ? n : n / 2;
    for (std::size_t i = 0; i < channels; ++i) {
        // A short form uses its one digit for both halves: "#F80" gives 15 * 16 + 15 = 255, then
        // 136, then 0.
        const int high = HexDigit(digits[shortForm ? i : 2 * i]);
        const int low = shortForm ? high : HexDigit(digits[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return Platform::Core::Color::FromColor32({ bytes[0], bytes[1], bytes[2], bytes[3] });
}

std::string ToHtmlRgba(const Platform::Core::Color& color)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    const Platform::Core::Color32 c = color.ToColor32();
    std::string text = "#";
    for (std::uint8_t byte : { c.r, c.g, c.b, c.a }) {
        text += Digits[byte >> 4];
        text += Digits[byte & 0xF];
    }
    return text;
}

} // namespace Game::Src::Palettes
