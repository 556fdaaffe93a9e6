/*
 * Exercises the two macros that pass a failed Expected up to the caller, through small helpers
 * that set a flag once the step has succeeded. The flag shows whether the code after the macro
 * ran.
 */
#include "platform/core/Expected.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using Platform::Core::Error;
using Platform::Core::Expected;
using Platform::Core::Fail;

// The value is a move-only unique_ptr, so a macro that copied it would not compile.
Expected<std::unique_ptr<int>> Make(bool ok)
{
    if (!ok)
        return Fail(Error::Kind::NotFound, "no such thing");
    return std::make_unique<int>(7);
}

Expected<int> Doubled(bool ok, int& reached)
{
    TINTARA_TRY_ASSIGN(auto value, Make(ok));
    reached = 1;
    return *value * 2;
}

Expected<void> Check(bool ok, int& reached)
{
    // The result types differ here: a failure from an Expected holding a pointer has to convert
    // into an Expected<void>.
    TINTARA_TRY(Make(ok));
    reached = 1;
    return {};
}

TEST(ExpectedTest, TryAssignMovesTheValueOnOrHandsTheFailureOnUntouched)
{
    int reached = 0;
    auto good = Doubled(true, reached);
    ASSERT_TRUE(good);
    EXPECT_EQ(*good, 14);
    EXPECT_EQ(reached, 1);

    reached = 0;
    auto bad = Doubled(false, reached);
    ASSERT_FALSE(bad);
    EXPECT_EQ(reached, 0) << "nothing after the failed step runs";
    EXPECT_EQ(bad.GetError().ErrorKind, Error::Kind::NotFound);
    EXPECT_EQ(bad.GetError().Message, "no such thing");
}

TEST(ExpectedTest, TryIntoAVoidResult)
{
    int reached = 0;
    EXPECT_TRUE(Check(true, reached));
    EXPECT_EQ(reached, 1);
    reached = 0;
    auto failed = Check(false, reached);
    ASSERT_FALSE(failed);
    EXPECT_EQ(reached, 0);
    EXPECT_EQ(failed.GetError().ErrorKind, Error::Kind::NotFound);
}

} // namespace
