#include "shell/ui/views/TextCase.h"

#include <cstdint>

namespace Game::Src::UI::Common {

namespace {

char32_t Upper(char32_t c)
{
    if (c >= U'a' && c <= U'z')
        return c - 32;
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) || (c >= 0x430 && c <= 0x44F))
        return c - 32;
    if (c == 0xFF)
        return 0x178;
    if (c == 0x3C2) // final sigma
        return 0x3A3;
    // Greek letters with tonos.
    if (c == 0x3AC)
        return 0x386;
    if (c >= 0x3AD && c <= 0x3AF)
        return c - 37;
    if (c == 0x3CC)
        return 0x38C;
    if (c == 0x3CD || c == 0x3CE)
        return c - 63;
    if (c >= 0x450 && c <= 0x45F)
        return c - 80;
    // Latin Extended-A pairs: upper on even code points up to U+0137, on odd ones from U+0139 to
    // U+0148, even again from U+014A to U+0177, odd from U+0179 to U+017E.
    if ((c >= 0x100 && c <= 0x137 && c % 2 == 1) || (c >= 0x14A && c <= 0x177 && c % 2 == 1))
        return c - 1;
    if ((c >= 0x139 && c <= 0x148 && c % 2 == 0) || (c >= 0x179 && c <= 0x17E && c % 2 == 0))
        return c - 1;
    return c;
}

// Two-byte characters map to two-byte characters (all below U+0800).
void AppendTwoBytes(std::string& out, char32_t c)
{
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
}

} // namespace

std::string ToUpperText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        // Only one- and two-byte sequences hold letters this maps; longer ones are copied as they are.
        if (lead >= 0xC0 && lead < 0xE0 && i + 1 < text.size()
            && (static_cast<std::uint8_t>(text[i + 1]) & 0xC0) == 0x80) {
            const char32_t c = ((lead & 0x1F) << 6) | (static_cast<std::uint8_t>(text[i + 1]) & 0x3F);
            AppendTwoBytes(out, Upper(c));
            i += 2;
            continue;
        }
        out += lead < 0x80 ? static_cast<char>(Upper(lead)) : text[i];
        ++i;
    }
    return out;
}

} // namespace Game::Src::UI::Common
