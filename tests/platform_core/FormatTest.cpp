/*
 * Compares formatted text with the expected strings for reordered, repeated, unmatched and escaped
 * placeholders and for several argument types.
 */
#include "platform/core/Format.h"

#include <gtest/gtest.h>

namespace Platform::Core {
namespace {

TEST(Format, FillsIndexedPlaceholders)
{
    // A placeholder with no matching argument stays as written, and so does an unclosed one.
    // Doubled braces yield single ones, so "{{0}}" becomes "{0}" and is not filled in.
    struct Case {
        std::string got, expected;
    } cases[] = {
        { Format("Item \"{0}\" not found in persistent storage", "volume"),
            "Item \"volume\" not found in persistent storage" },
        { Format("{1} then {0} and {1}", 1, std::string("b")), "b then 1 and b" },
        { Format("{0} {1} {2}", 0.1f, -3, true), "0.1 -3 True" },
        { Format("{0} {1}", 2.5, std::int64_t { 1 } << 40), "2.5 1099511627776" },
        { Format("missing {3} and {x} and {0", 1), "missing {3} and {x} and {0" },
        { Format("{{0}} is {0}", 5), "{0} is 5" },
        { Format("no placeholders"), "no placeholders" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

} // namespace
} // namespace Platform::Core
