/*
 * Drives the gallery of saved works from the grid through its dialogs: choose, continue, delete
 * and confirm. The fixture puts the window in the menu's layer and replaces starting a work and
 * showing a toast with callbacks that fill two vectors. Works have to be made before Open in these
 * tests, since the grid is read right after it. Items gives the cells in reading order, so a test
 * can name a work by its place, with the most recently opened first. Dialog then finds the window
 * that a tap opened, after time has been advanced for it to appear.
 */
#include "BrowserWorld.h"
#include "screens/gallery/GalleryWindow.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace BrowserTests {
namespace {

using namespace Game::Src::UI::Windows::Menu::Gallery;
using CellViews::GalleryPictureCellItem;
using Game::Src::UI::Windows::Modals::ConfirmDeleteWindow;
using Game::Src::UI::Windows::Modals::GalleryChoiseWindow;

struct GalleryTest : testing::Test {
    BrowserWorld world;
    std::vector<std::string> toasts;
    std::vector<std::string> opened; // colour file names of the works opened

    // The content holds pictures 1 and 2 and no others, so a work on another id has no picture to
    // go with it.
    GalleryTest()
    {
        world.content.SetSections(
            { MakeSection(Game::Src::Model::SectionType::Pictures, "animals", { MakeCategory("animals", { 1, 2 }) }) },
            {}, {}, false);
    }

    GalleryWindow& Open()
    {
        // In the menu's layer, under the dialogs it opens.
        auto& window = world.menu.Layer().AddChild<GalleryWindow>(GalleryWindow::Dependencies { .Look = world.theme,
            .Localization = world.localization,
            .Tweens = world.tweens,
            .Textures = world.textures,
            .Events = world.events,
            .Menu = world.menu,
            .UserImages = world.userImages,
            .Content = world.content,
            .NumberOfColumns = 2,
            .IsTablet = false,
            .StartUserImage = [this](const Game::Src::Model::Picture&,
                                  Game::Src::Model::UserImagePtr work) { opened.push_back(work->colorsFileName); },
            .ShowToast = [this](const std::string& term) { toasts.push_back(term); } });
        window.SetAsFirstSibling();
        world.Step();
        return window;
    }

    // Works on the given pictures, opened one second apart in that order.
    std::vector<Game::Src::Model::UserImagePtr> MakeWorks(std::vector<int> pictures)
    {
        std::vector<Game::Src::Model::UserImagePtr> works;
        std::int64_t time = 1000;
        for (int id : pictures) {
            auto work = world.userImages.CreateNewUserImage(MakePicture(id));
            work->lastOpenTimestamp = time++;
            works.push_back(work);
        }
        return works;
    }

    // Collects the cells that hold a work, sorted as a reader would see them. Views in the list's
    // content aren't relied on to be in row order, so each cell gets a key from its data row and
    // its column.
    std::vector<GalleryPictureCellItem*> Items(GalleryWindow& window)
    {
        std::vector<std::pair<int, GalleryPictureCellItem*>> found;
        // A negative data index marks a view that stands for no row at present, and such views are
        // left out. Slots without a work, such as the second one in an odd last row, are left out
        // as well.
        for (const auto& child : window.List().Content().Children())
            if (auto* row = dynamic_cast<CellViews::GalleryPictureCellView*>(child.get());
                row && window.List().DataIndexOf(*row) >= 0)
                for (auto* item : row->CellItems())
                    if (item->UserImage())
                        found.emplace_back(window.List().DataIndexOf(*row) * 10 + (item->WorldRect().X > 150), item);
        std::ranges::sort(found, {}, &std::pair<int, GalleryPictureCellItem*>::first);
        std::vector<GalleryPictureCellItem*> items;
        for (auto& [order, item] : found)
            items.push_back(item);
        return items;
    }

    template <class T> T* Dialog() { return world.Open<T>(); }
};

TEST_F(GalleryTest, NoWorksShowsOnePlaceholderFillingTheList)
{
    auto& window = Open();
    ASSERT_EQ(window.Cells().size(), 1u);
    EXPECT_TRUE(dynamic_cast<const CellData::PlaceholderCellData*>(window.Cells()[0].get()));
    world.Step();
    EXPECT_GT(window.List().Content().Size().y, 344.f) << "as tall as the visible list";
}

TEST_F(GalleryTest, MostRecentlyOpenedFirstInRowsOfTwo)
{
    const auto works = MakeWorks({ 1, 2, 1, 2, 1 });
    auto& window = Open();
    // Five works in rows of two need three rows, 2 + 2 + 1, so the last row holds one.
    ASSERT_EQ(window.Cells().size(), 3u);
    const auto& last = dynamic_cast<const CellData::PictureCellData&>(*window.Cells()[2]);
    EXPECT_EQ(last.UserImages.size(), 1u);
    const auto items = Items(window);
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items.front()->UserImage(), works.back());
    EXPECT_EQ(items.back()->UserImage(), works.front());
}

TEST_F(GalleryTest, ContinueOpensThatWork)
{
    const auto works = MakeWorks({ 1, 2 });
    auto& window = Open();
    // Place 1 is the older of the two works, works[0], because the grid runs from newest to
    // oldest.
    world.Tap(*Items(window)[1]);
    world.Advance(0.5);
    auto* choice = Dialog<GalleryChoiseWindow>();
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->DialogButtons().Share, nullptr) << "no share flow yet";
    world.Tap(choice->DialogButtons().Continue);
    EXPECT_EQ(opened, std::vector<std::string> { works[0]->colorsFileName });
    EXPECT_EQ(Dialog<GalleryChoiseWindow>(), nullptr) << "closed at once";
}

TEST_F(GalleryTest, AWorkWhosePictureIsGoneIsRefusedWithAToast)
{
    // Picture 77 isn't in the content set by the fixture, so the choice dialog still opens but
    // Continue has nothing to start.
    MakeWorks({ 77 });
    auto& window = Open();
    world.Tap(*Items(window)[0]);
    world.Advance(0.5);
    world.Tap(Dialog<GalleryChoiseWindow>()->DialogButtons().Continue);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(toasts, std::vector<std::string> { "Failed to load picture" });
}

TEST_F(GalleryTest, DeleteAsksFirstAndRemovesTheFiveFilesOnce)
{
    // works[1] was opened last, so it is the first item in the grid and the one whose files are
    // written here.
    const auto works = MakeWorks({ 1, 2 });
    const std::string folder = world.folder.String();
    for (const auto& path : { works[1]->ColorsTexturePath(folder), works[1]->ColorsSecondaryTexturePath(folder),
             works[1]->PreviewTexturePath(folder), works[1]->PaintMapTexturePath(folder),
             works[1]->EffectsTexturePath(folder) })
        TestSupport::WriteFile(path, "png");
    auto& window = Open();

    // The first round cancels and must leave both works in place; the second confirms on the same
    // item.
    for (const bool confirm : { false, true }) {
        world.Tap(*Items(window)[0]);
        world.Advance(0.5);
        world.Tap(Dialog<GalleryChoiseWindow>()->DialogButtons().Delete);
        world.Advance(0.5);
        auto* ask = Dialog<ConfirmDeleteWindow>();
        ASSERT_NE(ask, nullptr);
        auto& button = confirm ? ask->ConfirmButton() : ask->CancelButton();
        world.Tap(button);
        // The button is tapped twice with no time between. The event counts of 1 after the loop
        // show that the second tap does nothing, for both buttons.
        world.Tap(button);
        world.Advance(0.5);
        EXPECT_EQ(Dialog<ConfirmDeleteWindow>(), nullptr);
        EXPECT_EQ(world.userImages.UserImages().size(), confirm ? 1u : 2u);
    }
    EXPECT_EQ(world.EventCount("delete_cancelled"), 1);
    EXPECT_EQ(world.EventCount("delete_confirmed"), 1);
    // Looks for the deleted work's colorsFileName inside each file name in the folder, so a file
    // left with a suffix or extension added would be found too.
    for (const auto& entry : std::filesystem::directory_iterator(world.folder.Path()))
        EXPECT_EQ(entry.path().filename().string().find(works[1]->colorsFileName), std::string::npos) << entry.path();
    EXPECT_EQ(Items(window).size(), 1u) << "the grid closed the gap";
}

TEST_F(GalleryTest, AWorkWhoseFilesWentMissingShowsAPlaceholder)
{
    TestSupport::LogCapture log;
    MakeWorks({ 2 });
    // The fake refuses id 2 whether the cell asks for the picture's preview or for the work's.
    world.textures.Failing = { 2 };
    auto& window = Open();
    ASSERT_EQ(Items(window).size(), 1u);
    EXPECT_EQ(Items(window)[0]->PictureImage().Sprite, nullptr);
    EXPECT_TRUE(log.Contains("Error during preview image \"2\" load"));
}

TEST_F(GalleryTest, FiveHundredWorksMakeViewsForTheVisibleRowsOnly)
{
    // All the works are on one picture, but they remain separate works: 500 in rows of two make
    // 250 cells.
    std::vector<int> pictures(500, 1);
    MakeWorks(pictures);
    auto& window = Open();
    EXPECT_EQ(window.Cells().size(), 250u);
    // Fewer than 8 row views of two slots each means fewer than 16 previews asked for, which is
    // the next check.
    EXPECT_LT(window.List().CellViewCount(), 8);
    EXPECT_LT(world.textures.WorkPreviews.size(), 16u);
    // After the jump to the far end the limit must still hold, so views for the old rows can't
    // pile up beside the new ones.
    window.List().SetScrollPosition(window.List().ScrollRange());
    world.Step();
    EXPECT_LT(window.List().CellViewCount(), 8);
}

} // namespace
} // namespace BrowserTests
