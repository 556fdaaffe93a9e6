/*
 * Turns values into text and puts them into a pattern with numbered placeholders. Format first
 * converts each argument to a string by its compile-time type, then FormatIndexedImpl copies the
 * pattern once from left to right and swaps in those strings. Inserted text is not scanned again,
 * so braces inside an argument come out as they are.
 */
#pragma once

#include <charconv>
#include <cstddef>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Platform::Core {

namespace Detail {

template <class T> std::string FormatArgument(const T& value)
{
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, char>) {
        // Roomy: a double in its shortest form needs at most 24 characters.
        char buffer[64];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value); // shortest, locale-free
        return std::string(buffer, end);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else {
        std::ostringstream out;
        out << value;
        return out.str();
    }
}

inline std::string FormatIndexedImpl(std::string_view pattern, const std::vector<std::string>& arguments)
{
    std::string result;
    result.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // Tested before placeholders, so "{{0}}" gives "{0}" and not the argument.
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            result += c; // "{{" and "}}" stand for one brace
            ++i;
            continue;
        }
        if (c == '{') {
            const auto close = pattern.find('}', i);
            std::size_t index = 0;
            const char* first = pattern.data() + i + 1;
            const char* last = close == std::string_view::npos ? first : pattern.data() + close;
            auto [ptr, ec] = std::from_chars(first, last, index);
            // The digits must fill the whole space between the braces: with two arguments "{1}"
            // passes, while "{}", "{1x}" and "{2}" fail and are kept.
            if (close != std::string_view::npos && ec == std::errc() && ptr == last && index < arguments.size()) {
                result += arguments[index];
                i = close;
                continue;
            }
        }
        result += c; // anything else, including a placeholder without its argument, stays as written
    }
    return result;
}

} // namespace Detail

// Fills "{0}", "{1}", ... with the arguments: Format("Item \"{0}\" not found", key).
// Numbers are written in the shortest culture-independent form, bools as True/False.
template <class... Args> std::string Format(std::string_view pattern, const Args&... args)
{
    return Detail::FormatIndexedImpl(pattern, { Detail::FormatArgument(args)... });
}

} // namespace Platform::Core
