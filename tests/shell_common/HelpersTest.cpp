/*
 * Checks two helpers: turning a time point into 32-bit epoch seconds, and reading a dotted list of
 * integers into a set. The parsing cases run as one parameterised test that also catches the error
 * lines in a log sink, because rejected pieces are reported only there.
 */
#include "shell/common/Helpers.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace Game::Src::Common {
namespace {

using namespace std::chrono;

TEST(TimestampInSeconds, WholeSecondsSinceTheEpoch)
{
    // Fractions are cut towards zero: 999 ms are dropped, and -5.5 s gives -5 where rounding down
    // would give -6. A time past the 32-bit range stays at the maximum instead of wrapping round
    // to a negative number.
    struct Case {
        system_clock::time_point date;
        std::int32_t expected;
    } cases[] = {
        { system_clock::time_point {}, 0 },
        { system_clock::time_point { seconds(1700000000) + milliseconds(999) }, 1700000000 },
        { sys_days { year { 2026 } / 12 / 23 } + hours(8), 1798012800 },
        { system_clock::time_point { seconds(std::numeric_limits<std::int32_t>::max()) + seconds(10) },
            std::numeric_limits<std::int32_t>::max() },
        { system_clock::time_point { seconds(-5) - milliseconds(500) }, -5 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Helpers::TimestampInSeconds(c.date), c.expected) << c.expected;
}

struct ParseCase {
    std::string text;
    std::unordered_set<int> expected;
    std::vector<std::string> errors;
};
// GoogleTest finds this by argument lookup, so it must stay in the namespace of ParseCase. It
// makes a failing case show its text.
void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class ParseValues : public ::testing::TestWithParam<ParseCase> { };

TEST_P(ParseValues, KeepsIntegersAndLogsTheRest)
{
    std::vector<std::string> errors;
    // The lambda writes into errors, which is declared first and so outlives the sink handle.
    auto sink = Platform::Core::Log::AddSink([&](Platform::Core::LogLevel level, std::string_view line) {
        if (level == Platform::Core::LogLevel::Error)
            errors.emplace_back(line);
    });
    // Filled beforehand to show that parsing replaces the content: neither 99 nor 100 is expected
    // in any case.
    std::unordered_set<int> target { 99, 100 };
    Helpers::ParseValues(target, GetParam().text);
    EXPECT_EQ(target, GetParam().expected);
    EXPECT_EQ(errors, GetParam().errors);
}

// Spaces and a plus sign are accepted, but "5x" is refused whole instead of being read as 5.
// 2147483648 is one above the 32-bit maximum. Empty text counts as one empty piece, so it logs an
// error and leaves an empty set.
INSTANTIATE_TEST_SUITE_P(Table, ParseValues,
    ::testing::Values(ParseCase { "3.5.x.10", { 3, 5, 10 }, { "Unable to parse \"x\" as integer" } },
        ParseCase { "7", { 7 }, {} }, ParseCase { "-2. +4 .2", { -2, 4, 2 }, {} },
        ParseCase { "1..2", { 1, 2 }, { "Unable to parse \"\" as integer" } },
        ParseCase { "2147483648.1.5x", { 1 },
            { "Unable to parse \"2147483648\" as integer", "Unable to parse \"5x\" as integer" } },
        ParseCase { "", {}, { "Unable to parse \"\" as integer" } }));

} // namespace
} // namespace Game::Src::Common
