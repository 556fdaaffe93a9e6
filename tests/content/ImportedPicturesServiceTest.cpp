/*
 * Checks that imported pictures outlive a restart, using a temporary data folder. Add hands a
 * callback the target folder and a fresh id, the callback writes the image files there, and the
 * picture then goes into a JSON list beside that folder. A further Start on the same folder stands
 * for a restart, since the new service has to learn its pictures from disk. Damaged lists, stray
 * files and a failing callback show which id comes next and what is left behind.
 */
#include "content/services/ImportedPicturesService.h"

#include "TestSupport.h"
#include "content/model/ContentData.h"

#include <filesystem>
#include <gtest/gtest.h>

using Game::Src::Model::Picture;
using Game::Src::Services::ImportedPicturesService;
namespace fs = std::filesystem;

namespace {

struct ImportedPicturesFixture : ::testing::Test {
    TestSupport::TempFolder folder;

    std::unique_ptr<ImportedPicturesService> Start()
    {
        auto service = std::make_unique<ImportedPicturesService>(folder.Path());
        service->LoadData();
        return service;
    }
    fs::path File() const { return folder.Path() / "imported_pictures"; }

    // Writes the three files as an import does.
    static Platform::Core::Expected<void> WriteThree(const fs::path& into, int id)
    {
        // Id 900001 gives image_900001.png and two outline files, the names that the picture's own
        // path methods have to produce later.
        const std::string stem = "image_" + std::to_string(id);
        for (const auto& name : { stem + ".png", stem + "_outlines.png", stem + "_outlines_small.jpg" })
            TestSupport::WriteFile(into / name, "image");
        return {};
    }
    Platform::Core::Expected<Picture> Add(ImportedPicturesService& service, std::int64_t created = 100)
    {
        return service.Add(WriteThree, created);
    }
};

TEST_F(ImportedPicturesFixture, PicturesComeBackAfterARestartWithTheirFilesInTheDataFolder)
{
    {
        // This service is gone at the end of the block, so the next one cannot lean on its memory.
        auto service = Start();
        EXPECT_TRUE(service->Pictures().empty());
        ASSERT_TRUE(Add(*service));
        ASSERT_TRUE(Add(*service));
    }
    auto service = Start();
    ASSERT_EQ(service->Pictures().size(), 2u);
    const Picture& first = service->Pictures()[0];
    EXPECT_EQ(first.Id, ImportedPicturesService::FirstId);
    EXPECT_EQ(service->Pictures()[1].Id, ImportedPicturesService::FirstId + 1);
    // The loaders find the picture's files in the data folder, not among the packaged pictures.
    const std::string imported = (folder.Path() / "imported").string();
    // The packaged folder passed in leaves no trace in the result, because an imported picture
    // brings its own folder.
    EXPECT_EQ(first.SegmentsTextureLocalPath("/assets"), imported + "/image_900001.png");
    EXPECT_EQ(first.OutlinesTextureLocalPath("/assets"), imported + "/image_900001_outlines.png");
    EXPECT_EQ(first.OutlinesSmallTextureLocalPath("/assets"), imported + "/image_900001_outlines_small.jpg");
    EXPECT_TRUE(fs::exists(first.SegmentsTextureLocalPath("/assets")));
    EXPECT_TRUE(first.Url.empty());
}

TEST_F(ImportedPicturesFixture, ContentLookupFindsCatalogueAndImportedPictures)
{
    auto service = Start();
    ASSERT_TRUE(Add(*service));
    Game::Src::Model::ContentData content;
    content.SetImportedPictures(service->Pictures());
    EXPECT_EQ(content.GetPicture(ImportedPicturesService::FirstId).OwnFolder, (folder.Path() / "imported").string());
    EXPECT_TRUE(content.GetPicture(ImportedPicturesService::FirstId + 1).IsEmpty());
}

TEST_F(ImportedPicturesFixture, TornOrBrokenFileIsKeptAsBadAndTheListStartsEmpty)
{
    // Cut-off text, text that is no JSON, Items of the wrong type, and a bare array without Items.
    for (const std::string text : { R"({"Items":[{"id":900001,"crea)", "not json", R"({"Items":7})", "[]" }) {
        SCOPED_TRACE(text);
        // Clears the ".bad" copy of the previous round, so that the check below sees the one made
        // from this text.
        fs::remove_all(folder.Path());
        fs::create_directories(folder.Path());
        TestSupport::WriteFile(File(), text);
        auto service = Start();
        EXPECT_TRUE(service->Pictures().empty());
        EXPECT_EQ(TestSupport::ReadFile(folder.Path() / "imported_pictures.bad"), text);
        // The next import writes a fresh list; the kept copy stays.
        ASSERT_TRUE(Add(*service));
        EXPECT_EQ(Start()->Pictures().size(), 1u);
        EXPECT_TRUE(fs::exists(folder.Path() / "imported_pictures.bad"));
    }
}

TEST_F(ImportedPicturesFixture, IdsOutsideTheirRangeOrListedTwiceAreLeftOut)
{
    // Nine entries, of which two stay. Left out are 1 and 900000 below the range, 1000000 above
    // it, the second 900003, an id given as text, one too large for 32 bits and one that is
    // missing.
    TestSupport::WriteFile(File(),
        R"({"Items":[{"id":1},{"id":900000},{"id":900003},{"id":900003},{"id":1000000},{"id":"900004"},)"
        R"({"id":9000000000},{"created":5},{"id":900007,"created":5}]})");
    TestSupport::LogCapture log;
    auto service = Start();
    ASSERT_EQ(service->Pictures().size(), 2u);
    EXPECT_EQ(service->Pictures()[0].Id, 900003);
    EXPECT_EQ(service->Pictures()[1].Id, 900007);
    EXPECT_EQ(log.Count("left out an entry"), 7);
    // New ids continue after the highest listed one, never reusing a catalogue-free id twice.
    auto added = Add(*service);
    ASSERT_TRUE(added);
    // One above the highest listed id, 900007; gaps such as 900005 are not filled.
    EXPECT_EQ(added->Id, 900008);
}

TEST_F(ImportedPicturesFixture, FilesOfAnUnlistedImportAreNotTakenOver)
{
    fs::create_directories(folder.Path() / "imported");
    ASSERT_TRUE(WriteThree(folder.Path() / "imported", ImportedPicturesService::FirstId));
    auto service = Start();
    auto added = Add(*service);
    ASSERT_TRUE(added);
    // The files already on disk make 900001 count as taken although no list names it, so the
    // import moves on instead of writing over them.
    EXPECT_EQ(added->Id, ImportedPicturesService::FirstId + 1);
}

TEST_F(ImportedPicturesFixture, FailedImportListsNothingAndLeavesNoFiles)
{
    auto service = Start();
    // The callback writes its files first and fails afterwards, so there is something for the
    // service to clear away.
    auto failed = service->Add(
        [](const fs::path& into, int id) -> Platform::Core::Expected<void> {
            (void)WriteThree(into, id);
            return Platform::Core::Fail(Platform::Core::Error::Kind::Io, "disk full");
        },
        100);
    EXPECT_FALSE(failed);
    EXPECT_TRUE(service->Pictures().empty());
    // is_empty throws on a missing path, so the folder itself has to remain.
    EXPECT_TRUE(fs::is_empty(folder.Path() / "imported"));
    EXPECT_TRUE(Start()->Pictures().empty());
}

} // namespace
