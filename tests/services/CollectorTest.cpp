/*
 * Runs the remote collector against a loopback HTTP server to check when batches are posted, kept
 * for later or forgotten. Events enter through a release-build AnalyticsTracker or straight
 * through LogEvent, and the server keeps the posted JSON bodies. Requests need polling to finish,
 * so a test acts, polls until the client is idle, and only then reads the bodies or the queue
 * count.
 */
#include "../content/TestSupport.h"
#include "LoopbackServer.h"
#include "platform/services/analytics/EventLogFile.h"
#include "platform/services/analytics/RemoteCollector.h"
#include "services/analytics/AnalyticsTracker.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <thread>

using namespace Platform::Services::Analytics;
using Game::Src::Analytics::AnalyticsTracker;
using Platform::Net::HttpClient;

namespace {

std::vector<nlohmann::json> Parsed(const std::vector<std::string>& bodies)
{
    std::vector<nlohmann::json> parsed;
    for (const auto& body : bodies)
        parsed.push_back(nlohmann::json::parse(body));
    return parsed;
}

// Polls until every request has ended (the guard only keeps a broken run from hanging).
void PollUntilIdle(HttpClient& http)
{
    // With a sleep of one millisecond per round, 20000 rounds give up after 20 seconds or somewhat
    // more.
    for (int i = 0; i < 20000 && http.ActiveCount() > 0; ++i) {
        http.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A failed ASSERT_EQ returns from this helper only; the calling test is marked as failed but
    // runs on.
    ASSERT_EQ(http.ActiveCount(), 0u);
}

// Joins the events of all bodies in posting order, so it checks the order of events and not where
// one batch ends.
std::vector<std::string> EventNames(const std::vector<nlohmann::json>& bodies)
{
    std::vector<std::string> names;
    for (const auto& body : bodies)
        for (const auto& event : body["events"])
            names.push_back(event["name"]);
    return names;
}

// The client is declared before the collector that uses it and so outlives it. The 3 in the
// collector's settings is the batch size the tests count on.
struct CollectorFixture : ::testing::Test {
    TestSupport::TempFolder folder;
    Tintara::Testing::LoopbackServer server;
    HttpClient http;
    RemoteCollector collector { http, { server.Url("/collect"), 3, 100 } };
    EventLogFile log { folder.String() };
    TestSupport::TestVariable<bool> consent { "consent", true };
    AnalyticsTracker tracker { log, collector, consent, AnalyticsTracker::Build::Release };

    void SetUp() override { server.AcceptPosts("/collect"); }
    std::vector<nlohmann::json> Bodies() const { return Parsed(server.PostedBodies("/collect")); }

    void Track(int count, const std::string& prefix = "e")
    {
        // Names are built with a space, as in "e 0", and reach the server as "e0" because the
        // tracker strips spaces for the remote.
        for (int i = 0; i < count; ++i)
            tracker.TrackEvent(prefix + " " + std::to_string(i), { { "window_id", std::string("game started") } });
    }
};

} // namespace

TEST_F(CollectorFixture, SendsFullBatchesAndTheRestOnFlush)
{
    // Seven events at three per batch make two full batches, e0 to e5, and leave e6 queued until
    // Flush sends it as a third body.
    Track(7);
    PollUntilIdle(http);
    EXPECT_EQ(EventNames(Bodies()), (std::vector<std::string> { "e0", "e1", "e2", "e3", "e4", "e5" }));
    EXPECT_EQ(collector.QueuedCount(), 1u);
    collector.Flush();
    PollUntilIdle(http);
    const auto bodies = Bodies();
    ASSERT_EQ(bodies.size(), 3u);
    EXPECT_EQ(bodies[0]["events"].size(), 3u);
    EXPECT_EQ(bodies[2]["events"][0]["name"], "e6");
    EXPECT_EQ(bodies[2]["events"][0]["parameters"]["window_id"], "gamestarted");
}

TEST_F(CollectorFixture, FailedBatchWaitsForTheNextFlush)
{
    server.AcceptPosts("/collect", 503);
    Track(3);
    PollUntilIdle(http);
    EXPECT_EQ(collector.QueuedCount(), 3u);
    Track(3, "f"); // no retry on each new event while the collector refuses
    PollUntilIdle(http);
    // The refused batch went back into the queue and the three new events joined it, so 6 wait
    // after a single request.
    EXPECT_EQ(server.RequestCount("/collect"), 1);
    EXPECT_EQ(collector.QueuedCount(), 6u);

    server.AcceptPosts("/collect", 200);
    // One Flush must empty the queue even though it holds two batches, with the older events still
    // first.
    collector.Flush();
    PollUntilIdle(http);
    auto bodies = Bodies();
    bodies.erase(bodies.begin()); // the refused attempt
    EXPECT_EQ(EventNames(bodies), (std::vector<std::string> { "e0", "e1", "e2", "f0", "f1", "f2" }));
    EXPECT_EQ(collector.QueuedCount(), 0u);
}

TEST_F(CollectorFixture, AnyAnswerBut2xxKeepsTheBatch)
{
    // A redirect counts as a refusal too. Each status has its own path and collector, so the body
    // and queue counts do not mix.
    for (int status : { 302, 404, 503 }) {
        const std::string path = "/status" + std::to_string(status);
        server.AcceptPosts(path, status);
        RemoteCollector refused { http, { server.Url(path), 2, 100 } };
        refused.LogEvent("a", {});
        refused.LogEvent("b", {});
        PollUntilIdle(http);
        EXPECT_EQ(server.PostedBodies(path).size(), 1u) << status;
        EXPECT_EQ(refused.QueuedCount(), 2u) << status;
    }
}

TEST_F(CollectorFixture, DroppingCancelsTheBatchInFlight)
{
    server.AcceptPosts("/collect", 503);
    Track(3);
    // The drop must happen while the request is running, so this is checked before any polling can
    // deliver the 503.
    ASSERT_TRUE(collector.IsSending());
    collector.DropPending();
    PollUntilIdle(http);
    // A refusal delivered after the drop would have put the batch back.
    EXPECT_EQ(collector.QueuedCount(), 0u);
    EXPECT_FALSE(collector.IsSending());
}

TEST_F(CollectorFixture, NothingLeavesWithoutConsent)
{
    // Two events stay below the batch size of three, so they are still queued when consent goes.
    // Withdrawing it empties the queue, and the five later events never enter it.
    Track(2);
    consent.SetCurrentValue(false);
    Track(5);
    collector.Flush();
    PollUntilIdle(http);
    EXPECT_TRUE(Bodies().empty());
    EXPECT_EQ(collector.QueuedCount(), 0u);
    const std::string written = TestSupport::ReadFile(log.FilePath());
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 2); // only the events before consent was withdrawn
}

TEST_F(CollectorFixture, UnreachableCollectorKeepsTheBatch)
{
    // No HTTP status comes back here, yet a failed connection must keep the batch just as a
    // refusal does.
    Tintara::Testing::RefusingPort refusing;
    RemoteCollector unreachable { http, { refusing.Url("/collect"), 2, 100 } };
    unreachable.LogEvent("a", {});
    unreachable.LogEvent("b", {});
    PollUntilIdle(http);
    EXPECT_EQ(unreachable.QueuedCount(), 2u);
}

TEST(RemoteCollector, WithoutAnEndpointItIsOff)
{
    HttpClient http;
    // With empty settings there is no endpoint, so LogEvent must not queue anything and Flush must
    // not start a request.
    RemoteCollector collector { http, {} };
    EXPECT_FALSE(collector.IsInitialized());
    collector.LogEvent("a", {});
    collector.Flush();
    EXPECT_EQ(collector.QueuedCount(), 0u);
    EXPECT_EQ(http.ActiveCount(), 0u);
}
