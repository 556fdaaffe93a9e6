/*
 * Tests the screen that shows one category as a header and a grid of thumbnails. Tests about
 * layout, dragging and the title add the window straight to the canvas, while those about going
 * back use Push, because they need a navigation controller with a window beneath. SetCategory
 * fills the grid, and a frame has to run before row views are looked up. Taps on thumbnails reach
 * world.started, and the controller's window count shows whether a back action went through.
 */
#include "BrowserWorld.h"
#include "screens/pictures_list/PicturesListWindow.h"

#include <gtest/gtest.h>

namespace BrowserTests {
namespace {

using namespace Game::Src::UI::Windows::Menu::Browser::PicturesList;

struct PicturesTest : testing::Test {
    BrowserWorld world;

    PicturesListWindow::Dependencies Dependencies()
    {
        // Filled by position, so the values must stay in the order of the fields: cells, columns,
        // the back event, the selection event and the start callback.
        return { world.cells, 2, world.backClicked, world.pictureSelected, world.Starter() };
    }

    // A root screen with the pictures list pushed over it, as the sections list does.
    PicturesListWindow& Push()
    {
        world.windows.Register<PicturesListWindow>(
            [this] { return std::make_unique<PicturesListWindow>(Dependencies()); });
        auto& root = world.OpenAsRoot<PicturesListWindow>(
            [this] { return std::make_unique<PicturesListWindow>(Dependencies()); });
        auto* pushed = root.NavigationController->PushWindow<PicturesListWindow>(true);
        world.Advance(0.5);
        return *pushed;
    }
};

TEST_F(PicturesTest, AHeaderThenRowsOfTwoWithTheLastSlotEmpty)
{
    auto& window = world.canvas.AddChild<PicturesListWindow>(Dependencies());
    window.SetCategory(MakeCategory("animals", { 1, 2, 3, 4, 5, 6, 7 }));
    // Seven pictures in rows of two give four rows, 2 + 2 + 2 + 1, and the header makes five
    // cells.
    ASSERT_EQ(window.Cells().size(), 5u);
    EXPECT_TRUE(dynamic_cast<const CellData::HeaderCellData*>(window.Cells()[0].get()));
    EXPECT_EQ(window.Cells()[0]->Size(), 348);
    EXPECT_EQ(window.Cells()[1]->Size(), 168);
    EXPECT_EQ(dynamic_cast<const CellData::PicturesCellData&>(*window.Cells()[4]).Pictures.size(), 1u);
    world.Step();
    // Rows out of sight may have no view, so the list is moved to its end and given a frame before
    // the slots are counted.
    window.List().SetScrollPosition(window.List().ScrollRange());
    world.Step();
    int emptySlots = 0;
    for (const auto& child : window.List().Content().Children())
        if (auto* row = dynamic_cast<CellViews::PicturesCellView*>(child.get()))
            for (const auto* item : row->CellItems())
                emptySlots += item->LoadedPicture() ? 0 : 1;
    EXPECT_EQ(emptySlots, 1);

    window.SetCategory(MakeCategory("empty", {}));
    EXPECT_EQ(window.Cells().size(), 1u) << "the header alone";
}

TEST_F(PicturesTest, ABackTapRefusedByTheGuardLeavesTheButtonWorking)
{
    auto& window = Push();
    window.SetCategory(MakeCategory("animals", { 1, 2 }));
    world.Step();
    // Despite its name this is the controller, not the root screen. It is fetched while the window
    // is open, because it is still needed after the window has been popped.
    auto* root = window.NavigationController;
    // A thumbnail tap, then back at once: the guard refuses the back tap.
    auto* row = dynamic_cast<CellViews::PicturesCellView*>(window.List().Content().Children().back().get());
    ASSERT_NE(row, nullptr);
    world.Tap(*row->CellItems()[0]);
    world.Tap(window.BackButton());
    EXPECT_EQ(root->WindowsCount(), 2);
    // With 0.4 seconds gone by, the same button is accepted. The single back_clicked event shows
    // that the refused tap wasn't reported either.
    world.Advance(0.4);
    world.Tap(window.BackButton());
    world.Advance(0.5);
    EXPECT_EQ(root->WindowsCount(), 1);
    EXPECT_EQ(world.EventCount("back_clicked"), 1);
}

TEST_F(PicturesTest, TheHardwareBackButtonIsNotGuarded)
{
    auto& window = Push();
    window.SetCategory(MakeCategory("animals", { 1, 2 }));
    auto* root = window.NavigationController;
    world.Step();
    auto* row = dynamic_cast<CellViews::PicturesCellView*>(window.List().Content().Children().back().get());
    ASSERT_NE(row, nullptr);
    // The second item of the row is picture 2, the id expected in started.
    world.Tap(*row->CellItems()[1]);
    EXPECT_EQ(world.started, std::vector<int> { 2 });
    // Sent through the world's back button stream straight after the thumbnail tap, with no wait.
    // The window must still close, unlike with a tap on the button on screen.
    world.backButton.OnNext({});
    world.Advance(0.5);
    EXPECT_EQ(root->WindowsCount(), 1);
}

TEST_F(PicturesTest, ADragOnAThumbnailScrollsTheGridInsteadOfStartingThePicture)
{
    auto& window = world.canvas.AddChild<PicturesListWindow>(Dependencies());
    // Forty pictures, with ids 1 to 40, make twenty rows, far more than the screen holds, so there
    // is room to scroll.
    std::vector<int> many(40);
    for (int i = 0; i < 40; ++i)
        many[static_cast<std::size_t>(i)] = i + 1;
    window.SetCategory(MakeCategory("animals", many));
    world.Step();
    CellViews::PicturesCellView* row = nullptr; // the first row, under the header
    // Finds the row by its data index, since the place of a view among the children need not match
    // its row.
    for (const auto& child : window.List().Content().Children())
        if (window.List().DataIndexOf(*child) == 1)
            row = dynamic_cast<CellViews::PicturesCellView*>(child.get());
    ASSERT_NE(row, nullptr);
    const auto rect = row->CellItems()[0]->WorldRect();
    // The press starts at the centre of the thumbnail, converted to screen pixels because the
    // event system takes those.
    auto pixels = world.canvas.CanvasToScreen({ rect.X + rect.Width / 2, rect.Y + rect.Height / 2 });
    using Phase = Platform::Input::PointerEvent::Phase;
    world.eventSystem.Process({ Phase::Down, 0, pixels });
    // Ten moves of 20 pixels make 200, each followed by a frame. The check asks for more than 150,
    // which leaves some of the travel for recognising the drag.
    for (int i = 0; i < 10; ++i) {
        pixels.y -= 20; // the finger goes up
        world.eventSystem.Process({ Phase::Move, 0, pixels });
        world.Step();
    }
    world.eventSystem.Process({ Phase::Up, 0, pixels });
    EXPECT_TRUE(world.started.empty());
    EXPECT_GT(window.List().ScrollPosition(), 150);
}

TEST_F(PicturesTest, TheTitleFollowsTheLanguage)
{
    auto& window = world.canvas.AddChild<PicturesListWindow>(Dependencies());
    window.SetCategory(MakeCategory("animals", { 1 }));
    // The title is found by its place, the third child of the window. If that order changes the
    // cast can give null, and the assertion stops the test there.
    const auto* title = dynamic_cast<const Platform::Ui::Label*>(window.Children()[2].get());
    ASSERT_NE(title, nullptr);
    world.localization.SetCurrentLanguage("German");
    EXPECT_EQ(title->ShownText(), world.localization.Translate("animals"));
    // Guards the line before it: without this, a missing German text that fell back to the English
    // one would pass.
    EXPECT_NE(title->ShownText(), "Animals");
    world.localization.SetCurrentLanguage("English");
    EXPECT_EQ(title->ShownText(), "Animals");
}

} // namespace
} // namespace BrowserTests
