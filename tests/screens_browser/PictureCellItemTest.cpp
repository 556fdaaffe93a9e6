/*
 * Tests a single thumbnail cell on its own, without a list around it. Show binds the cell to a
 * picture through Init, and the fake textures then tell which previews were requested, renewed or
 * removed. The cell also listens to events and counts frames, so several tests publish or advance
 * time between binding and checking. The same cell is bound again and again within a test, as
 * happens when a list recycles its views.
 */
#include "BrowserWorld.h"
#include "content/model/events/PicturePreviewChangedEvent.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace BrowserTests {
namespace {

using Game::Src::UI::Windows::Menu::Browser::PicturesList::CellViews::PictureCellItem;
using Delay = PictureCellItem::DelayImageLoad;
using Release = PictureCellItem::ReleaseOnRecycle;
using Badge = PictureCellItem::NewBadge;

struct CellTest : testing::Test {
    BrowserWorld world;
    // Created in and owned by the world's canvas, so world has to be declared first; the fixture
    // keeps just a reference.
    PictureCellItem& cell = world.canvas.AddChild<PictureCellItem>(world.cells);
    int taps = 0;

    // The defaults load at once, release the preview on recycling and allow the badge, so a test
    // spells out only what it changes.
    void Show(int id, Delay delay = Delay::No, Release release = Release::Yes, Badge badge = Badge::WhenNew)
    {
        cell.Init(
            MakePicture(id), delay, [this] { ++taps; }, { 1, 0, 0, 1 }, release, badge);
    }
};

TEST_F(CellTest, ShowsTheLatestWorkElseTheOutlineAndStopsItsSpinner)
{
    world.textures.Previews[3] = Texture::Create(8, 8, TextureFormat::RGBA8);
    Show(3);
    EXPECT_EQ(cell.PictureImage().Sprite, world.textures.Previews[3]);
    EXPECT_EQ(cell.PictureImage().Sprite->Wrap(), Platform::Gfx::WrapMode::Clamp);
    EXPECT_FALSE(cell.Activity().IsRunning());
    Show(4);
    // Picture 4 has no entry in Previews, so the fake made an outline for it during Show.
    EXPECT_EQ(cell.PictureImage().Sprite, world.textures.Outlines[4]);
}

TEST_F(CellTest, ABrokenPreviewIsLoggedAndLeavesAPlaceholderNotASpinner)
{
    TestSupport::LogCapture log;
    world.textures.Failing = { 2 };
    Show(2);
    EXPECT_TRUE(log.Contains("Error during preview image \"2\" load: broken file"));
    EXPECT_EQ(cell.PictureImage().Sprite, nullptr);
    EXPECT_FALSE(cell.Activity().IsRunning()) << "an idle screen must not keep redrawing";
}

TEST_F(CellTest, NewBadgeOnlyWhereAllowedAndThePictureIsNew)
{
    world.content.SetSections({}, MakeCategory("basic", { 5 }), {}, false);
    struct Case {
        int Id;
        Badge Allowed;
        bool Shown;
    };
    // Picture 5 is in the category given as the new content and 6 isn't. The middle case shows
    // that Never hides the badge even for a new picture.
    for (const Case c :
        { Case { 5, Badge::WhenNew, true }, Case { 5, Badge::Never, false }, Case { 6, Badge::WhenNew, false } }) {
        Show(c.Id, Delay::No, Release::Yes, c.Allowed);
        EXPECT_EQ(cell.IsNewBadgeShown(), c.Shown) << c.Id;
    }
}

TEST_F(CellTest, DelayedLoadsSpreadOverAFewFrames)
{
    Show(7, Delay::Yes);
    // One frame more than the longest delay, so the load has happened whichever frame was picked.
    // Requests must hold 7 once, not once for each frame waited.
    world.Advance((PictureCellItem::MaxDelayFrames + 1) / 60.0);
    EXPECT_EQ(world.textures.Requests, std::vector<int> { 7 });
    EXPECT_NE(cell.PictureImage().Sprite, nullptr);
}

TEST_F(CellTest, ANewPreviewOfItsPictureReloadsOneFrameLater)
{
    Show(7);
    // Forgets the request made by Show, so what follows counts reloads alone.
    world.textures.Requests.clear();
    const auto fresh = Texture::Create(8, 8, TextureFormat::RGBA8);
    world.textures.Previews[7] = fresh;
    Game::Src::Model::Events::PicturePreviewChangedEvent other, mine;
    other.Picture = MakePicture(8);
    mine.Picture = MakePicture(7);
    // The event for picture 8 goes first and must be ignored; a cell that reacted to both would be
    // caught by the requests checked below.
    world.events.Publish(other);
    world.events.Publish(mine);
    EXPECT_TRUE(world.textures.Requests.empty()) << "the saved preview is read on the next frame";
    world.Step();
    world.Step();
    EXPECT_EQ(world.textures.Requests, std::vector<int> { 7 });
    EXPECT_EQ(cell.PictureImage().Sprite, fresh);
}

TEST_F(CellTest, RecyclingDropsThePreviewFromTheCacheOnlyWhenAskedTo)
{
    for (const Release release : { Release::No, Release::Yes }) {
        // Cleared for each round, so a removal in one round can't be counted in the next.
        world.textures.Removed.clear();
        Show(9, Delay::No, release);
        cell.OnRecycled();
        EXPECT_EQ(world.textures.Removed.size(), release == Release::Yes ? 1u : 0u);
    }
}

TEST_F(CellTest, VisibleThumbnailsRenewTheirCacheEntryAndEmptySlotsTakeNoTap)
{
    Show(1);
    // Long enough for at least one renewal; the check uses a lower bound, so a further one does no
    // harm.
    world.Advance(PictureCellItem::CacheRenewalFrames / 60.0);
    EXPECT_GE(world.textures.Renewals, 1);
    cell.Transform.SizeDelta = { 100, 100 };
    world.Tap(cell);
    EXPECT_EQ(taps, 1);
    // Init without arguments turns the cell into an empty slot. It becomes inactive, and the tap
    // count stays at 1 from the earlier tap.
    cell.Init();
    world.Tap(cell);
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(cell.IsActiveSelf());
}

} // namespace
} // namespace BrowserTests
