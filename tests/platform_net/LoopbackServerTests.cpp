// The loopback server's POST side, driven by a plain blocking curl request.
#include "LoopbackServer.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

namespace {

using Tintara::Testing::LoopbackServer;

// Returns the HTTP status, or 0 when the transfer itself failed.
long PostBlocking(const std::string& url, const std::string& body)
{
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    // libcurl keeps this pointer and doesn't copy the data, so body has to live until
    // curl_easy_perform returns.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    // Without a write function libcurl would print the answer to stdout. Returning the full size
    // marks the data as taken; a smaller value would abort the transfer. The plus turns the lambda
    // into the plain function pointer that a variadic call needs.
    curl_easy_setopt(
        easy, CURLOPT_WRITEFUNCTION, +[](char*, std::size_t size, std::size_t count, void*) { return size * count; });
    long status = 0;
    if (curl_easy_perform(easy) == CURLE_OK)
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(easy);
    return status;
}

TEST(LoopbackServerPosts, KeepsBodiesOfAcceptedPathsOnly)
{
    LoopbackServer server;
    server.AcceptPosts("/events");
    // A path with an error status still keeps the bodies posted to it.
    server.AcceptPosts("/busy", 503);
    EXPECT_EQ(PostBlocking(server.Url("/events"), "{\"a\":1}"), 200);
    EXPECT_EQ(PostBlocking(server.Url("/events"), "{\"b\":2}"), 200);
    EXPECT_EQ(PostBlocking(server.Url("/busy"), "x"), 503);
    EXPECT_EQ(PostBlocking(server.Url("/other"), "y"), 404);
    EXPECT_EQ(server.PostedBodies("/events"), (std::vector<std::string> { "{\"a\":1}", "{\"b\":2}" }));
    EXPECT_EQ(server.PostedBodies("/busy"), std::vector<std::string> { "x" });
    EXPECT_TRUE(server.PostedBodies("/other").empty());
    EXPECT_EQ(server.RequestCount("/events"), 2);
}

} // namespace
