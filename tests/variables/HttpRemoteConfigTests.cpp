/*
 * Runs the remote config service against a local web server and checks which value a key yields at
 * each stage. A fetch only collects values; ActivateFetched puts them in force, and until then the
 * defaults answer. Responses arrive while the HTTP client is polled, so a test that waits for one
 * has to keep polling. The last part checks how the text of a value reads as a boolean and as a
 * whole number.
 */
#include "LoopbackServer.h"
#include "platform/services/remote_config/HttpRemoteConfigService.h"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

using namespace Platform::Services::RemoteConfig;
using Tintara::Testing::LoopbackServer;

namespace {

std::vector<std::uint8_t> Bytes(const std::string& text)
{
    return { text.begin(), text.end() };
}

// Polls the client as the frame loop would until the fetch reports.
std::optional<TaskStatus> Fetch(Platform::Net::HttpClient& http, IRemoteConfigService& service)
{
    // Stays empty until the callback runs, so a fetch that never reported can be told from one
    // that failed. The loop gives up after 2000 rounds of 5 ms, about 10 seconds.
    std::optional<TaskStatus> outcome;
    service.FetchAsync([&](TaskStatus status) { outcome = status; });
    for (int frame = 0; !outcome && frame < 2000; ++frame) {
        http.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return outcome;
}

} // namespace

TEST(HttpRemoteConfigService, FetchedValuesTakeEffectOnlyWhenActivated)
{
    LoopbackServer server;
    server.Serve("/settings.json", Bytes(R"({"max_hints": 12, "ads_enabled": true, "title": "Hi", "gone": null})"),
        "application/json");
    Platform::Net::HttpClient http;
    HttpRemoteConfigService service(http, server.Url("/settings.json"));
    service.SetDefaults({ { "ads_enabled", "false" } });

    EXPECT_EQ(Fetch(http, service), TaskStatus::Completed);
    EXPECT_EQ(service.GetLastFetchStatus(), LastFetchStatus::Success);
    // The server has already answered true, but the default false holds until activation.
    EXPECT_EQ(service.GetValue("ads_enabled").Source, ValueSource::DefaultValue);
    EXPECT_FALSE(service.GetValue("ads_enabled").BooleanValue());

    EXPECT_TRUE(service.ActivateFetched());
    EXPECT_EQ(service.GetValue("max_hints").LongValue(), 12);
    EXPECT_EQ(service.GetValue("max_hints").Source, ValueSource::RemoteValue);
    EXPECT_TRUE(service.GetValue("ads_enabled").BooleanValue());
    EXPECT_EQ(service.GetValue("title").Text, "Hi");
    // A null in the document counts as no value. The key has no default either, so its source is
    // StaticValue.
    EXPECT_EQ(service.GetValue("gone").Source, ValueSource::StaticValue);
    EXPECT_EQ(service.GetValue("gone").Text, "");
    // The first activation used up the fetched values, so a second one has nothing new to apply.
    EXPECT_FALSE(service.ActivateFetched());
}

struct FailureCase {
    const char* Name;
    int Status; // 0: serve the body
    const char* Body;
    // What the callback receives, which is not the whole verdict: an HTTP error gives Faulted, but
    // a body that cannot be used gives Completed, and then only GetLastFetchStatus tells of the
    // failure.
    TaskStatus Outcome;
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.Name;
}

class HttpRemoteConfigFailure : public ::testing::TestWithParam<FailureCase> { };

TEST_P(HttpRemoteConfigFailure, IsReportedAndKeepsTheActiveValues)
{
    const auto& c = GetParam();
    LoopbackServer server;
    if (c.Status)
        server.SetStatus("/settings.json", c.Status);
    else
        server.Serve("/settings.json", Bytes(c.Body));
    Platform::Net::HttpClient http;
    HttpRemoteConfigService service(http, server.Url("/settings.json"));
    service.SetDefaults({ { "ads_enabled", "false" } });
    EXPECT_EQ(Fetch(http, service), c.Outcome);
    EXPECT_EQ(service.GetLastFetchStatus(), LastFetchStatus::Failure);
    EXPECT_FALSE(service.ActivateFetched());
    EXPECT_EQ(service.GetValue("ads_enabled").Source, ValueSource::DefaultValue);
}

INSTANTIATE_TEST_SUITE_P(Cases, HttpRemoteConfigFailure,
    ::testing::Values(FailureCase { "ServerError", 500, "", TaskStatus::Faulted },
        FailureCase { "NotFound", 404, "", TaskStatus::Faulted },
        FailureCase { "TornBody", 0, R"({"max_hints": 1)", TaskStatus::Completed },
        FailureCase { "NotAnObject", 0, "[1, 2]", TaskStatus::Completed }),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(HttpRemoteConfigService, WithoutAnAddressItIsDisabledAndEveryFetchFails)
{
    Platform::Net::HttpClient http;
    HttpRemoteConfigService service(http, "");
    std::optional<DependencyStatus> dependencies;
    // Nothing polls the client in this test, so both callbacks have to run before their calls
    // return.
    service.CheckAndFixDependenciesAsync([&](DependencyStatus status) { dependencies = status; });
    EXPECT_EQ(dependencies, DependencyStatus::UnavailableDisabled);
    std::optional<TaskStatus> outcome;
    service.FetchAsync([&](TaskStatus status) { outcome = status; });
    EXPECT_EQ(outcome, TaskStatus::Faulted);
    EXPECT_EQ(service.GetLastFetchStatus(), LastFetchStatus::Failure);
}

TEST(HttpRemoteConfigService, ServiceDestroyedWhileFetchingIsSafe)
{
    LoopbackServer server;
    server.Serve("/settings.json", Bytes("{}"));
    Platform::Net::HttpClient http;
    bool called = false;
    {
        // The service ends with this block while its fetch is still open, but the client and the
        // flag live on. Polling the client afterwards must not reach the callback.
        HttpRemoteConfigService service(http, server.Url("/settings.json"));
        service.FetchAsync([&](TaskStatus) { called = true; });
    }
    for (int frame = 0; frame < 50; ++frame)
        http.Poll();
    EXPECT_FALSE(called);
}

// A boolean is true for the words true and TRUE and for 1, while other numbers such as 12 and -7
// read as false. A whole number needs the entire text to be one, so 12abc gives 0 and not 12, and
// the largest signed 64-bit value comes through unchanged.
struct ConfigValueCase {
    const char* Text;
    bool Boolean;
    std::int64_t Long;
};

void PrintTo(const ConfigValueCase& c, std::ostream* os)
{
    *os << '"' << c.Text << '"';
}

class ConfigValueViews : public ::testing::TestWithParam<ConfigValueCase> { };

TEST_P(ConfigValueViews, ReadTheText)
{
    ConfigValue value { GetParam().Text, ValueSource::RemoteValue };
    EXPECT_EQ(value.BooleanValue(), GetParam().Boolean) << GetParam().Text;
    EXPECT_EQ(value.LongValue(), GetParam().Long) << GetParam().Text;
}

INSTANTIATE_TEST_SUITE_P(Cases, ConfigValueViews,
    ::testing::Values(ConfigValueCase { "true", true, 0 }, ConfigValueCase { "TRUE", true, 0 },
        ConfigValueCase { "1", true, 1 }, ConfigValueCase { "0", false, 0 }, ConfigValueCase { "12", false, 12 },
        ConfigValueCase { "-7", false, -7 }, ConfigValueCase { "9223372036854775807", false, 9223372036854775807LL },
        ConfigValueCase { "12abc", false, 0 }, ConfigValueCase { "", false, 0 }));
