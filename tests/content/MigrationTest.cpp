/*
 * Covers version comparison, the record of the first installed version and the one-time deletion
 * of outdated cached images. The migration service gets its lists as text with one address per
 * line, and decides from the first install version and a stored launch count which list applies.
 * The segment list is dealt with by the end of Awake, while the outline list waits for the fifth
 * frame after Start. A done flag keeps the outlines from being deleted a second time. Tests plant
 * cache entries, run the service and look at what is left.
 */
#include "TestSupport.h"
#include "content/migration/AppVersionRecordService.h"
#include "content/migration/DataMigrationService.h"
#include "content/migration/VersionCompare.h"
#include "platform/rx/ManualFrameScheduler.h"

#include <filesystem>
#include <gtest/gtest.h>

using Game::Src::Common::DataCache;
using Game::Src::Services::AppVersionRecordService;
using Game::Src::Services::DataMigrationService;
using Game::Src::Services::VersionCompare;
namespace fs = std::filesystem;

TEST(VersionCompare, ComparesNumericallyAndRefusesMalformedVersions)
{
    struct Case {
        const char* current;
        const char* compareTo;
        bool greater;
        const char* logged; // empty: no error expected
    };
    // Parts are compared as numbers: 10 beats 2 in the first case, where comparing text would say
    // the opposite. Missing parts are not filled up with zeros, so "2.2" against "2.2.0" is an
    // error. Malformed versions answer false just as equal or older ones do, and the log is what
    // tells them apart.
    const std::vector<Case> cases = {
        { "2.10.0", "2.2.0", true, "" },
        { "3.0.0", "2.9.9", true, "" },
        { "2.2.1", "2.2.0", true, "" },
        { "2.2.0", "2.2.0", false, "" },
        { "2.1.5", "2.2.0", false, "" },
        { "10", "9", true, "" },
        { "2.2", "2.2.0", false, "Non-matching number of component in version string 2 != 3" },
        { "2.x.0", "2.2.0", false, "Error parsing \"x\" as int" },
        { "2.2.0", "2.2.y", false, "Error parsing \"y\" as int" },
        { "2..0", "2.2.0", false, "Error parsing \"\" as int" },
        { "2.99999999999.0", "2.2.0", false, "Error parsing \"99999999999\" as int" },
        { "", "2.2.0", false, "Trying to compare null or empty string" },
        { "2.2.0", "", false, "Trying to compare null or empty string" },
    };
    for (const auto& c : cases) {
        TestSupport::LogCapture log;
        EXPECT_EQ(VersionCompare::VersionIsGreaterThan(c.current, c.compareTo), c.greater)
            << c.current << " vs " << c.compareTo;
        if (*c.logged)
            EXPECT_TRUE(log.Contains(c.logged)) << c.current << " vs " << c.compareTo;
        else
            EXPECT_FALSE(log.HasError()) << c.current << " vs " << c.compareTo;
    }
}

TEST(AppVersionRecordService, RecordsTheFirstVersionOnce)
{
    TestSupport::TestVariable<std::string> installed { "app_installed_version" };
    {
        TestSupport::LogCapture log;
        AppVersionRecordService(installed, "2.3.0").Start();
        EXPECT_EQ(installed.CurrentValue(), "2.3.0");
        EXPECT_TRUE(log.Contains("Recording app install version: 2.3.0"));
    }
    // A second capture, so that lines from the first start cannot satisfy the check below.
    TestSupport::LogCapture log;
    AppVersionRecordService(installed, "2.4.0").Start();
    EXPECT_EQ(installed.CurrentValue(), "2.3.0");
    EXPECT_TRUE(log.Contains("App was already installed previously with version: 2.3.0"));
}

namespace {

struct MigrationFixture : ::testing::Test {
    TestSupport::TempFolder folder;
    TestSupport::TestVariable<std::string> firstInstallVersion { "first_install_version" };
    TestSupport::TestVariable<bool> nonblueDone { "nonblue_done" };
    TestSupport::TestVariable<bool> outlinesDone { "outlines_done" };
    Platform::Rx::ManualFrameScheduler frames;
    DataCache cache { folder.String() };
    // The 400 letters go beyond the 255 bytes that common file systems allow for a name, and the
    // query adds a slash, so this key cannot serve as a file name unchanged.
    const std::string longUrl = "https://content.example/Outlines/" + std::string(400, 'o') + ".png?v=1&x=/y";
    const std::string outlineUrl = "https://content.example/Outlines/image_3_outlines.png";
    const std::string segmentUrl = "https://content.example/Segments/image_3.png";

    std::unique_ptr<DataMigrationService> Make(
        Platform::Storage::PreferencesStore& preferences, const DataCache& usedCache, const std::string& outlines)
    {
        // The segment list is fixed here and the outline list comes from the test. The doubled
        // line break leaves a blank line for the service to skip.
        DataMigrationService::Settings settings { firstInstallVersion, nonblueDone, outlinesDone, segmentUrl + "\n\n",
            outlines };
        return std::make_unique<DataMigrationService>(std::move(settings), preferences, usedCache, frames, "2.5.0");
    }
    void Cache(const std::string& key) const
    {
        const std::uint8_t bytes[] = { 1, 2, 3 };
        // A failed ASSERT leaves this helper and not the calling test, which is marked as failed
        // but runs on.
        ASSERT_TRUE(cache.CacheData(bytes, key));
    }
};

} // namespace

TEST_F(MigrationFixture, OldInstallDeletesListedOutlinesOnceFiveFramesAfterStart)
{
    Platform::Storage::PreferencesStore preferences(folder.Path());
    // 2.1.5 counts as an old install, while 2.3.0 in the next test does not.
    firstInstallVersion.SetCurrentValue("2.1.5");
    Cache(outlineUrl);
    Cache(longUrl);
    Cache(segmentUrl);
    auto service = Make(preferences, cache, outlineUrl + "\n\n" + longUrl + "\n");
    service->Awake();
    service->Start();
    // Four frames have to leave the cache as it was; the deletion belongs to the fifth.
    for (int i = 0; i < 4; ++i)
        frames.Step();
    EXPECT_TRUE(cache.CachedDataExists(outlineUrl));
    frames.Step();
    EXPECT_FALSE(cache.CachedDataExists(outlineUrl));
    EXPECT_FALSE(cache.CachedDataExists(longUrl));
    EXPECT_TRUE(cache.CachedDataExists(segmentUrl)); // no old-version marker: the other list is kept
    EXPECT_TRUE(outlinesDone.CurrentValue());
    EXPECT_TRUE(fs::is_directory(folder.Path()));

    // Never again, even after a later start.
    Cache(outlineUrl);
    // The version is still old, but outlinesDone is set from the first run, and that alone holds
    // the second service back.
    auto again = Make(preferences, cache, outlineUrl);
    again->Awake();
    again->Start();
    frames.Advance(1.0);
    EXPECT_TRUE(cache.CachedDataExists(outlineUrl));
}

TEST_F(MigrationFixture, NewInstallRecordsItsVersionAndDeletesNothing)
{
    Platform::Storage::PreferencesStore preferences(folder.Path());
    firstInstallVersion.SetCurrentValue("2.3.0");
    Cache(outlineUrl);
    auto service = Make(preferences, cache, outlineUrl);
    service->Awake();
    service->Start();
    frames.Advance(1.0);
    EXPECT_TRUE(cache.CachedDataExists(outlineUrl));
    // The flag stays false when the deletion does not apply: it records a finished run, not a
    // decision against one.
    EXPECT_FALSE(outlinesDone.CurrentValue());
    // The running version, 2.5.0, is stored here and not the 2.3.0 held by the variable.
    EXPECT_EQ(preferences.GetString(DataMigrationService::Key_FirstInstalledVersion), "2.5.0");

    // An entry that already exists has to survive a further Awake.
    preferences.SetString(DataMigrationService::Key_FirstInstalledVersion, "1.0.0");
    Make(preferences, cache, outlineUrl)->Awake();
    EXPECT_EQ(preferences.GetString(DataMigrationService::Key_FirstInstalledVersion), "1.0.0");
}

TEST_F(MigrationFixture, OldVersionMarkerDeletesNonblueSegmentsAtCreation)
{
    Platform::Storage::PreferencesStore preferences(folder.Path());
    // The stored launch count is the old-version marker. It makes the segment list apply even
    // though 2.3.0 is no old first version.
    preferences.SetInt(DataMigrationService::Key_AppLaunchedTimes, 12);
    firstInstallVersion.SetCurrentValue("2.3.0");
    Cache(segmentUrl);
    // Neither Start nor a frame follows, so the deletion has to be done when Awake returns.
    Make(preferences, cache, "")->Awake();
    EXPECT_FALSE(cache.CachedDataExists(segmentUrl));
    EXPECT_TRUE(nonblueDone.CurrentValue());
}

TEST_F(MigrationFixture, EmptyLinesNeverNameTheCacheFolder)
{
    Platform::Storage::PreferencesStore preferences(folder.Path());
    // The folder is kept empty on purpose: a plain remove deletes an empty folder but fails on one
    // with files in it, which would hide a blank line taken for the folder.
    const fs::path emptyCacheFolder = folder.Path() / "cache";
    fs::create_directories(emptyCacheFolder);
    DataCache emptyCache(emptyCacheFolder.string());
    // An empty first version counts as old, as outlinesDone shows below, so the list of blank
    // lines is really worked through.
    firstInstallVersion.SetCurrentValue("");
    auto service = Make(preferences, emptyCache, "\n\n\n");
    service->Start();
    frames.Advance(1.0);
    EXPECT_TRUE(outlinesDone.CurrentValue());
    EXPECT_TRUE(fs::is_directory(emptyCacheFolder));
}
