/*
 * Drives ContentService with a hand-moved wall clock and hand-stepped frames, and checks what it
 * leaves in ContentData. Small JSON documents go in, either as arguments of ReloadContentData or
 * through the two default strings that a started service loads itself. Install time and clock
 * together give an age, and a picture is unlocked once that age reaches its unlock_time in hours.
 * InstallSecondsAgo has to come before the load, because the age is worked out from it. Results
 * are read from the "animals" category, the added "new" section and the date of the next unlock.
 */
#include "content/services/ContentService.h"

#include "TestSupport.h"
#include "platform/rx/ManualFrameScheduler.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Game::Src::Model;
using Game::Src::Services::ContentService;
using namespace std::chrono_literals;

namespace {

constexpr const char* Categories
    = R"({"sections":[{"type":0,"title":"all","color_hex":"#00FF00","categories":["animals"]}]})";

// A pictures document with one picture of category "animals" per unlock time; ids from 1.
std::string PicturesWithUnlockTimes(const std::vector<int>& unlockTimes)
{
    nlohmann::json pictures = nlohmann::json::array();
    int id = 1;
    // Ids follow the position in the list: { 0, 0, 24 } gives pictures 1 and 2 without a wait and
    // picture 3 at hour 24.
    for (int unlock : unlockTimes)
        pictures.push_back(
            { { "id", id++ }, { "categories", { "animals" } }, { "url", "u" }, { "unlock_time", unlock } });
    return nlohmann::json { { "pictures", pictures } }.dump();
}

std::vector<std::int32_t> Ids(const Category& category)
{
    std::vector<std::int32_t> ids;
    for (const auto& picture : category.Pictures)
        ids.push_back(picture.Id);
    return ids;
}

struct ServiceFixture : ::testing::Test {
    TestSupport::FakeClock clock;
    TestSupport::TestVariable<int> installTime { "app_install_timestamp" };
    Platform::Rx::ManualFrameScheduler frames;
    ContentData data;
    // Has to be the last member, since members are built in order of declaration and this one is
    // handed the others. The empty fourth argument is the content server setting.
    ContentService service { data, installTime, frames, {}, clock.Function() };

    void InstallSecondsAgo(std::int64_t seconds)
    {
        // The cast fits because the clock starts at 1800000000, below the int limit of 2147483647.
        // A negative argument puts the install in the future.
        installTime.SetCurrentValue(static_cast<int>(clock.Seconds() - seconds));
    }
    std::vector<std::int32_t> AnimalIds() const { return Ids(data.GetCategory("animals")); }
};

} // namespace

TEST_F(ServiceFixture, FirstStartHoldsOnlyPicturesWithoutUnlockTime)
{
    InstallSecondsAgo(0);
    ASSERT_TRUE(service.ReloadContentData(Categories, PicturesWithUnlockTimes({ 0, 0, 24, 48 })));
    EXPECT_EQ(AnimalIds(), (std::vector<std::int32_t> { 1, 2 }));
    EXPECT_EQ(Ids(data.NewContentCategory()), (std::vector<std::int32_t> { 1, 2 }));
    EXPECT_TRUE(data.HasNextNewContent);
    // Hours 24 and 48 are both still to come; the nearer one sets the date.
    EXPECT_EQ(data.NextNewContentDate, clock.Now + 24h);
    EXPECT_TRUE(data.GetPicture(3).IsEmpty());

    // The new section comes first, styled after the first section of the document.
    ASSERT_EQ(data.Sections().size(), 2u);
    const Section& fresh = data.Sections()[0];
    EXPECT_EQ(fresh.Title, "new");
    EXPECT_EQ(fresh.Type, SectionType::Categories);
    // The section in the document has #00FF00, which would be (0, 1, 0), so this colour is not
    // taken over from it.
    EXPECT_TRUE(Platform::Core::Color::Approximately(fresh.Color, { 0.f, 0.807843f, 0.78125f, 1.f }));
    ASSERT_EQ(fresh.Categories.size(), 1u);
    EXPECT_EQ(fresh.Categories[0].Id, "basic");
}

TEST_F(ServiceFixture, NewCategoryHoldsTheTwelveLatestWhenNothingIsToCome)
{
    std::vector<int> unlockTimes;
    // 7 and 30 share no factor, so i * 7 % 30 meets each hour once: 0, 7, 14, 21, 28, 5 and so on.
    // The input order thus gives no help with the sorted result.
    for (int i = 0; i < 30; ++i)
        unlockTimes.push_back((i * 7) % 30); // 30 distinct hours 0..29, shuffled
    InstallSecondsAgo(30 * 3600);
    ASSERT_TRUE(service.ReloadContentData(Categories, PicturesWithUnlockTimes(unlockTimes)));
    std::vector<int> newUnlockTimes;
    for (const auto& picture : data.NewContentCategory().Pictures)
        newUnlockTimes.push_back(picture.UnlockTime);
    EXPECT_EQ(newUnlockTimes, (std::vector<int> { 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18 }));
    EXPECT_FALSE(data.HasNextNewContent);
    // 2678400 seconds are 31 days. The date is filled in even with nothing to come, so
    // HasNextNewContent is what tells whether it means anything.
    EXPECT_EQ(data.NextNewContentDate, clock.Now + std::chrono::seconds(2678400));
    EXPECT_EQ(AnimalIds().size(), 30u);
}

TEST_F(ServiceFixture, PictureJoinsOnTheFrameClockOnceItsHourHasCome)
{
    // One second short of hour 1, so picture 2 is due at clock.Now + 1s and picture 3 at hour 5.
    InstallSecondsAgo(3599);
    data.DefaultCategoriesAndroid = Categories;
    data.DefaultPicturesAndroid = PicturesWithUnlockTimes({ 0, 1, 5 });
    int published = 0;
    // No sections exist yet, so subscribing brings no replay and the count stays at 0 until the
    // first load.
    auto subscription = data.OnSectionsChanged().Subscribe([&](const auto&) { ++published; });

    service.Start();
    frames.Step();
    frames.Step();
    frames.Step();
    frames.Step();
    EXPECT_EQ(published, 0); // loads on the fifth frame
    frames.Step();
    ASSERT_EQ(published, 1);
    EXPECT_TRUE(service.Initialized());
    EXPECT_EQ(AnimalIds(), (std::vector<std::int32_t> { 1 }));
    EXPECT_EQ(data.NextNewContentDate, clock.Now + 1s);

    // A second of frames with the wall clock still before the due date: nothing happens.
    frames.Advance(1.1);
    EXPECT_EQ(published, 1);

    // The age becomes 3601 seconds, past the 3600 of hour 1. The wall clock decides whether a
    // picture is due and the frames decide when the service looks, so both have to move.
    clock.Now += 2s;
    frames.Advance(1.1);
    EXPECT_EQ(published, 2);
    EXPECT_EQ(AnimalIds(), (std::vector<std::int32_t> { 1, 2 }));
    EXPECT_EQ(data.NewContentCategory().Pictures.front().Id, 2);
    EXPECT_TRUE(data.GetPicture(3).IsEmpty());

    // 3601 + 18000 gives 21601 seconds, past the 18000 of hour 5, so the last picture joins.
    clock.Now += 5h;
    frames.Advance(1.1);
    EXPECT_EQ(data.GetPicture(3).Id, 3);
    EXPECT_FALSE(data.HasNextNewContent);
    const int afterLast = published;
    // Forty days go beyond the 31-day date that is set when nothing is left. A check that looked
    // at the date alone would reload here.
    clock.Now += 24h * 40;
    frames.Advance(3.0);
    EXPECT_EQ(published, afterLast); // nothing left to come: no further reload

    service.Stop();
}

TEST_F(ServiceFixture, ClockBehindInstallTimeKeepsTheFirstStartCatalogue)
{
    InstallSecondsAgo(-5 * 24 * 3600); // the wall clock was set back five days
    ASSERT_TRUE(service.ReloadContentData(Categories, PicturesWithUnlockTimes({ 0, 0, 24 })));
    // The plain difference would be -432000 seconds; it is raised to 0.
    EXPECT_EQ(service.SecondsSinceInstall(), 0);
    EXPECT_EQ(AnimalIds(), (std::vector<std::int32_t> { 1, 2 }));
    // Counted from the current clock with an age of 0. Counting from the install time, five days
    // ahead, would give six days.
    EXPECT_EQ(data.NextNewContentDate, clock.Now + 24h);
}

TEST_F(ServiceFixture, BrokenDocumentsKeepThePreviousCatalogue)
{
    InstallSecondsAgo(0);
    const std::string pictures = PicturesWithUnlockTimes({ 0 });
    ASSERT_TRUE(service.ReloadContentData(Categories, pictures));
    // A copy, since auto drops a reference; otherwise the later comparison could hold the list
    // against itself.
    const auto before = data.Sections();

    struct Case {
        std::string categories, pictures, logged;
    };
    // One document is broken per case while the other stays good, so the logged text shows which
    // of them was refused.
    const std::vector<Case> cases = {
        { "{not json", pictures, "Unable to parse the categories document" },
        { Categories, "{\"pictures\": [{\"id\": \"x\"}]}", "Unable to parse the pictures document" },
        { R"({"sections": []})", pictures, "has no section" },
        { "{}", pictures, "has no section" },
    };
    for (const auto& c : cases) {
        TestSupport::LogCapture log;
        int published = 0;
        // The list is already filled, so subscribing replays it at once and takes the count to 1.
        // A publish by the failed reload would make it 2.
        auto subscription = data.OnSectionsChanged().Subscribe([&](const auto&) { ++published; });
        EXPECT_FALSE(service.ReloadContentData(c.categories, c.pictures)) << c.logged;
        EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
        EXPECT_TRUE(log.HasError()) << c.logged;
        EXPECT_EQ(published, 1) << c.logged; // only the replay of the kept list
        EXPECT_EQ(data.Sections(), before) << c.logged;
    }
}

TEST_F(ServiceFixture, BrokenFirstLoadNeverStartsTheChecks)
{
    InstallSecondsAgo(0);
    data.DefaultCategoriesAndroid = "][";
    data.DefaultPicturesAndroid = PicturesWithUnlockTimes({ 0 });
    service.Start();
    // Long enough for the load frame and for checks after it, had the load succeeded.
    frames.Advance(3.0);
    EXPECT_FALSE(service.Initialized());
    EXPECT_TRUE(data.Sections().empty());
}

TEST_F(ServiceFixture, HostileCategoryIdsAreRefused)
{
    InstallSecondsAgo(0);
    const std::string categories
        = R"({"sections":[{"type":0,"categories":["../../etc","a/b","..","c\\d","animals"]}]})";
    // The JSON escape in the raw string above and the C++ escape here both stand for the same id,
    // c\d.
    nlohmann::json pictures
        = { { "pictures", { { { "id", 1 }, { "categories", { "../../etc", "a/b", "..", "c\\d", "animals" } } } } } };
    TestSupport::LogCapture log;
    ASSERT_TRUE(service.ReloadContentData(categories, pictures.dump()));
    ASSERT_EQ(data.Sections().size(), 2u);
    ASSERT_EQ(data.Sections()[1].Categories.size(), 1u);
    EXPECT_EQ(data.Sections()[1].Categories[0].Id, "animals");
    // The bad ids stand in both documents, yet four lines are logged and not eight: a picture
    // naming a refused category adds no line of its own.
    EXPECT_EQ(log.Count("Refused category id"), 4);
    EXPECT_TRUE(log.Contains("<color=#F0E68C>Content Service</color> - Refused category id \"../../etc\""));
}

TEST_F(ServiceFixture, PicturesWithIdsOfTheUsersOwnRangeAreRefused)
{
    InstallSecondsAgo(0);
    // Imported pictures start at 900001, so 899999 is still a catalogue id. The entries have no
    // unlock_time, which counts as unlocked from the start.
    nlohmann::json pictures = { { "pictures",
        { { { "id", 899999 }, { "categories", { "animals" } } }, { { "id", 900001 }, { "categories", { "animals" } } },
            { { "id", 2147483647 }, { "categories", { "animals" } } } } } };
    TestSupport::LogCapture log;
    // A refused picture is left out on its own; the reload as a whole still succeeds.
    ASSERT_TRUE(service.ReloadContentData(Categories, pictures.dump()));
    EXPECT_EQ(AnimalIds(), (std::vector<std::int32_t> { 899999 }));
    EXPECT_EQ(log.Count("Refused picture id"), 2);
}

TEST_F(ServiceFixture, ReloadLogsItsSteps)
{
    InstallSecondsAgo(7200);
    data.DefaultCategoriesAndroid = Categories;
    // Hour 3 at an age of 7200 leaves 3 * 3600 - 7200 = 3600 seconds, the number expected in the
    // log. The logged section count of 1 leaves out the added new section.
    data.DefaultPicturesAndroid = PicturesWithUnlockTimes({ 0, 3 });
    TestSupport::LogCapture log;
    service.ReloadContentData();
    const std::string prefix = "<color=#F0E68C>Content Service</color> - ";
    for (const std::string line :
        { "Reloading content data...", "Seconds since install \"7200\"", "Parsed Categories Data",
            "Parsed Pictures Data", "Data transformed to models, sections count: 1", "Next picture unlock time 3600" })
        EXPECT_TRUE(log.Contains(prefix + line)) << line;
    EXPECT_TRUE(log.Contains(prefix + "Json categories:\n" + Categories + "\npictures:\n"));
}

TEST_F(ServiceFixture, PictureUrlsFollowTheContentServerSetting)
{
    InstallSecondsAgo(0);
    const std::string base = "https://content.tintara.example";
    // The second address begins with the same characters as the base, but its host name runs on,
    // so it belongs to another server. A plain prefix comparison would rewrite it.
    nlohmann::json pictures = { { "pictures",
        { { { "id", 1 }, { "categories", { "animals" } }, { "url", base + "/PictureImages/Segments/image_1.png" },
            { "url_outlines", base + "x.example/PictureImages/Outlines/image_1_outlines.png" },
            { "url_outlines_small", "https://elsewhere.example/p.jpg" } } } } };
    struct Case {
        std::string setting, segments;
    };
    // An empty setting changes nothing. A trailing slash in the setting must not double the slash
    // of the path, and a path in the setting stays in front of the picture's own.
    const std::vector<Case> cases = {
        { "", base + "/PictureImages/Segments/image_1.png" },
        { "http://127.0.0.1:8080/", "http://127.0.0.1:8080/PictureImages/Segments/image_1.png" },
        { "https://cdn.example/v2", "https://cdn.example/v2/PictureImages/Segments/image_1.png" },
    };
    for (const auto& c : cases) {
        // The setting is a constructor argument, so each case gets its own service and its own
        // ContentData.
        ContentData local;
        ContentService rebased(local, installTime, frames, c.setting, clock.Function());
        ASSERT_TRUE(rebased.ReloadContentData(Categories, pictures.dump()));
        const Picture picture = local.GetPicture(1);
        EXPECT_EQ(picture.Url, c.segments) << c.setting;
        // Only a whole leading address is swapped; other servers stay as written.
        EXPECT_EQ(picture.UrlOutlines, base + "x.example/PictureImages/Outlines/image_1_outlines.png") << c.setting;
        EXPECT_EQ(picture.UrlOutlinesSmall, "https://elsewhere.example/p.jpg") << c.setting;
    }
}

TEST_F(ServiceFixture, ShippedCatalogueLoads)
{
    InstallSecondsAgo(0);
    const std::string folder = std::string(TINTARA_TEST_ASSETS) + "/catalogue/";
    TestSupport::LogCapture log;
    ASSERT_TRUE(service.ReloadContentData(
        TestSupport::ReadFile(folder + "categories.json"), TestSupport::ReadFile(folder + "pictures.json")));
    EXPECT_FALSE(log.HasError());
    ASSERT_GE(data.Sections().size(), 2u);
    EXPECT_EQ(data.Sections()[0].Categories[0].Id, "basic");
    // At age 0 this needs at least one shipped picture that is unlocked from the start.
    EXPECT_FALSE(data.NewContentCategory().Pictures.empty());
}
