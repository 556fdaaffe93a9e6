/*
 * Converts UTF-8 text to upper case byte by byte, without using the locale; the result has as many
 * bytes as the input.
 */
#include "screens/modals/TextCase.h"

namespace Game::Src::UI::Windows::Modals {

std::string ToUpperText(std::string_view utf8)
{
    std::string upper;
    upper.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 'a' && c <= 'z') {
            upper += static_cast<char>(c - 'a' + 'A');
            continue;
        }
        // U+00E0..U+00FE (two bytes C3 A0..C3 BE) map 0x20 down, except the division sign U+00F7.
        if (c == 0xC3 && i + 1 < utf8.size()) {
            const auto next = static_cast<unsigned char>(utf8[i + 1]);
            // The range leaves out ß (C3 9F) and ÿ (C3 BF), which stay unchanged.
            if (next >= 0xA0 && next <= 0xBE && next != 0xB7) {
                upper += static_cast<char>(0xC3);
                // For é, C3 A9, this gives A9 - 20 = 89, and C3 89 is É.
                upper += static_cast<char>(next - 0x20);
                ++i;
                continue;
            }
        }
        upper += static_cast<char>(c);
    }
    return upper;
}

} // namespace Game::Src::UI::Windows::Modals
