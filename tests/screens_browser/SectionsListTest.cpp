/*
 * Tests the catalogue screen, from the rows it makes for each kind of section to what its tiles,
 * thumbnails and banner do when tapped. Open builds the window inside a navigation controller;
 * most tests then set sections on the shared content and run a frame, so they also check that an
 * open window follows changes. The row table test instead hands sections to ReloadData directly,
 * which isolates the choice of rows. Count looks at the cell data, whether or not it is in view,
 * while Shown looks at the views that stand for a row at present.
 */
#include "BrowserWorld.h"
#include "screens/pictures_list/PicturesListWindow.h"
#include "screens/sections_list/SectionsListWindow.h"

#include <gtest/gtest.h>

namespace BrowserTests {
namespace {

using namespace Game::Src::UI::Windows::Menu::Browser;
using Game::Src::Model::SectionType;
using SectionsList::SectionsListWindow;

struct SectionsTest : testing::Test {
    BrowserWorld world;

    SectionsListWindow& Open(int columns = 2)
    {
        // Registered before the catalogue opens, so that a tap on a category tile has a window to
        // push. Its grid stays at two columns whatever the argument says; columns applies to the
        // catalogue.
        world.windows.Register<PicturesList::PicturesListWindow>([this] {
            return std::make_unique<PicturesList::PicturesListWindow>(
                PicturesList::PicturesListWindow::Dependencies { .Cells = world.cells,
                    .NumberOfColumns = 2,
                    .BackButtonClickedAnalyticsEvent = world.backClicked,
                    .PictureSelectedAnalyticsEvent = world.pictureSelected,
                    .StartLatest = world.Starter() });
        });
        return world.OpenAsRoot<SectionsListWindow>([this, columns] {
            return std::make_unique<SectionsListWindow>(SectionsListWindow::Dependencies { .Cells = world.cells,
                .Icons = icons,
                .Menu = world.menu,
                .ReviewManager = world.review,
                .NumberOfColumns = columns,
                .CategorySelectedAnalyticsEvent = world.categorySelected,
                .BannerClickedAnalyticsEvent = world.bannerClicked,
                .PictureSelectedAnalyticsEvent = world.pictureSelected,
                .StartLatest = world.Starter() });
        });
    }

    // Counts the cells of one data type by casting each, so types not asked for simply add
    // nothing.
    template <class T> int Count(const SectionsListWindow& window) const
    {
        int n = 0;
        for (const auto& cell : window.Cells())
            n += dynamic_cast<const T*>(cell.get()) ? 1 : 0;
        return n;
    }

    // Maps category ids to icon names and covers the ids used by the tests below. The parse result
    // is dereferenced at once, so the JSON has to be valid.
    Game::Src::UI::Common::IconsList icons = *Game::Src::UI::Common::IconsList::Parse(
        R"({"icons": {"a": "pets", "b": "pets", "c": "pets", "d": "pets", "e": "pets", "animals": "pets",
            "flowers": "local_florist", "houses": "home", "basic": "new_releases"}})");
};

TEST_F(SectionsTest, RowsFollowTheSectionKindsAndSkipMalformedOnes)
{
    using namespace SectionsList::CellData;
    // One section and the rows expected from it. A null Error means that no error may be logged at
    // all, not that the log goes unchecked.
    struct Case {
        const char* Name;
        Game::Src::Model::Section Section;
        bool Banner;
        int Columns;
        int Headers, CategoryRows, PictureRows, Banners;
        const char* Error;
    };
    const auto five = std::vector { MakeCategory("a", { 1 }), MakeCategory("b", { 2 }), MakeCategory("c", { 3 }),
        MakeCategory("d", { 4 }), MakeCategory("e", { 5 }) };
    // Five categories in two columns give a header and three rows, 2 + 2 + 1. A single category of
    // pictures gives one picture row and no header. Sections that need exactly one category log an
    // error and add no row when they get two or none. The banner row needs both the wish for a
    // banner and the narrow layout: with three columns there is none, and that isn't an error.
    const Case cases[] = {
        { "five categories in two columns", MakeSection(SectionType::Categories, "categories", five), false, 2, 1, 3, 0,
            0, nullptr },
        { "one category of pictures", MakeSection(SectionType::Pictures, "animals", { five[0] }), false, 2, 0, 0, 1, 0,
            nullptr },
        { "new content, two categories", MakeSection(SectionType::NewContent, "new", { five[0], five[1] }), false, 2, 0,
            0, 0, 0, "Unexpected number of categories" },
        { "pictures, no category", MakeSection(SectionType::Pictures, "none", {}), false, 2, 0, 0, 0, 0,
            "Unexpected number of categories" },
        { "review, banner wanted", MakeSection(SectionType::Review, "review", {}), true, 2, 0, 0, 0, 1, nullptr },
        { "review, banner not wanted", MakeSection(SectionType::Review, "review", {}), false, 2, 0, 0, 0, 0, nullptr },
        { "review on a wide layout", MakeSection(SectionType::Review, "review", {}), true, 3, 0, 0, 0, 0, nullptr },
        { "trending", MakeSection(SectionType::Trending, "trending", {}), false, 2, 0, 0, 0, 0,
            "Trending category banner is no longer supported" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh capture for each case, so an error logged by one can't satisfy or fail the next.
        TestSupport::LogCapture log;
        auto& window
            = world.canvas.AddChild<SectionsListWindow>(SectionsListWindow::Dependencies { .Cells = world.cells,
                .Icons = icons,
                .Menu = world.menu,
                .ReviewManager = world.review,
                .NumberOfColumns = c.Columns,
                .CategorySelectedAnalyticsEvent = world.categorySelected,
                .BannerClickedAnalyticsEvent = world.bannerClicked,
                .PictureSelectedAnalyticsEvent = world.pictureSelected,
                .StartLatest = world.Starter() });
        window.ReloadData({ c.Section }, c.Banner);
        EXPECT_EQ(Count<HeaderCellData>(window), c.Headers);
        EXPECT_EQ(Count<CategoriesCellData>(window), c.CategoryRows);
        EXPECT_EQ(Count<PicturesCellData>(window), c.PictureRows);
        EXPECT_EQ(Count<BannerCellData>(window), c.Banners);
        if (c.Error)
            EXPECT_TRUE(log.Contains(c.Error));
        else
            EXPECT_FALSE(log.HasError());
        // Each window is removed, and a frame run, before the next case adds its own to the same
        // canvas.
        window.Destroy();
        world.Step();
    }
}

TEST_F(SectionsTest, AMissingCategoryHeaderIsLoggedAndTheTileShowsItsIcon)
{
    using SectionsList::CellViews::CategoriesCell;
    TestSupport::LogCapture log;
    // Matched against the category's Id by the fake, so flowers still gets its header.
    world.textures.MissingHeaders = { "houses" };
    auto& window = Open();
    // The sections arrive after the window is open, and it has to pick them up without being told.
    world.content.SetSections({ MakeSection(SectionType::Categories, "categories",
                                  { MakeCategory("flowers", { 6 }), MakeCategory("houses", { 9 }) }) },
        {}, {}, false);
    world.Step();
    EXPECT_TRUE(log.Contains("Failed to load texture for category houses, no header"));
    // Without this flag the test would pass when no row of categories was found, since the checks
    // sit inside the loop.
    bool found = false;
    for (const auto& child : window.List().Content().Children())
        if (auto* row = dynamic_cast<CategoriesCell*>(child.get())) {
            found = true;
            // Items follow the order of the categories: 0 is flowers with a texture, 1 is houses
            // without one.
            EXPECT_NE(row->Items()[0]->HeaderImage().Sprite, nullptr);
            EXPECT_EQ(row->Items()[1]->HeaderImage().Sprite, nullptr);
        }
    EXPECT_TRUE(found);
}

TEST_F(SectionsTest, CountdownShowsWholeHoursAndStopsAtZero)
{
    using SectionsList::CellViews::PicturesCellView;
    // Hours aren't wrapped into days, so 30 hours stay 30. A time already past gives zeros instead
    // of negative numbers, and 3723 seconds are 3600 + 120 + 3, shown as 01:02:03.
    EXPECT_EQ(PicturesCellView::CountdownText("New picture in", std::chrono::hours(30) + std::chrono::seconds(1)),
        "New picture in 30:00:01");
    EXPECT_EQ(PicturesCellView::CountdownText("New picture in", std::chrono::seconds(-5)), "New picture in 00:00:00");
    EXPECT_EQ(PicturesCellView::CountdownText("X", std::chrono::seconds(3723)), "X 01:02:03");
}

// The rows shown by the list, by kind of view.
template <class T> std::vector<T*> Shown(SectionsListWindow& window)
{
    std::vector<T*> found;
    // A negative index means that the view stands for no row at present, so it is left out even
    // though it is still among the children.
    for (const auto& child : window.List().Content().Children())
        if (auto* view = dynamic_cast<T*>(child.get()); view && window.List().DataIndexOf(*view) >= 0)
            found.push_back(view);
    return found;
}

TEST_F(SectionsTest, NewPicturesRowCountsDownOnlyWhileAPictureIsDue)
{
    using SectionsList::CellViews::PicturesCellView;
    auto& window = Open();
    const auto basic = MakeCategory("basic", { 1, 2 });
    // The last two arguments are the time of the next picture and whether one is due. The second
    // call below passes false with a time in the future, so the flag has to decide and not the
    // date.
    world.content.SetSections({ MakeSection(SectionType::NewContent, "new", { basic }) }, basic,
        std::chrono::system_clock::now() + std::chrono::hours(30), true);
    world.Step();
    auto rows = Shown<PicturesCellView>(window);
    ASSERT_EQ(rows.size(), 1u);
    // Searching backwards from position 0 can match at the very start alone, so this tests a
    // prefix. The last digit of the seconds is left open because real time passes while the test
    // runs.
    EXPECT_EQ(rows[0]->TitleText().ShownText().rfind("New picture in 30:00:0", 0), 0u)
        << rows[0]->TitleText().ShownText();

    // Nothing to come: the 31-day stand-in date must not show.
    world.content.SetSections({ MakeSection(SectionType::NewContent, "new", { basic }) }, basic,
        std::chrono::system_clock::now() + std::chrono::hours(744), false);
    // A little over a second, so a countdown still running would have had time to write its text
    // over the title.
    world.Advance(1.1);
    // Looked up again after the reload, since the earlier pointers may belong to views no longer
    // showing this row.
    rows = Shown<PicturesCellView>(window);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->TitleText().ShownText(), "New pictures");
}

TEST_F(SectionsTest, APictureThatJoinsWhileShownAppearsInTheNewRow)
{
    using SectionsList::CellViews::PicturesCellView;
    auto& window = Open();
    auto basic = MakeCategory("basic", { 1 });
    world.content.SetSections({ MakeSection(SectionType::NewContent, "new", { basic }) }, basic, {}, false);
    world.Step();
    // Same section, type and title as before; the one difference is picture 9 in front. The row
    // must notice a change inside its category, not just a change in the number of sections.
    basic = MakeCategory("basic", { 9, 1 });
    world.content.SetSections({ MakeSection(SectionType::NewContent, "new", { basic }) }, basic, {}, false);
    world.Advance(0.2);
    auto rows = Shown<PicturesCellView>(window);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->List().NumberOfCells(), 2);
    // Searches for 9 instead of comparing the whole list, because Requests also holds the loads
    // made for the first version of the row.
    EXPECT_NE(std::ranges::find(world.textures.Requests, 9), world.textures.Requests.end());
}

TEST_F(SectionsTest, TilesPushTheCategoryAndThumbnailsStartThePictureOnceForADoubleTap)
{
    using SectionsList::CellViews::CategoriesCell;
    using SectionsList::CellViews::PicturesCellView;
    auto& window = Open();
    world.content.SetSections({ MakeSection(SectionType::Pictures, "animals", { MakeCategory("animals", { 4, 5 }) }),
                                  MakeSection(SectionType::Categories, "categories",
                                      { MakeCategory("flowers", { 6, 7, 8 }), MakeCategory("houses", { 9 }) }) },
        {}, {}, false);
    world.Step();
    auto rows = Shown<PicturesCellView>(window);
    ASSERT_EQ(rows.size(), 1u);
    // One more frame before the thumbnails are read from the list nested inside the row.
    world.Step();
    auto* thumbnail = dynamic_cast<Game::Src::UI::Windows::Menu::Browser::PicturesList::CellViews::PictureCellItem*>(
        rows[0]->List().Content().Children().front().get());
    ASSERT_NE(thumbnail, nullptr);
    // Both taps come with no time between them, and the second must be dropped before it starts
    // the picture or reports the event.
    world.Tap(*thumbnail);
    world.Tap(*thumbnail);
    EXPECT_EQ(world.started.size(), 1u);
    EXPECT_EQ(world.EventCount("picture_selected"), 1);

    // Waits out the guard that dropped the second tap, or the tap on the tile could be refused as
    // well.
    world.Advance(0.4);
    auto tiles = Shown<CategoriesCell>(window);
    ASSERT_EQ(tiles.size(), 1u);
    // The first tile is flowers. Its three pictures make a header and rows of 2 + 1 in the pushed
    // window, the three cells expected below.
    world.Tap(*tiles[0]->Items()[0]);
    world.Advance(0.4);
    auto* list = dynamic_cast<PicturesList::PicturesListWindow*>(window.NavigationController->TopWindow());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Cells().size(), 3u) << "a header and two rows of the three flowers";
    EXPECT_EQ(world.EventCount("category_selected"), 1);
}

TEST_F(SectionsTest, BackOnTheCatalogueAsksWhetherToQuit)
{
    auto& window = Open();
    // Calls the window's handler directly instead of sending a press through the back button
    // stream.
    window.OnBackButton();
    world.Advance(0.5);
    auto* quit = world.Open<Game::Src::UI::Windows::Modals::QuitAppWindow>();
    ASSERT_NE(quit, nullptr);
    world.Tap(quit->ConfirmButton());
    // The second tap comes before the dialog has had time to close, and the app must still be
    // asked to quit just once.
    world.Tap(quit->ConfirmButton());
    EXPECT_EQ(world.quits, 1);
}

TEST_F(SectionsTest, TheReviewBannerRatesTheApp)
{
    using SectionsList::CellViews::BannerCell;
    auto& window = Open();
    world.content.SetSections({ MakeSection(SectionType::Review, "review", {}) }, {}, {}, false);
    world.Step();
    // The section is present but the prompt's flag is still false, so it gives no row. This also
    // makes sure that the banner found later comes from the change of the flag.
    EXPECT_TRUE(Shown<BannerCell>(window).empty());
    // Only the flag changes here and the sections stay as they were, so the window has to rebuild
    // its rows from the prompt's stream.
    world.review.Banner.OnNext(true);
    world.Step();
    auto banners = Shown<BannerCell>(window);
    ASSERT_EQ(banners.size(), 1u);
    world.Tap(*banners[0]);
    // The tap goes through Rate, which the fake counts apart from RateNow.
    EXPECT_EQ(world.review.Rates, 1);
    EXPECT_EQ(world.EventCount("banner_clicked"), 1);
}

} // namespace
} // namespace BrowserTests
