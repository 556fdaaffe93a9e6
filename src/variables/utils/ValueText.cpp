/*
 * Converts bool, int, float and colour values to text and back. The bool and number readers trim
 * surrounding whitespace, must match the whole text and report a parse error quoting the original
 * input. The colour reader trims nothing and answers bad text with an empty optional. Colours pass
 * through 8-bit channels in both directions, so their text holds no finer steps.
 */
#include "variables/utils/ValueText.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace Brelk::Variables::Utils {

using Platform::Core::Color;
using Platform::Core::Error;
using Platform::Core::Expected;
using Platform::Core::Fail;

namespace {

std::string_view Trim(std::string_view text)
{
    // The cast is needed because std::isspace is undefined for negative values, which bytes above
    // 127 become where char is signed.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

Error ParseError(std::string_view what, std::string_view text)
{
    return Error { Error::Kind::Parse, "\"" + std::string(text) + "\" is not a valid " + std::string(what) };
}

template <class N> Expected<N> NumberFromText(std::string_view original, std::string_view what)
{
    std::string_view text = Trim(original);
    // std::from_chars accepts a minus sign but no plus, so one plus is dropped here: "+5" reads as
    // 5, while "++5" is refused.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    N value {};
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test refuses "12abc", of which from_chars reads only 12; a number too large for N is
    // refused through ec.
    if (text.empty() || ec != std::errc {} || ptr != text.data() + text.size())
        return Platform::Core::Unexpected<Error> { ParseError(what, original) };
    return value;
}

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

std::string HexChannels(const Color& color, bool withAlpha)
{
    const auto c = color.ToColor32();
    // Ten chars fit the longest form exactly: '#', eight digits and the terminating zero.
    std::array<char, 10> buffer {};
    if (withAlpha)
        std::snprintf(buffer.data(), buffer.size(), "#%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
    else
        std::snprintf(buffer.data(), buffer.size(), "#%02X%02X%02X", c.r, c.g, c.b);
    return buffer.data();
}

} // namespace

std::string BoolToText(bool value)
{
    return value ? "True" : "False";
}

Expected<bool> BoolFromText(std::string_view original)
{
    const auto text = Trim(original);
    if (EqualsIgnoreCase(text, "true"))
        return true;
    if (EqualsIgnoreCase(text, "false"))
        return false;
    return Platform::Core::Unexpected<Error> { ParseError("boolean", original) };
}

std::string IntToText(int value)
{
    return std::to_string(value);
}

Expected<int> IntFromText(std::string_view text)
{
    return NumberFromText<int>(text, "integer");
}

std::string FloatToText(float value)
{
    // The shortest form of a float, such as -1.1754944e-38, stays well under 32 characters.
    // to_chars adds no terminating zero, so ptr marks the end.
    std::array<char, 32> buffer {};
    auto [ptr, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), ptr);
}

Expected<float> FloatFromText(std::string_view text)
{
    return NumberFromText<float>(text, "number");
}

std::string ColorToHtmlRgb(const Color& color)
{
    return HexChannels(color, false);
}
std::string ColorToHtmlRgba(const Color& color)
{
    return HexChannels(color, true);
}

std::optional<Color> ColorFromHtml(std::string_view text)
{
    if (text.empty() || text.front() != '#')
        return std::nullopt;
    text.remove_prefix(1);
    const std::size_t n = text.size();
    if (n != 3 && n != 4 && n != 6 && n != 8)
        return std::nullopt;
    // Checking every digit first means HexDigit cannot return -1 in the decoding loop.
    for (char c : text)
        if (HexDigit(c) < 0)
            return std::nullopt;
    // Short forms repeat each digit: "#F80" is "#FF8800".
    const bool shortForm = n <= 4;
    const std::size_t channels = shortForm ? n : n / 2;
    // Alpha starts at 255 and is replaced only when a fourth channel is present, that is for 4 or
    // 8 digits.
    std::array<int, 4> values { 0, 0, 0, 255 };
    // Multiplying by 17 repeats a digit: in "#F80", F gives 15 * 17 = 255 and 8 gives 136, which
    // is hex 88. In "#336699" the first pair gives 3 * 16 + 3 = 51.
    for (std::size_t i = 0; i < channels; ++i) {
        if (shortForm)
            values[i] = HexDigit(text[i]) * 17;
        else
            values[i] = HexDigit(text[2 * i]) * 16 + HexDigit(text[2 * i + 1]);
    }
    return Color::FromColor32({ static_cast<std::uint8_t>(values[0]), static_cast<std::uint8_t>(values[1]),
        static_cast<std::uint8_t>(values[2]), static_cast<std::uint8_t>(values[3]) });
}

} // namespace Brelk::Variables::Utils
