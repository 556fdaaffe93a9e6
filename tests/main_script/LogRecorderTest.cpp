/*
 * Checks logging across threads: a recorder must keep the lines that several writers log at once,
 * and a sink must stay silent once its subscription is disposed.
 */
#include "main/script/LogRecorder.h"

#include "platform/core/Log.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace Tintara::App::Script {
namespace {

namespace Log = Platform::Core::Log;

TEST(LogRecorder, TakesLinesFromOtherThreads)
{
    // This setting is global. It keeps 800 lines off the console and is switched back on at the
    // end.
    Log::SetStderrEnabled(false);
    LogRecorder recorder;
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([t] {
            for (int i = 0; i < 200; ++i)
                Log::Debug("writer " + std::to_string(t) + " line " + std::to_string(i));
        });
    for (auto& w : writers)
        w.join();
    // Each writer's last line is there once; a fifth is not.
    const std::regex last("^writer \\d line 199$");
    // A match is used up when taken. The pattern fits any writer's digit, so four hits use up the
    // four last lines.
    for (int t = 0; t < 4; ++t)
        EXPECT_TRUE(recorder.TakeMatch(last)) << t;
    EXPECT_FALSE(recorder.TakeMatch(last));
    Log::SetStderrEnabled(true);
}

// A sink that ends while another thread logs must not be called afterwards.
TEST(LogRecorder, NoSinkCallAfterItsSubscriptionEnds)
{
    Log::SetStderrEnabled(false);
    std::atomic<bool> stop = false;
    std::thread writer([&] {
        while (!stop)
            Log::Debug("busy");
    });
    // The race depends on timing, so one round would prove little.
    for (int round = 0; round < 50; ++round) {
        auto alive = std::make_shared<std::atomic<bool>>(true);
        std::atomic<int> lateCalls = 0;
        auto sink = Log::AddSink([alive, &lateCalls](Platform::Core::LogLevel, std::string_view) {
            if (!*alive)
                ++lateCalls;
        });
        std::this_thread::yield();
        // The flag is cleared only after Dispose returns, so a callback that finds it false ran
        // too late. The sink shares ownership of the flag, which keeps it valid for such a call.
        sink.Dispose();
        *alive = false;
        std::this_thread::yield();
        EXPECT_EQ(lateCalls, 0);
    }
    stop = true;
    writer.join();
    Log::SetStderrEnabled(true);
}

} // namespace
} // namespace Tintara::App::Script
