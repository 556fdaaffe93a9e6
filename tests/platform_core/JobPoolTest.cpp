/*
 * Submits small jobs to a pool and reads each outcome through the handle that Submit returns. The
 * cases cover a throw turned into a failed result and a log line, an Expected returned by the job
 * and passed on without a second wrapping, and queued work finished by WaitIdle or by the pool's
 * destructor.
 */
#include "platform/core/JobPool.h"

#include "LogCapture.h"

#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace Platform::Core {
namespace {

TEST(JobPool, ExceptionsBecomeLoggedFailuresAndWorkersGoOn)
{
    Testing::LogCapture log(LogLevel::Error);
    JobPool pool(2);
    auto throwsStd = pool.Submit([]() -> int { throw std::runtime_error("disk on fire"); }, "write colors");
    auto throwsOther = pool.Submit([] { throw 42; }, "odd job");
    auto fine = pool.Submit([] { return 7; });
    ASSERT_FALSE(throwsStd.Result());
    EXPECT_NE(throwsStd.Result().GetError().Message.find("disk on fire"), std::string::npos);
    EXPECT_FALSE(throwsOther.Result());
    ASSERT_TRUE(fine.Result());
    EXPECT_EQ(*fine.Result(), 7);
    // Once the pool is idle both failing jobs have ended, so the log checks do not race a worker.
    pool.WaitIdle();
    EXPECT_TRUE(log.Contains("write colors failed: disk on fire"));
    EXPECT_TRUE(log.Contains("odd job failed"));
}

TEST(JobPool, ExpectedResultsPassThrough)
{
    JobPool pool(1);
    auto ok = pool.Submit([]() -> Expected<std::string> { return std::string("encoded"); });
    auto failed = pool.Submit([]() -> Expected<void> { return Fail(Error::Kind::Io, "no space"); });
    EXPECT_EQ(*ok.Result(), "encoded");
    ASSERT_FALSE(failed.Result());
    EXPECT_EQ(failed.Result().GetError().ErrorKind, Error::Kind::Io);
}

TEST(JobPool, WaitIdleAndDestructionRunEverythingQueued)
{
    // Outlives the pool, because jobs still increment it while the pool is being destroyed.
    std::atomic<int> done { 0 };
    {
        JobPool pool(3);
        for (int i = 0; i < 50; ++i)
            pool.Submit([&] { ++done; });
        pool.WaitIdle();
        EXPECT_EQ(done.load(), 50);
        // No WaitIdle follows this batch, so the destructor must bring the count from 50 to 100.
        for (int i = 0; i < 50; ++i)
            pool.Submit([&] { ++done; });
    }
    EXPECT_EQ(done.load(), 100);
}

} // namespace
} // namespace Platform::Core
