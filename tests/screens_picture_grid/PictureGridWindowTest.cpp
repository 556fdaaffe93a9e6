/*
 * Runs the picture grid on a canvas of 375 by 667 with a texture service that answers at once from
 * maps. Publish fills the outlines and then the catalogue, Open adds the window and steps one
 * frame, and ShownCards gathers the cards that now hold a picture. Tests then tap, drag, scroll,
 * resize or publish an event, step frames, and compare the cards with what the texture service
 * handed out or recorded. Tweens and the tree advance through Frames alone, so a test decides what
 * happens within one frame and what after it.
 */
#include "screens/picture_grid/PictureGridWindow.h"

#include "content/textures/NullTexturesLoadService.h"
#include "platform/core/Log.h"
#include "platform/rx/MessageBroker.h"
#include "platform/ui/EventSystem.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace Game::Src;
using Game::Src::UI::Windows::PictureGridCellView;
using Game::Src::UI::Windows::PictureGridRowView;
using Game::Src::UI::Windows::PictureGridWindow;
using Platform::Gfx::Texture;
using Platform::Gfx::TextureFormat;
using Services::TexturePtr;

namespace {

// Answers in a fixed order: a picture listed as failing gives an error, then a saved preview wins,
// then the outline. The lists and the counter record what the cards asked for, so tests can check
// loading and releasing as well as the result.
class FakeTextures : public Services::NullTexturesLoadService {
public:
    std::map<int, TexturePtr> Previews; // the latest work's preview, where there is work
    std::map<int, TexturePtr> Outlines;
    std::set<int> Failing;
    std::vector<int> Requests;
    std::vector<int> Removed;
    int Renewals = 0;

    Services::TextureStream GetPicturePreview(const Model::Picture& picture) override
    {
        // Noted before the outcome is known, so failed loads are in the list too.
        Requests.push_back(picture.Id);
        if (Failing.contains(picture.Id))
            return Platform::Rx::Throw<TexturePtr>(
                Services::TextureLoadError({ Platform::Core::Error::Kind::Parse, "broken file" }));
        if (auto found = Previews.find(picture.Id); found != Previews.end())
            return Platform::Rx::Return(found->second);
        // Throws if no outline was stored for the id, so a picture has to go through Publish
        // before a card asks for it.
        return Platform::Rx::Return(Outlines.at(picture.Id));
    }
    void RemovePreviewTextureFromCache(const Model::Picture& picture) override { Removed.push_back(picture.Id); }
    void UpdatePicturePreviewCacheEntry(const Model::Picture&) override { ++Renewals; }
};

// Gives the same answer for whatever view is asked about, which fixes the phone or tablet layout
// regardless of the canvas size.
class FixedCondition : public UI::Adaptation::UIAdaptorCondition {
public:
    explicit FixedCondition(bool value)
        : _value(value)
    {
    }

protected:
    bool ValidateInternal(const Platform::Ui::View*) override { return _value; }

private:
    bool _value;
};

Model::Picture MakePicture(int id)
{
    Model::Picture picture;
    picture.Id = id;
    picture.Url = "https://content.example/" + std::to_string(id) + ".png";
    return picture;
}

// Two sections; picture 3 is filed under two categories.
Model::ContentData::SectionList MakeSections(int pictures)
{
    Model::Category first, second;
    first.Id = "animals";
    second.Id = "flowers";
    // Odd ids go to the first category and even ids to the second: with 4 pictures that is 1, 3
    // and 2, 4.
    for (int id = 1; id <= pictures; ++id)
        (id % 2 ? first : second).Pictures.push_back(MakePicture(id));
    // Picture 3 is added whatever the count, so callers must ask for at least 3; with fewer it
    // would have no outline.
    second.Pictures.push_back(MakePicture(3));
    Model::Section a, b;
    a.Categories = { first };
    b.Categories = { second };
    return { a, b };
}

class PictureGridTest : public testing::Test {
protected:
    static constexpr double FrameTime = 1.0 / 60;

    PictureGridTest() { canvas.SetScreenSize(375, 667); }

    void Publish(int pictures)
    {
        // Outlines come before the sections, because a grid that is already open may ask for them
        // as soon as the catalogue changes.
        for (int id = 1; id <= pictures; ++id)
            textures.Outlines[id] = Texture::Create(4, 4, TextureFormat::RGB8);
        content.SetSections(MakeSections(pictures), {}, {}, false);
    }

    PictureGridWindow& Open(bool tablet = false)
    {
        // Held by the fixture so that it outlives this call. A second Open replaces it, so the
        // earlier window must be gone by then.
        condition = std::make_unique<FixedCondition>(tablet);
        auto& window = canvas.AddChild<PictureGridWindow>(PictureGridWindow::Dependencies { .Tweens = tweens,
            .Look = look,
            .Localization = localization,
            .Content = content,
            .Textures = textures,
            .Events = events,
            .IsTablet = *condition,
            .StartLatest = [this](const Model::Picture& picture) { started.push_back(picture.Id); },
            .BackButton = [this] { ++backPresses; } });
        // The list needs a frame to lay out its rows; tests read the cards straight after this
        // call.
        Frames(1);
        return window;
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            tweens.Update(FrameTime);
            canvas.UpdateTree(FrameTime);
        }
    }

    // Cards in use, by picture id.
    std::map<int, const PictureGridCellView*> ShownCards(PictureGridWindow& window)
    {
        // Keyed and sorted by picture id, not by place in the grid. The pointers lead to cells
        // that scrolling reuses for other pictures, so call this again after the list has moved.
        std::map<int, const PictureGridCellView*> cards;
        for (const auto& child : window.List().Content().Children()) {
            auto& row = static_cast<PictureGridRowView&>(*child);
            // Row views that aren't in use stay among the children, switched off, and must not
            // count as shown.
            if (!row.IsActiveSelf())
                continue;
            for (const auto* cell : row.Cells())
                if (cell->IsActiveSelf() && cell->Picture())
                    cards[cell->Picture()->Id] = cell;
        }
        return cards;
    }

    void Tap(const PictureGridCellView& card)
    {
        // The centre of the card, converted from canvas units to screen pixels. Both events carry
        // the same point, so the touch never becomes a drag.
        const auto rect = card.WorldRect();
        const auto pixels = canvas.CanvasToScreen({ rect.X + rect.Width / 2, rect.Y + rect.Height / 2 });
        input.Process({ Platform::Input::PointerEvent::Phase::Down, -1, pixels });
        input.Process({ Platform::Input::PointerEvent::Phase::Up, -1, pixels });
    }

    Platform::Ui::Canvas canvas;
    Platform::Ui::EventSystem input { canvas };
    Platform::Tween::TweenManager tweens;
    Platform::Rx::MessageBroker broker;
    Common::EventDispatcher events { broker };
    Model::ContentData content;
    FakeTextures textures;
    UI::Theme look;
    Platform::Text::Localization localization { std::string(TINTARA_TEST_ASSETS) + "/localization" };
    int backPresses = 0;
    std::unique_ptr<FixedCondition> condition;
    std::vector<int> started;
};

} // namespace

TEST_F(PictureGridTest, EveryPictureOnceInThreeColumnsOfSquareCardsOnPhonesAndFourOnTablets)
{
    Publish(20);
    for (const bool tablet : { false, true }) {
        auto& window = Open(tablet);
        const int columns = tablet ? 4 : 3;
        EXPECT_EQ(window.NumberOfColumns(), columns);
        ASSERT_EQ(window.Pictures().size(), 20u) << "picture 3 of two categories has one card";
        // Pictures follow the order of the categories, so 1 and 3 of the first category come
        // before 2.
        EXPECT_EQ(window.Pictures()[0].Id, 1);
        EXPECT_EQ(window.Pictures()[1].Id, 3);
        // Division rounded up: 20 pictures need (20 + 2) / 3 = 7 rows on a phone and (20 + 3) / 4
        // = 5 on a tablet.
        EXPECT_EQ(window.List().NumberOfCells(), (20 + columns - 1) / columns);

        const auto cards = ShownCards(window);
        ASSERT_GE(cards.size(), static_cast<std::size_t>(columns));
        const auto first = cards.at(window.Pictures()[0].Id)->WorldRect();
        const auto second = cards.at(window.Pictures()[1].Id)->WorldRect();
        EXPECT_FLOAT_EQ(first.Width, first.Height);
        EXPECT_FLOAT_EQ(second.Y, first.Y) << "neighbours share a row";
        EXPECT_FLOAT_EQ(second.X - (first.X + first.Width), look.Space.Medium);
        // Cards and gaps fill the width exactly, with a gap at both outer edges too: 3 cards and 4
        // gaps, or 4 cards and 5 gaps.
        EXPECT_NEAR(columns * first.Width + (columns + 1) * look.Space.Medium, 375, 0.01f);
        // The phone window has to go, with a frame to remove it, before the tablet window is
        // opened on the same canvas.
        window.Destroy();
        Frames(1);
    }
}

TEST_F(PictureGridTest, AWideWindowGetsMoreColumnsInsteadOfHugeCards)
{
    Publish(20);
    auto& window = Open();
    canvas.MatchWidthOrHeight = 1; // as the app does for wide windows
    canvas.SetScreenSize(1600, 667); // the canvas is 1600 units wide at scale 1
    Frames(2);
    EXPECT_GT(window.NumberOfColumns(), 3);
    const auto cards = ShownCards(window);
    ASSERT_FALSE(cards.empty());
    EXPECT_LE(cards.begin()->second->WorldRect().Width, PictureGridWindow::MaxCardSize);
    // The row count is worked out from the columns the window chose, so the test doesn't fix their
    // number, just that it is above 3.
    EXPECT_EQ(window.List().NumberOfCells(), (20 + window.NumberOfColumns() - 1) / window.NumberOfColumns());

    canvas.SetScreenSize(375, 667);
    Frames(2);
    EXPECT_EQ(window.NumberOfColumns(), 3) << "back to the phone's columns";
}

TEST_F(PictureGridTest, CardsShowTheLatestWorkPreviewElseTheOutline)
{
    Publish(6);
    textures.Previews[3] = Texture::Create(8, 8, TextureFormat::RGBA8);
    auto& window = Open();
    const auto cards = ShownCards(window);
    ASSERT_EQ(cards.size(), 6u);
    for (const auto& [id, card] : cards) {
        // Picture 3 has both a preview and an outline, so it proves which of the two wins.
        const TexturePtr expected = id == 3 ? textures.Previews[3] : textures.Outlines[id];
        EXPECT_EQ(card->Thumbnail().Sprite, expected) << id;
        EXPECT_TRUE(card->Thumbnail().IsActiveSelf());
        // Clamping keeps filtered edges from picking up colour from the opposite side of the
        // picture.
        EXPECT_EQ(expected->Wrap(), Platform::Gfx::WrapMode::Clamp);
    }
}

TEST_F(PictureGridTest, FailedThumbnailIsLoggedAndLeavesTheCardEmpty)
{
    Publish(4);
    // Must be set before Open, since the cards load their pictures while the window opens.
    textures.Failing = { 2 };
    std::vector<std::string> errors;
    // The sink writes into errors by reference; errors is declared first and so is destroyed last.
    auto sink = Platform::Core::Log::AddSink([&](Platform::Core::LogLevel level, std::string_view line) {
        if (level == Platform::Core::LogLevel::Error)
            errors.emplace_back(line);
    });
    auto& window = Open();
    const auto cards = ShownCards(window);
    EXPECT_FALSE(cards.at(2)->Thumbnail().IsActiveSelf());
    EXPECT_TRUE(cards.at(1)->Thumbnail().IsActiveSelf());
    // One failure gives one line, and the other cards load as usual.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Error during preview image \"2\" load: broken file");
}

TEST_F(PictureGridTest, TapStartsThePictureOnceForADoubleTap)
{
    Publish(6);
    auto& window = Open();
    const auto cards = ShownCards(window);
    Tap(*cards.at(5));
    // Comes with no frame after the first tap, so it must be dropped.
    Tap(*cards.at(5));
    EXPECT_EQ(started, std::vector<int> { 5 });
    // A third of a second later taps count again, here on another card.
    Frames(20);
    Tap(*cards.at(4));
    EXPECT_EQ(started, (std::vector<int> { 5, 4 }));
}

TEST_F(PictureGridTest, DragOnACardScrollsTheGridInsteadOfStartingThePicture)
{
    // Sixty pictures make 20 rows, far more than the screen holds, so there is room to scroll.
    Publish(60);
    auto& window = Open();
    const auto rect = ShownCards(window).at(1)->WorldRect();
    auto pixels = canvas.CanvasToScreen({ rect.X + rect.Width / 2, rect.Y + rect.Height / 2 });
    using Phase = Platform::Input::PointerEvent::Phase;
    input.Process({ Phase::Down, -1, pixels });
    for (int i = 0; i < 10; ++i) {
        // Screen pixels count downwards, so a smaller y is higher up.
        pixels.y -= 20; // finger up
        input.Process({ Phase::Move, -1, pixels });
        Frames(1);
    }
    input.Process({ Phase::Up, -1, pixels });
    EXPECT_TRUE(started.empty());
    // The finger travels 10 times 20, or 200 pixels. The lower bound leaves room for the distance
    // that may pass before the touch is taken for a drag.
    EXPECT_GT(window.List().ScrollPosition(), 150);
}

TEST_F(PictureGridTest, EmptySlotsOfTheLastRowAreHidden)
{
    Publish(4); // 4 pictures: the second row has one card and two empty slots
    auto& window = Open();
    int emptySlots = 0;
    // Walks the rows directly because ShownCards would leave out the very slots this test looks
    // for.
    for (const auto& child : window.List().Content().Children())
        for (const auto* cell : static_cast<PictureGridRowView&>(*child).Cells())
            if (!cell->Picture()) {
                ++emptySlots;
                EXPECT_FALSE(cell->IsActiveSelf());
            }
    // Two rows of three make six slots, and four of them hold pictures.
    EXPECT_EQ(emptySlots, 2);
}

TEST_F(PictureGridTest, NewPreviewReloadsOnlyThatPicturesCardOneFrameLater)
{
    Publish(9);
    auto& window = Open();
    // Opening the grid has already asked for all nine pictures; from here on the list shows what
    // the event causes.
    textures.Requests.clear();
    const auto fresh = Texture::Create(8, 8, TextureFormat::RGBA8);
    // The new preview is in place before the event goes out, so the reload one frame later finds
    // it.
    textures.Previews[7] = fresh;
    Model::Events::PicturePreviewChangedEvent changed;
    // A separately built picture with the same id, so the card can't be matched by address.
    changed.Picture = MakePicture(7);
    events.Publish(changed);
    EXPECT_TRUE(textures.Requests.empty()) << "the saved preview is read on the next frame";
    Frames(1);
    EXPECT_EQ(textures.Requests, std::vector<int> { 7 });
    EXPECT_EQ(ShownCards(window).at(7)->Thumbnail().Sprite, fresh);
}

TEST_F(PictureGridTest, ScrolledAwayRowsReleaseTheirPreviewsAndComeBackForOthers)
{
    // Ninety pictures make 30 rows, enough for the first and last screens to have no card in
    // common.
    Publish(90);
    auto& window = Open();
    const int rowViewsAtStart = static_cast<int>(window.List().Content().Children().size());
    const auto firstCards = ShownCards(window);
    // Jumps to the end in one go, so all the rows shown at the start leave within a single frame.
    window.List().SetScrollPosition(window.List().ScrollRange());
    Frames(1);
    EXPECT_EQ(static_cast<int>(window.List().Content().Children().size()), rowViewsAtStart)
        << "rows leaving the top are reused at the bottom";
    // Each picture that was on screen must have been released; the order and any further removals
    // don't matter.
    for (const auto& [id, card] : firstCards)
        EXPECT_NE(std::find(textures.Removed.begin(), textures.Removed.end(), id), textures.Removed.end()) << id;
    const auto lastCards = ShownCards(window);
    EXPECT_TRUE(lastCards.contains(window.Pictures().back().Id));
    // A reused card must show its new picture and not keep the texture of the one it held before.
    for (const auto& [id, card] : lastCards)
        EXPECT_EQ(card->Thumbnail().Sprite, textures.Outlines[id]) << id;
}

TEST_F(PictureGridTest, VisibleCardsRenewTheirCacheEntries)
{
    Publish(3);
    Open();
    // Opening may already have renewed some entries, so the difference is what counts.
    const int before = textures.Renewals;
    // Over one full renewal period each of the three cards renews exactly once.
    Frames(PictureGridCellView::CacheRenewalFrames);
    EXPECT_EQ(textures.Renewals - before, 3);
}

TEST_F(PictureGridTest, TitleIsLocalisedAndBackIsHandedOn)
{
    auto& window = Open();
    // Taken once and read after both changes, so the same title has to follow the language without
    // being opened again.
    const auto* title = &window.Title();
    localization.SetCurrentLanguage("English");
    EXPECT_EQ(title->ShownText(), "Pictures");
    localization.SetCurrentLanguage("German");
    EXPECT_EQ(title->ShownText(), "Bilder");
    window.OnBackButton();
    EXPECT_EQ(backPresses, 1);
}

TEST_F(PictureGridTest, CatalogueArrivingLaterFillsTheGrid)
{
    // Opened with no catalogue at all, which must give an empty list rather than an error; the
    // pictures then have to arrive without reopening the window.
    auto& window = Open();
    EXPECT_TRUE(window.Pictures().empty());
    EXPECT_EQ(window.List().NumberOfCells(), 0);
    Publish(5);
    Frames(1);
    EXPECT_EQ(ShownCards(window).size(), 5u);
}
