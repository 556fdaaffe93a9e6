/*
 * Checks how UserImagesService keeps its list of works and their texture files in one data folder.
 * The list lives in memory as shared objects and on disk as compact JSON, and tests compare the
 * two, often by starting a second service on the same folder. Texture file names derive from a
 * work's colorsFileName, so creating, deleting and loading all depend on that name being unique
 * and staying inside the folder. Unreadable lists are moved aside and not overwritten. A
 * hand-moved clock supplies the timestamps that decide names and the order of last opening.
 */
#include "content/services/UserImagesService.h"

#include "TestSupport.h"
#include "content/common/JsonHelper.h"
#include "content/model/UserImageJson.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace Game::Src::Model;
using Game::Src::Services::UserImagesService;
namespace fs = std::filesystem;

namespace {

Picture PictureWithId(std::int32_t id)
{
    Picture picture;
    picture.Id = id;
    return picture;
}

struct UserImagesFixture : ::testing::Test {
    TestSupport::TempFolder folder;
    TestSupport::FakeClock clock;

    std::unique_ptr<UserImagesService> Start()
    {
        // The service gets the fixture's clock, so timestamps stay put until a test moves
        // clock.Now. Calling this again on the same folder acts as a restart.
        auto service = std::make_unique<UserImagesService>(folder.String(), clock.Function());
        service->LoadData();
        return service;
    }
    fs::path File() const { return folder.Path() / "user_images"; }
    void Touch(const std::string& name) const { TestSupport::WriteFile(folder.Path() / name, "png"); }
    void TouchAll(const UserImage& image) const
    {
        for (auto type : { TextureType::Colors, TextureType::ColorsSecondary, TextureType::Preview,
                 TextureType::PaintMap, TextureType::Effects })
            Touch(*image.TextureName(type));
    }
    // Looks at the disk directly and not through HasAnyTextureFile, so the service's own answer
    // can be checked against it.
    bool AnyFileOf(const UserImage& image) const
    {
        for (auto type : { TextureType::Colors, TextureType::ColorsSecondary, TextureType::Preview,
                 TextureType::PaintMap, TextureType::Effects })
            if (fs::exists(*image.TexturePath(type, folder.String())))
                return true;
        return false;
    }
};

} // namespace

TEST_F(UserImagesFixture, FirstStartWritesAnEmptyList)
{
    auto service = Start();
    // LoadData creates the file when there is none.
    EXPECT_EQ(TestSupport::ReadFile(File()), R"({"Items":[]})");
    EXPECT_EQ(service->UserImagesCountValue(), 0);
    EXPECT_EQ(service->UserImagesFilePath(), File().string());
}

TEST_F(UserImagesFixture, FileRoundTripsInItsExactCompactForm)
{
    const std::int64_t t = clock.Seconds();
    {
        auto service = Start();
        auto first = service->CreateNewUserImage(PictureWithId(17));
        clock.Now += std::chrono::seconds(5);
        auto second = service->CreateNewUserImage(PictureWithId(3));
        // Both fields are set on the shared object before UpdateLastOpenTimestamp, the last
        // service call in this block, so the service already holds them by then.
        second->filterId = "sepia \"warm\"";
        second->isFinished = true;
        service->UpdateLastOpenTimestamp(second);
        EXPECT_EQ(service->UserImagesCountValue(), 2);
    }
    // The whole text is compared, so field order, missing spaces and escaped quotes are part of
    // the format. The second work has t + 5 in both timestamps, because the clock stood still
    // between its creation and its last opening.
    const std::string expected = R"({"Items":[{"id":17,"colorsFileName":"image_17_)" + std::to_string(t)
        + R"(_colors.png","timestamp":)" + std::to_string(t) + R"(,"lastOpenTimestamp":)" + std::to_string(t)
        + R"(,"filterId":"","isFinished":false},{"id":3,"colorsFileName":"image_3_)" + std::to_string(t + 5)
        + R"(_colors.png","timestamp":)" + std::to_string(t + 5) + R"(,"lastOpenTimestamp":)" + std::to_string(t + 5)
        + R"(,"filterId":"sepia \"warm\"","isFinished":true}]})";
    EXPECT_EQ(TestSupport::ReadFile(File()), expected);

    auto restarted = Start();
    ASSERT_EQ(restarted->UserImages().size(), 2u);
    EXPECT_EQ(restarted->UserImages()[0]->id, 17);
    EXPECT_EQ(restarted->UserImages()[1]->filterId, "sepia \"warm\"");
    EXPECT_TRUE(restarted->UserImages()[1]->isFinished);
    EXPECT_EQ(restarted->UserImagesCountValue(), 2);
    EXPECT_EQ(TestSupport::ReadFile(File()), expected); // loading does not rewrite it
}

TEST_F(UserImagesFixture, LatestWorkIsTheOneOpenedLast)
{
    auto service = Start();
    // Opened at t, while the second work for the same picture comes a second later and so leads at
    // first.
    auto first = service->CreateNewUserImage(PictureWithId(17));
    clock.Now += std::chrono::seconds(1);
    auto second = service->CreateNewUserImage(PictureWithId(17));
    service->CreateNewUserImage(PictureWithId(18));
    EXPECT_EQ(service->GetLatestUserImage(PictureWithId(17)), second);
    clock.Now += std::chrono::seconds(1);
    // The first work is now at t + 2 and passes the second at t + 1, although it was created
    // earlier.
    service->UpdateLastOpenTimestamp(first);
    EXPECT_EQ(service->GetLatestUserImage(PictureWithId(17)), first);
    second->lastOpenTimestamp = first->lastOpenTimestamp; // a tie goes to the earlier in the list
    EXPECT_EQ(service->GetLatestUserImage(PictureWithId(17)), first);
    EXPECT_EQ(service->GetLatestUserImage(PictureWithId(99)), nullptr);
}

TEST_F(UserImagesFixture, DeleteRemovesTheWorkAndItsFiles)
{
    auto service = Start();
    auto image = service->CreateNewUserImage(PictureWithId(17));
    TouchAll(*image);
    EXPECT_TRUE(service->HasAnyTextureFile(*image));
    int changes = 0;
    auto subscription = service->OnUserImagesChanged().Subscribe([&](const auto&) { ++changes; });
    service->DeleteUserImage(image);
    // The count covers subscribing and deleting together, so one call in all is expected.
    EXPECT_EQ(changes, 1);
    // The test's own shared pointer keeps the deleted work alive, so its file names can still be
    // asked for.
    EXPECT_FALSE(AnyFileOf(*image));
    EXPECT_FALSE(service->HasAnyTextureFile(*image));
    EXPECT_EQ(service->GetLatestUserImage(PictureWithId(17)), nullptr);
    EXPECT_EQ(service->UserImagesCountValue(), 0);
    EXPECT_EQ(TestSupport::ReadFile(File()), R"({"Items":[]})");
}

TEST_F(UserImagesFixture, DeletingAnUnknownWorkLogsAndGoesOn)
{
    auto service = Start();
    // Built without the service, so it is in no list; the delete has to log this and return.
    auto stranger = std::make_shared<UserImage>(PictureWithId(5), clock.Seconds());
    TestSupport::LogCapture log;
    service->DeleteUserImage(stranger);
    EXPECT_TRUE(log.Contains(
        "<color=#008080>User Images Service</color> - Trying to remove image that was not previously inserted"));
}

TEST_F(UserImagesFixture, SameSecondWorksGetDistinctFiles)
{
    auto service = Start();
    const std::string t = std::to_string(clock.Seconds());
    // The clock does not move between these calls, so picture id and second are the same for all
    // three. A counter goes into the name, nothing for the first, then _1 and _2, while the
    // timestamp stays as it is.
    auto first = service->CreateNewUserImage(PictureWithId(17));
    auto second = service->CreateNewUserImage(PictureWithId(17));
    auto third = service->CreateNewUserImage(PictureWithId(17));
    EXPECT_EQ(first->colorsFileName, "image_17_" + t + "_colors.png");
    EXPECT_EQ(second->colorsFileName, "image_17_" + t + "_1_colors.png");
    EXPECT_EQ(third->colorsFileName, "image_17_" + t + "_2_colors.png");
    EXPECT_EQ(second->timestamp, first->timestamp);

    TouchAll(*first);
    TouchAll(*second);
    service->DeleteUserImage(first);
    EXPECT_FALSE(AnyFileOf(*first));
    EXPECT_TRUE(service->HasAnyTextureFile(*second)); // the other work keeps its files

    // A name whose files lie on disk without a listed work is taken too.
    Touch("effectsimage_18_" + t + "_colors.png");
    EXPECT_EQ(service->CreateNewUserImage(PictureWithId(18))->colorsFileName, "image_18_" + t + "_1_colors.png");
}

TEST_F(UserImagesFixture, SharedLegacyNamesKeepTheirFilesUntilTheLastWorkGoes)
{
    // Two listed works carry the same file name, which creation no longer produces but an existing
    // list may hold.
    const std::string name = "image_17_100_colors.png";
    TestSupport::WriteFile(File(),
        R"({"Items":[{"id":17,"colorsFileName":")" + name + R"(","timestamp":100},{"id":17,"colorsFileName":")" + name
            + R"(","timestamp":100}]})");
    auto service = Start();
    ASSERT_EQ(service->UserImages().size(), 2u);
    TouchAll(*service->UserImages()[0]);
    // Index 0 is used twice on purpose: after the first delete the remaining work moves up to it.
    // The files have to stay as long as that work names them.
    service->DeleteUserImage(service->UserImages()[0]);
    EXPECT_TRUE(service->HasAnyTextureFile(*service->UserImages()[0]));
    service->DeleteUserImage(service->UserImages()[0]);
    EXPECT_FALSE(fs::exists(folder.Path() / name));
}

TEST_F(UserImagesFixture, BrokenFileIsMovedAsideAndNeverOverwritten)
{
    // An empty file counts as broken too. An id of the wrong type condemns the whole list here,
    // while a number out of range costs just its own entry, as a later test shows.
    const std::vector<std::string> broken = {
        "",
        R"({"Items":[{"id":17,"colorsFileName":"image_17_1_col)",
        "\x89PNG garbage",
        R"({"Items":5})",
        R"({"Items":[{"id":"seventeen"}]})",
        R"([{"id":1}])",
    };
    for (const auto& text : broken) {
        // A fresh folder per case, so that the ".bad" name is free and the copy is certain to come
        // from this text.
        TestSupport::TempFolder local;
        const fs::path file = local.Path() / "user_images";
        TestSupport::WriteFile(file, text);
        TestSupport::LogCapture log;
        UserImagesService service(local.String(), clock.Function());
        service.LoadData();
        EXPECT_TRUE(log.HasError()) << text;
        EXPECT_TRUE(service.UserImages().empty()) << text;
        EXPECT_EQ(TestSupport::ReadFile(local.Path() / "user_images.bad"), text);

        // Creating a work writes a new list under the usual name. The copy beside it must not
        // change, since it holds what is left of the user's data.
        service.CreateNewUserImage(PictureWithId(4));
        EXPECT_EQ(TestSupport::ReadFile(local.Path() / "user_images.bad"), text) << text;
        auto reread = Common::JsonHelper::FromJson<UserImage>(TestSupport::ReadFile(file));
        ASSERT_TRUE(reread) << text;
        EXPECT_EQ(reread->size(), 1u);
    }
}

TEST_F(UserImagesFixture, ASecondBrokenFileKeepsTheFirstCopy)
{
    TestSupport::WriteFile(File(), "first torn");
    Start();
    // The name "user_images.bad" is taken by now, so the second copy gets a number and the first
    // stays as it was.
    TestSupport::WriteFile(File(), "second torn");
    Start();
    EXPECT_EQ(TestSupport::ReadFile(folder.Path() / "user_images.bad"), "first torn");
    EXPECT_EQ(TestSupport::ReadFile(folder.Path() / "user_images.bad.1"), "second torn");
}

// Numbers beyond their field's range were once converted with undefined behaviour (1e300 came back
// as INT64_MIN). Such an entry is refused on its own; the file as it was is kept as ".bad" first.
TEST_F(UserImagesFixture, OutOfRangeNumbersRefuseTheirEntryAndKeepTheFile)
{
    // Entries 2 and 3 hold numbers far beyond 64 bits, 4 has an id above 2147483647, 5 is one more
    // than the largest 64-bit value and 6 is no whole number. Entry 7 is written as 2e9 but is
    // whole and in range, so it stays together with entry 1.
    const std::string text = R"({"Items":[{"id":1,"colorsFileName":"image_1_10_colors.png","timestamp":10},)"
                             R"({"id":2,"colorsFileName":"image_2_10_colors.png","timestamp":1e300},)"
                             R"({"id":3,"colorsFileName":"image_3_10_colors.png","lastOpenTimestamp":-1e30},)"
                             R"({"id":4000000000,"colorsFileName":"image_4_10_colors.png"},)"
                             R"({"id":5,"colorsFileName":"image_5_10_colors.png","timestamp":9223372036854775808},)"
                             R"({"id":6,"colorsFileName":"image_6_10_colors.png","timestamp":12.5},)"
                             R"({"id":7,"colorsFileName":"image_7_10_colors.png","timestamp":2e9}]})";
    TestSupport::WriteFile(File(), text);
    TestSupport::LogCapture log;
    auto service = Start();
    EXPECT_EQ(log.Count("Refused user image"), 5);
    ASSERT_EQ(service->UserImages().size(), 2u);
    EXPECT_EQ(service->UserImages()[0]->id, 1);
    EXPECT_EQ(service->UserImages()[1]->timestamp, 2'000'000'000);
    EXPECT_EQ(TestSupport::ReadFile(folder.Path() / "user_images.bad"), text);
    const std::string rewritten = TestSupport::ReadFile(File());
    // The smallest 64-bit value is what an overflowing conversion left behind, so it must not turn
    // up in the rewritten list.
    EXPECT_EQ(rewritten.find("-9223372036854775808"), std::string::npos) << rewritten;
    auto reread = Common::JsonHelper::FromJson<UserImage>(rewritten);
    ASSERT_TRUE(reread) << rewritten;
    EXPECT_EQ(reread->size(), 2u);
}

TEST_F(UserImagesFixture, HostileFileNamesNeverReachOutsideTheDataFolder)
{
    // A file beside the data folder that a "../" name would reach.
    const fs::path data = folder.Path() / "data";
    fs::create_directories(data);
    TestSupport::WriteFile(folder.Path() / "victim", "keep");
    TestSupport::WriteFile(folder.Path() / "preview_victim", "keep");
    // Five of the six names are refused: an empty one, one climbing up, an absolute one, a missing
    // one and one that climbs up behind a normal-looking start. Only entry 6 is a bare file name.
    TestSupport::WriteFile(data / "user_images",
        R"({"Items":[{"id":1,"colorsFileName":""},{"id":2,"colorsFileName":"../victim"},)"
        R"({"id":3,"colorsFileName":"/tmp/victim"},{"id":4},)"
        R"({"id":5,"colorsFileName":"image_5_1_colors.png/../../victim"},)"
        R"({"id":6,"colorsFileName":"image_6_10_colors.png"}]})");
    TestSupport::LogCapture log;
    UserImagesService service(data.string(), clock.Function());
    service.LoadData();
    EXPECT_EQ(log.Count("with unsafe file name"), 5);
    ASSERT_EQ(service.UserImages().size(), 1u);
    EXPECT_EQ(service.UserImages()[0]->id, 6);
    for (const auto& image : service.UserImages())
        for (auto type : { TextureType::Colors, TextureType::ColorsSecondary, TextureType::Preview,
                 TextureType::PaintMap, TextureType::Effects })
            EXPECT_EQ(fs::path(*image->TexturePath(type, data.string())).parent_path(), data);

    // A hostile work handed in from elsewhere deletes nothing outside either.
    auto hostile = std::make_shared<UserImage>();
    hostile->colorsFileName = "../victim";
    service.DeleteUserImage(hostile);
    EXPECT_EQ(TestSupport::ReadFile(folder.Path() / "victim"), "keep");
    EXPECT_EQ(TestSupport::ReadFile(folder.Path() / "preview_victim"), "keep");
}

TEST_F(UserImagesFixture, DeleteLeavesLinksAndFoldersAlone)
{
    auto service = Start();
    auto image = service->CreateNewUserImage(PictureWithId(17));
    TestSupport::WriteFile(folder.Path() / "outside", "keep");
    // The link stands exactly where the preview would be, so deleting the work meets it. What is
    // checked is that its target keeps its content.
    fs::create_symlink(folder.Path() / "outside", folder.Path() / image->PreviewTextureName());
    // The folder is empty, and a plain remove would therefore delete it without an error.
    fs::create_directory(folder.Path() / image->PaintMapTextureName());
    service->DeleteUserImage(image);
    EXPECT_EQ(TestSupport::ReadFile(folder.Path() / "outside"), "keep");
    EXPECT_TRUE(fs::is_directory(folder.Path() / image->PaintMapTextureName()));
}

TEST_F(UserImagesFixture, AnyOneFileMarksAWorkAsTouched)
{
    auto service = Start();
    auto image = service->CreateNewUserImage(PictureWithId(17));
    // A new work has an entry in the list but no texture files yet.
    EXPECT_FALSE(service->HasAnyTextureFile(*image));
    // Autosave writes no preview: each file alone must count.
    for (auto type : { TextureType::Colors, TextureType::ColorsSecondary, TextureType::Preview, TextureType::PaintMap,
             TextureType::Effects }) {
        Touch(*image->TextureName(type));
        EXPECT_TRUE(service->HasAnyTextureFile(*image)) << static_cast<int>(type);
        // Removed before the next round, so that one single file is on disk at each check.
        fs::remove(*image->TexturePath(type, folder.String()));
    }
}
