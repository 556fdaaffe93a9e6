/*
 * Runs HttpClient against a LoopbackServer and checks what reaches the callbacks. Requests move on
 * as the test calls Poll, so the tests poll in a loop until a result is stored or a 20 second
 * deadline passes. Fetch wraps that loop for GET requests, and the parameterized suites run tables
 * of failures and POST outcomes. The server is told what to serve, and how to misbehave, before
 * the request starts.
 */
#include "LoopbackServer.h"
#include "platform/net/HttpClient.h"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace Platform::Net {
namespace {

using Tintara::Testing::LoopbackServer;
using Tintara::Testing::RefusingPort;

// The same size gives the same bytes, so a test can compare a download with a fresh call. The
// values wrap at 256: index 8 gives 255 and index 9 gives 30.
std::vector<std::uint8_t> Body(std::size_t size)
{
    std::vector<std::uint8_t> body(size);
    for (std::size_t i = 0; i < size; ++i)
        body[i] = static_cast<std::uint8_t>(i * 31 + 7);
    return body;
}

// Polls like the frame loop does, one poll per "frame", until the request is delivered.
struct Fetch {
    // Empty until the completion callback runs, and also the exit condition of the loop in Run.
    // Use a new Fetch for each request: with an old result still set, Run would return without
    // polling.
    std::optional<HttpResult> result;
    std::vector<float> progress;
    int frames = 0;

    void Run(HttpClient& client, const std::string& url)
    {
        // Both callbacks capture this, so the Fetch has to stay where it is while the request can
        // still call back.
        client.Get(
            url, [this](float p) { progress.push_back(p); }, [this](const HttpResult& r) { result = r; });
        // A steady clock keeps the deadline independent of changes to the system time.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!result && std::chrono::steady_clock::now() < give_up) {
            client.Poll();
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(result) << "no answer from " << url;
    }
};

class HttpClientTest : public ::testing::Test {
protected:
    // Declared before the client, so the client is destroyed first, while the server still exists.
    LoopbackServer server;
    HttpClient client;
};

TEST_F(HttpClientTest, DownloadsBodyWithProgress)
{
    server.Serve("/a.png", Body(40000));
    server.SetFault("/a.png", LoopbackServer::Fault::Slow);
    Fetch fetch;
    fetch.Run(client, server.Url("/a.png"));
    ASSERT_TRUE(fetch.result->Succeeded()) << fetch.result->ErrorText;
    EXPECT_EQ(fetch.result->StatusCode, 200);
    EXPECT_EQ(fetch.result->Body, Body(40000));
    ASSERT_FALSE(fetch.progress.empty());
    // Equal neighbours pass this check; only progress that goes backwards fails it.
    EXPECT_TRUE(std::is_sorted(fetch.progress.begin(), fetch.progress.end()));
    for (float p : fetch.progress) {
        EXPECT_GE(p, 0.0f);
        EXPECT_LE(p, 1.0f);
    }
    // At least one report has to come from the middle of the transfer. A client that reported just
    // 0 and 1 would pass the range checks above but fail here.
    EXPECT_TRUE(std::any_of(fetch.progress.begin(), fetch.progress.end(), [](float p) { return p > 0 && p < 1; }));
    EXPECT_EQ(server.RequestCount("/a.png"), 1);
}

struct FailureCase {
    const char* name;
    int status;
    LoopbackServer::Fault fault;
    HttpErrorKind expected;
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

// Takes the parameter through WithParamInterface because HttpClientTest already derives from Test;
// TestWithParam would bring in that base a second time.
class HttpClientFailures : public HttpClientTest, public ::testing::WithParamInterface<FailureCase> { };

TEST_P(HttpClientFailures, ReportKindAndNoBody)
{
    const auto& c = GetParam();
    server.Serve("/x", Body(100000));
    server.SetStatus("/x", c.status);
    server.SetFault("/x", c.fault);
    Fetch fetch;
    fetch.Run(client, server.Url("/x"));
    EXPECT_EQ(fetch.result->Error, c.expected) << fetch.result->ErrorText;
    EXPECT_FALSE(fetch.result->ErrorText.empty());
    // The path was set up with 100000 bytes, so an empty body shows that a failed request hands
    // over neither a partial nor an error body.
    EXPECT_TRUE(fetch.result->Body.empty());
    // The truncated case is left out here: its configured status is 200, yet the expected error is
    // Transfer.
    if (c.expected == HttpErrorKind::HttpStatus) {
        EXPECT_EQ(fetch.result->StatusCode, c.status);
    }
}

INSTANTIATE_TEST_SUITE_P(Server, HttpClientFailures,
    ::testing::Values(FailureCase { "NotFound", 404, LoopbackServer::Fault::None, HttpErrorKind::HttpStatus },
        FailureCase { "ServerError", 500, LoopbackServer::Fault::None, HttpErrorKind::HttpStatus },
        FailureCase { "Truncated", 200, LoopbackServer::Fault::Truncated, HttpErrorKind::Transfer }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpClientTest, UnknownPathIs404)
{
    Fetch fetch;
    fetch.Run(client, server.Url("/missing"));
    EXPECT_EQ(fetch.result->Error, HttpErrorKind::HttpStatus);
    EXPECT_EQ(fetch.result->StatusCode, 404);
}

TEST_F(HttpClientTest, RefusedConnectionIsANetworkError)
{
    RefusingPort refusing;
    Fetch fetch;
    fetch.Run(client, refusing.Url("/a.png"));
    EXPECT_EQ(fetch.result->Error, HttpErrorKind::Network) << fetch.result->ErrorText;
}

TEST_F(HttpClientTest, StoppedServerIsANetworkError)
{
    // The URL is taken while the server runs, and the request starts after Stop, so it aims at an
    // address that did have a listener.
    const std::string url = server.Url("/a.png");
    server.Stop();
    Fetch fetch;
    fetch.Run(client, url);
    EXPECT_EQ(fetch.result->Error, HttpErrorKind::Network) << fetch.result->ErrorText;
}

TEST(HttpClientLimits, BodyOverTheCapIsRefused)
{
    LoopbackServer server;
    // The cap is inclusive: the body of exactly 1000 bytes must succeed, the one of 5000 must be
    // refused.
    HttpClient client(HttpOptions { .MaxBodyBytes = 1000 });
    server.Serve("/big", Body(5000));
    server.Serve("/small", Body(1000));
    Fetch big;
    big.Run(client, server.Url("/big"));
    EXPECT_EQ(big.result->Error, HttpErrorKind::BodyTooLarge) << big.result->ErrorText;
    EXPECT_TRUE(big.result->Body.empty());
    Fetch small;
    small.Run(client, server.Url("/small"));
    EXPECT_TRUE(small.result->Succeeded()) << small.result->ErrorText;
}

TEST(HttpClientLimits, StalledTransferTimesOutAsANetworkError)
{
    LoopbackServer server;
    // One second is far below the 20 seconds Fetch waits, so it is the client's own timeout that
    // has to end the request.
    HttpClient client(HttpOptions { .StallTimeoutSeconds = 1 });
    server.Serve("/hang", Body(5000));
    server.SetFault("/hang", LoopbackServer::Fault::Hang);
    Fetch fetch;
    fetch.Run(client, server.Url("/hang"));
    EXPECT_EQ(fetch.result->Error, HttpErrorKind::Network) << fetch.result->ErrorText;
}

TEST_F(HttpClientTest, FollowsRedirectsUpToTheLimit)
{
    server.Serve("/target", Body(10));
    server.SetRedirect("/hop", "/target");
    server.SetRedirect("/loop", "/loop");
    Fetch hop;
    hop.Run(client, server.Url("/hop"));
    ASSERT_TRUE(hop.result->Succeeded()) << hop.result->ErrorText;
    EXPECT_EQ(hop.result->Body, Body(10));
    Fetch loop;
    loop.Run(client, server.Url("/loop"));
    EXPECT_FALSE(loop.result->Succeeded());
    // The path redirects to itself, so each hop is counted on it: the first request plus at most
    // five followed redirects.
    EXPECT_LE(server.RequestCount("/loop"), 6);
}

TEST_F(HttpClientTest, OnlyHttpUrlsAreFetched)
{
    // A URL that cannot be fetched is still answered through the callback, since Run waits for a
    // result. The list mixes other schemes with an empty string, a missing host and plain text.
    for (const char* url : { "file:///etc/passwd", "ftp://127.0.0.1/x", "", "http://", "notaurl" }) {
        Fetch fetch;
        fetch.Run(client, url);
        EXPECT_EQ(fetch.result->Error, HttpErrorKind::InvalidUrl) << url;
    }
}

TEST_F(HttpClientTest, CancelledRequestNeverCallsBack)
{
    server.Serve("/slow", Body(100000));
    server.SetFault("/slow", LoopbackServer::Fault::Slow);
    bool called = false;
    auto handle = client.Get(server.Url("/slow"), nullptr, [&](const HttpResult&) { called = true; });
    // One poll before the cancel lets the transfer get going; CancelledPostNeverCallsBack covers a
    // cancel before the first poll.
    client.Poll();
    EXPECT_TRUE(handle.IsActive());
    handle.Cancel();
    // The extra polls give a callback that was wrongly kept the chance to run.
    for (int i = 0; i < 5; ++i)
        client.Poll();
    EXPECT_FALSE(called);
    EXPECT_FALSE(handle.IsActive());
    EXPECT_EQ(client.ActiveCount(), 0u);
}

TEST_F(HttpClientTest, ConcurrentRequestsAllFinish)
{
    server.Serve("/a", Body(3000));
    server.Serve("/b", Body(4000));
    std::optional<HttpResult> a, b;
    client.Get(server.Url("/a"), nullptr, [&](const HttpResult& r) { a = r; });
    // The request started in here has no callbacks, so ActiveCount in the loop below is the only
    // sign that it has ended. This also shows that both callbacks of Get may be null.
    client.Get(server.Url("/b"), nullptr, [&](const HttpResult& r) {
        b = r;
        // Starting a request from inside a callback is allowed.
        client.Get(server.Url("/a"), nullptr, nullptr);
    });
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((!a || !b || client.ActiveCount() > 0) && std::chrono::steady_clock::now() < give_up) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->Body.size(), 3000u);
    EXPECT_EQ(b->Body.size(), 4000u);
    // One request came from the test itself and one from inside the callback for /b.
    EXPECT_EQ(server.RequestCount("/a"), 2);
}

struct PostCase {
    const char* name;
    int acceptStatus; // 0: the server does not take POSTs on the path
    enum class Target { Server, RefusedPort, FtpUrl } target;
    std::size_t maxBody;
    HttpErrorKind expected;
    // The status the result must carry; 0 means that it is not checked.
    long expectedStatus;
};

void PrintTo(const PostCase& c, std::ostream* os)
{
    *os << c.name;
}

class HttpClientPosts : public ::testing::TestWithParam<PostCase> { };

TEST_P(HttpClientPosts, ReportOutcomeAndDeliverTheBody)
{
    const auto& c = GetParam();
    LoopbackServer server;
    RefusingPort refusing;
    HttpClient client(HttpOptions { .MaxBodyBytes = c.maxBody });
    // Without this call the path is unknown to the server, which the NotTaken case expects to be
    // answered with 404.
    if (c.acceptStatus != 0)
        server.AcceptPosts("/events", c.acceptStatus);
    const std::string url = c.target == PostCase::Target::Server ? server.Url("/events")
        : c.target == PostCase::Target::RefusedPort              ? refusing.Url("/events")
                                                                 : "ftp://127.0.0.1/events";
    std::optional<HttpResult> result;
    client.Post(url, "{\"n\":1}", "application/json", [&](const HttpResult& r) { result = r; });
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!result && std::chrono::steady_clock::now() < give_up) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(result) << "no answer from " << url;
    EXPECT_EQ(result->Error, c.expected) << result->ErrorText;
    // The text must be empty exactly when there is no error, so callers can't meet a failure
    // without a message.
    EXPECT_EQ(result->ErrorText.empty(), c.expected == HttpErrorKind::None);
    if (c.expectedStatus != 0) {
        EXPECT_EQ(result->StatusCode, c.expectedStatus);
    }
    const std::string answer(result->Body.begin(), result->Body.end());
    // The server answers an accepted POST with "ok". On any error the body must be empty,
    // including the 500 and 302 cases.
    EXPECT_EQ(answer, c.expected == HttpErrorKind::None ? "ok" : "");
    // The request body must have arrived even when the outcome is an error, as with 500 or an
    // answer over the cap. Comparing with a list of one also shows that the POST was not sent
    // twice.
    if (c.acceptStatus != 0 && c.target == PostCase::Target::Server) {
        EXPECT_EQ(server.PostedBodies("/events"), std::vector<std::string> { "{\"n\":1}" });
    }
    EXPECT_EQ(client.ActiveCount(), 0u);
}

using Target = PostCase::Target;
// AnswerOverTheCap allows a single byte, so the two bytes of "ok" are already too many. The cases
// that expect status 0 fail for reasons other than the status.
INSTANTIATE_TEST_SUITE_P(Post, HttpClientPosts,
    ::testing::Values(PostCase { "Accepted", 200, Target::Server, 1000, HttpErrorKind::None, 200 },
        PostCase { "ServerError", 500, Target::Server, 1000, HttpErrorKind::HttpStatus, 500 },
        PostCase { "NotTaken", 0, Target::Server, 1000, HttpErrorKind::HttpStatus, 404 },
        // Not followed, and not mistaken for a delivery.
        PostCase { "Redirect", 302, Target::Server, 1000, HttpErrorKind::HttpStatus, 302 },
        PostCase { "AnswerOverTheCap", 200, Target::Server, 1, HttpErrorKind::BodyTooLarge, 0 },
        PostCase { "RefusedPort", 0, Target::RefusedPort, 1000, HttpErrorKind::Network, 0 },
        PostCase { "NotHttp", 0, Target::FtpUrl, 1000, HttpErrorKind::InvalidUrl, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpClientTest, CancelledPostNeverCallsBack)
{
    server.AcceptPosts("/events", 200);
    bool called = false;
    auto handle = client.Post(server.Url("/events"), "x", "text/plain", [&](const HttpResult&) { called = true; });
    // The handle counts as active straight after Post, before any poll.
    EXPECT_TRUE(handle.IsActive());
    handle.Cancel();
    for (int i = 0; i < 5; ++i)
        client.Poll();
    EXPECT_FALSE(called);
    EXPECT_FALSE(handle.IsActive());
    EXPECT_EQ(client.ActiveCount(), 0u);
}

} // namespace
} // namespace Platform::Net
