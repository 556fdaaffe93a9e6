/*
 * Turns a hex colour text into float channels between 0 and 1. The length and the digits are
 * checked first, so the conversion loop needs no error path.
 */
#include "content/model/HtmlColor.h"

#include <array>

namespace Game::Src::Model {
namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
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
    // HexDigit's -1 must be caught here, or it would enter the channel arithmetic below.
    for (char c : digits)
        if (HexDigit(c) < 0)
            return std::nullopt;

    const bool shortForm = n <= 4;
    const std::size_t channels = shortForm ? n : n / 2;
    // Alpha starts at 255, so the forms with three channels come out opaque.
    std::array<int, 4> value{0, 0, 0, 255};
    for (std::size_t i = 0; i < channels; ++i) {
        if (shortForm) {
            const int d = HexDigit(digits[i]);
            // A short digit counts as if written twice: "8" gives 8 * 16 + 8 = 136, the same as
            // "88".
            value[i] = d * 16 + d;
        } else {
            value[i] = HexDigit(digits[2 * i]) * 16 + HexDigit(digits[2 * i + 1]);
        }
    }
    return Platform::Core::Color{value[0] / 255.f, value[1] / 255.f, value[2] / 255.f, value[3] / 255.f};
}

} // namespace Game::Src::Model
