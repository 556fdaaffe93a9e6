/*
 * Follows analytics events from AnalyticsEvent and StackedAnalyticsEvent through AnalyticsTracker
 * to recording back ends, and checks the log file that can take the engine's place. The fixture
 * joins a release-build tracker to an engine recorder, a remote recorder and a consent variable; a
 * test flips a flag or the variable, publishes, then reads what arrived. Ordinary events carry
 * common parameters, while milestone events carry none and depend on counters that can be saved as
 * text and restored.
 */
#include "../content/TestSupport.h"
#include "platform/services/analytics/EventLogFile.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/StackedAnalyticsEvent.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdexcept>

using namespace Game::Src::Analytics;
using namespace Platform::Services::Analytics;
namespace fs = std::filesystem;

namespace {

// Keeps names and parameters in arrival order exactly as the tracker passed them, so tests can
// compare them with the stripped text the remote receives.
struct RecordingEngine final : IEngineAnalytics {
    std::vector<std::pair<std::string, AnalyticsParameters>> Events;
    bool Throw = false;
    void CustomEvent(const std::string& name, const AnalyticsParameters& parameters) override
    {
        // Throwing comes before recording, so an event that failed leaves no entry in Events.
        if (Throw)
            throw std::runtime_error("engine analytics is down");
        Events.emplace_back(name, parameters);
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& event : Events)
            names.push_back(event.first);
        return names;
    }
};

// Stores parameters as an ordered list, which lets a test check their order as well as their
// values. DropPending is only counted here; it does not clear Events.
struct RecordingRemote final : IRemoteAnalytics {
    bool Initialized = true;
    int Dropped = 0;
    std::vector<std::pair<std::string, std::vector<AnalyticsParameter>>> Events;
    bool IsInitialized() const override { return Initialized; }
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override
    {
        Events.emplace_back(name, parameters);
    }
    void DropPending() override { ++Dropped; }
};

struct Origin final : IAnalyticsTrackable {
    std::string Id;
    explicit Origin(std::string id)
        : Id(std::move(id))
    {
    }
    std::string AnalyticsId() const override { return Id; }
};

// An absent key gives "<missing>" instead of an exception, so a failed comparison shows what went
// wrong. The text differs from "empty", which the tests expect as the window_id of an event
// without an origin.
std::string Text(const AnalyticsParameters& parameters, const std::string& key)
{
    auto it = parameters.find(key);
    return it == parameters.end() ? "<missing>" : ToText(it->second);
}

// Members are built in declaration order, so the engine, remote and consent variable must stay
// above the tracker that takes them. The folder comes first because userImages is given its path,
// and it is therefore also destroyed last.
struct AnalyticsFixture : ::testing::Test {
    TestSupport::TempFolder folder;
    TestSupport::TestVariable<bool> trackingEnabled { "tracking_enabled", true };
    RecordingEngine engine;
    RecordingRemote remote;
    Game::Src::Services::UserImagesService userImages { folder.String() };
    AnalyticsTracker tracker { engine, remote, trackingEnabled, AnalyticsTracker::Build::Release };

    void SetUp() override { userImages.LoadData(); }
};

} // namespace

TEST_F(AnalyticsFixture, PublishAddsTheCommonParameters)
{
    Game::Src::Model::Picture picture;
    picture.Id = 4;
    // The same picture is used twice and the expected pictures_in_progress is 2, so the figure
    // counts user images and not distinct pictures.
    userImages.CreateNewUserImage(picture);
    userImages.CreateNewUserImage(picture);

    AnalyticsEvent tapped("thumbnail_tapped", tracker, userImages);
    auto& data = tapped.GetReusableDictionary();
    data["selected_image_id"] = std::int64_t { 17 };
    // This value must lose: publishing with an origin sets window_id from the origin's id, so
    // "sections_list" is what arrives.
    data["window_id"] = std::string("overwritten");
    Origin origin("sections_list");
    tapped.Publish(origin, &data);

    AnalyticsEvent plain("settings_opened", tracker, userImages);
    plain.Publish();
    // An origin with an empty id must end up the same as no origin at all: both give "empty".
    Origin nameless("");
    plain.Publish(nameless);

    ASSERT_EQ(engine.Events.size(), 3u);
    EXPECT_EQ(engine.Events[0].first, "thumbnail_tapped");
    EXPECT_EQ(Text(engine.Events[0].second, "window_id"), "sections_list");
    EXPECT_EQ(Text(engine.Events[0].second, "selected_image_id"), "17");
    EXPECT_EQ(Text(engine.Events[0].second, "pictures_in_progress"), "2");
    EXPECT_EQ(Text(engine.Events[1].second, "window_id"), "empty");
    EXPECT_EQ(engine.Events[1].second.count("selected_image_id"), 0u); // the shared dictionary was cleared
    EXPECT_EQ(Text(engine.Events[2].second, "window_id"), "empty");
}

TEST_F(AnalyticsFixture, RemoteGetsNamesAndTextValuesWithoutSpaces)
{
    // The spaces are deliberate. The engine must receive the name and the window id unchanged,
    // while the remote gets both with the spaces removed.
    AnalyticsEvent started("game started event", tracker, userImages);
    Origin origin("game started");
    auto& data = started.GetReusableDictionary();
    data["current_mode"] = true;
    started.Publish(origin, &data);

    ASSERT_EQ(engine.Events.size(), 1u);
    EXPECT_EQ(engine.Events[0].first, "game started event");
    EXPECT_EQ(Text(engine.Events[0].second, "window_id"), "game started");
    ASSERT_EQ(remote.Events.size(), 1u);
    EXPECT_EQ(remote.Events[0].first, "gamestartedevent");
    // The comparison depends on order: the remote's parameters are expected sorted by key. The
    // boolean true becomes "True", and the picture count is "0" because this test creates no user
    // images.
    const std::vector<AnalyticsParameter> expected
        = { { "current_mode", "True" }, { "pictures_in_progress", "0" }, { "window_id", "gamestarted" } };
    EXPECT_EQ(remote.Events[0].second, expected);
}

TEST_F(AnalyticsFixture, RemoteIsSkippedInDebugBuildsAndBeforeItsInitialisation)
{
    // The remote is still initialised at this point, so only the debug build can hold back "a".
    // The release tracker then sends "b" with the remote uninitialised, which tests the other
    // condition by itself.
    AnalyticsTracker debugTracker(engine, remote, trackingEnabled, AnalyticsTracker::Build::Debug);
    debugTracker.TrackEvent("a", {});
    remote.Initialized = false;
    tracker.TrackEvent("b", {});
    EXPECT_EQ(engine.Names(), (std::vector<std::string> { "a", "b" }));
    EXPECT_TRUE(remote.Events.empty());
}

TEST_F(AnalyticsFixture, ConsentOffSendsAndWritesNothing)
{
    // The log file stands where the recording engine usually does, so whether an event was written
    // shows in whether the file exists.
    EventLogFile log(folder.String());
    AnalyticsTracker fileTracker(log, remote, trackingEnabled, AnalyticsTracker::Build::Release);
    StackedAnalyticsEventData finishedData("finished_key");
    StackedAnalyticsEvent finished(finishedData, "pictures_finished", "1.2", fileTracker);
    AnalyticsEvent shared("picture_shared", fileTracker, userImages);
    // The count is compared with its value just before the switch, so earlier drops do not matter.
    // The fixture's tracker and fileTracker share this remote and the consent variable, so the
    // rise may be more than one.
    const int droppedBefore = remote.Dropped;
    trackingEnabled.SetCurrentValue(false);
    EXPECT_GT(remote.Dropped, droppedBefore); // events queued for the collector are forgotten

    TestSupport::LogCapture captured;
    shared.Publish();
    // Marks still count without consent. These two bring the counter to 2 with nothing sent; the
    // mark after consent returns makes it 3, so thresholds 1 and 2 are both overdue and go out
    // before the plain "_0" event.
    finished.MarkEvent();
    finished.MarkEvent();
    EXPECT_FALSE(fs::exists(log.FilePath()));
    EXPECT_TRUE(remote.Events.empty());
    // The expected text includes the event's name, so whatever the two skipped milestones log
    // cannot add to this count.
    EXPECT_EQ(captured.Count("<color=#ffa500ff>Analytics</color> - Tracking not allowed by user, skipping event "
                             "\"picture_shared\""),
        1);

    // Milestones held back without consent follow once it is given.
    trackingEnabled.SetCurrentValue(true);
    finished.MarkEvent();
    std::vector<std::string> names;
    for (const auto& event : remote.Events)
        names.push_back(event.first);
    EXPECT_EQ(
        names, (std::vector<std::string> { "pictures_finished_1", "pictures_finished_2", "pictures_finished_0" }));
    EXPECT_TRUE(fs::exists(log.FilePath()));
}

TEST_F(AnalyticsFixture, BackEndExceptionsAreLoggedNotPassedOn)
{
    // The exception must stop inside the tracker: its text is logged, and the "Sent" message must
    // not appear for an event that failed.
    engine.Throw = true;
    TestSupport::LogCapture captured;
    AnalyticsEvent event("tapped", tracker, userImages);
    EXPECT_NO_THROW(event.Publish());
    EXPECT_TRUE(
        captured.Contains("<color=#ffa500ff>Analytics</color> - Exception in analytics:\nengine analytics is down"));
    EXPECT_FALSE(captured.Contains("Sent tapped"));
}

TEST_F(AnalyticsFixture, MilestonesFireOncePerThreshold)
{
    StackedAnalyticsEventData data("games_key");
    StackedAnalyticsEvent games(data, "games_in_progress", "1.3.5", tracker);
    struct Step {
        int count;
        std::vector<std::string> sent;
    };
    // Thresholds are 1, 3 and 5, and "_0" goes out on every update. The first 4 passes 1 and 3,
    // the second passes nothing new, and 5 reaches the last one. Falling to 1 must not lower the
    // mark of what was already sent, or the rise to 6 would fire 3 and 5 again.
    const std::vector<Step> steps = {
        { 4, { "games_in_progress_1", "games_in_progress_3", "games_in_progress_0" } },
        { 4, { "games_in_progress_0" } },
        { 5, { "games_in_progress_5", "games_in_progress_0" } },
        { 1, { "games_in_progress_0" } },
        { 6, { "games_in_progress_0" } },
    };
    for (const auto& step : steps) {
        // Clearing here ties the names compared below to this step alone.
        engine.Events.clear();
        games.SetEventsCount(step.count);
        EXPECT_EQ(engine.Names(), step.sent) << "count " << step.count;
        for (const auto& event : engine.Events)
            EXPECT_TRUE(event.second.empty()); // no common parameters on milestones
    }
    // The last-sent value is 6 although no threshold has that number: it follows the count itself
    // and not the last threshold passed.
    EXPECT_EQ(data.GetStringValue().Value(), R"({"CurrentEventsCount":6,"LastSendEventsCount":6})");
}

TEST_F(AnalyticsFixture, CountersSurviveARestartThroughTheirTextForm)
{
    StackedAnalyticsEventData beforeData("k");
    StackedAnalyticsEvent before(beforeData, "opened", "2.4", tracker);
    // Two marks bring the count to 2 and use up threshold 2. After the restore the next mark makes
    // 3 and sends only "_0"; the one after makes 4 and sends "_4" and "_0". "opened_2" must not
    // come again, because the last-sent value travels in the text too.
    before.MarkEvent();
    before.MarkEvent();
    StackedAnalyticsEventData afterData("k");
    StackedAnalyticsEvent after(afterData, "opened", "2.4", tracker);
    ASSERT_TRUE(afterData.SetStringValue(beforeData.GetStringValue().Value()));
    engine.Events.clear();
    after.MarkEvent();
    after.MarkEvent();
    EXPECT_EQ(engine.Names(), (std::vector<std::string> { "opened_0", "opened_4", "opened_0" }));

    // Covers text that is not JSON, an array in place of an object, a string in place of a number,
    // and numbers too large for the counter, such as 4294967296, which is 2 to the power of 32. A
    // refused text must leave the restored count at 4.
    for (const std::string broken :
        { "", "{", "[1]", R"({"CurrentEventsCount":"x"})", R"({"CurrentEventsCount":1e300})",
            R"({"LastSendEventsCount":4294967296})", R"({"CurrentEventsCount":18446744073709551615})" }) {
        EXPECT_FALSE(afterData.SetStringValue(broken)) << broken;
        EXPECT_EQ(after.Data().CurrentEventsCount, 4) << broken;
    }
}

TEST_F(AnalyticsFixture, ThresholdListsSkipWhatDoesNotParse)
{
    StackedAnalyticsEventData data("k");
    // Pieces between dots that are not numbers are skipped without losing the rest: "3..7." has an
    // empty piece in the middle and one at the end, and still gives 3 and 7.
    const std::vector<std::pair<std::string, std::vector<int>>> cases
        = { { "1.5.10", { 1, 5, 10 } }, { "1.x.5", { 1, 5 } }, { "3..7.", { 3, 7 } }, { "abc", {} } };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(StackedAnalyticsEvent(data, "e", text, tracker).FireCounts(), expected) << text;
    // Capturing starts after the cases above, so the message can only come from the empty list.
    TestSupport::LogCapture captured;
    EXPECT_TRUE(StackedAnalyticsEvent(data, "e", "", tracker).FireCounts().empty());
    EXPECT_TRUE(captured.Contains("Please set _eventsFireInterval value"));
}

TEST(EventLogFile, WritesOneJsonLinePerEventAndRotates)
{
    TestSupport::TempFolder folder;
    EventLogFile log(folder.String(), 200);
    log.CustomEvent(
        "tapped", { { "window_id", std::string("gallery") }, { "count", std::int64_t { 3 } }, { "on", true } });
    // Parsing the whole file as one JSON value works only while it holds a single event, so this
    // must come before the loop that writes more.
    const auto first = nlohmann::json::parse(TestSupport::ReadFile(log.FilePath()));
    EXPECT_EQ(first["event"], "tapped");
    EXPECT_EQ(first["parameters"]["window_id"], "gallery");
    EXPECT_EQ(first["parameters"]["count"], 3);
    EXPECT_EQ(first["parameters"]["on"], true);
    EXPECT_TRUE(first["time"].is_string());

    // Ten more events are enough to pass the limit of 200 and cause a rotation.
    for (int i = 0; i < 10; ++i)
        log.CustomEvent("e" + std::to_string(i), {});
    ASSERT_TRUE(fs::exists(folder.Path() / EventLogFile::RotatedFileName));
    // The current file may run over the limit by about one line, hence the allowance of 100 bytes.
    EXPECT_LE(fs::file_size(log.FilePath()), 200u + 100u);
    std::istringstream lines(TestSupport::ReadFile(folder.Path() / EventLogFile::RotatedFileName));
    // Each rotated line must parse by itself, which shows that rotation does not cut an event in
    // two.
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(nlohmann::json::accept(line)) << line;
}
