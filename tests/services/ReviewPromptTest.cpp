/*
 * Drives the review prompt through counters and fakes instead of a device. The first two tests
 * check the free functions on tables of input; the rest build a ReviewWorld, which wires
 * variables, an image-count stream and fake browser, store and dialogs into one manager. A test
 * raises the return count, and the manager answers by calling a fake, which counts the call. A
 * question stays open until the test calls the stored Pending callback with the user's answer.
 */
#include "platform/rx/Subject.h"
#include "services/review/MyReviewManager.h"

#include <gtest/gtest.h>

namespace {

using Game::Src::Review::MyReviewManager;
using Game::Src::Review::ParseThresholds;
using Game::Src::Review::ShouldOfferReview;
using Game::Src::Review::StorePageUrl;

TEST(ReviewThresholds, ParseDottedLists)
{
    struct Case {
        const char* Text;
        std::set<int> Expected;
    };
    // The dot separates pieces and is no decimal point, so "1.5e2.99999999999" is read as "1",
    // "5e2" and "99999999999". A bad piece costs only itself; its neighbours are kept. Duplicates
    // merge because the result is a set.
    const Case cases[] = {
        { "3.10.25", { 3, 10, 25 } },
        { "5", { 5 } },
        { "", {} },
        { "  ", {} },
        { " 2 . 5 ", { 2, 5 } },
        { "2.x.5", { 2, 5 } }, // the bad piece is logged and left out
        { "2..5", { 2, 5 } },
        { "3.3", { 3 } },
        { "1.5e2.99999999999", { 1 } }, // the others are no integers or out of range
        { "-1.4", { -1, 4 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseThresholds(c.Text), c.Expected) << '"' << c.Text << '"';
}

TEST(ReviewThresholds, BannerRuleAndStorePage)
{
    struct Case {
        bool Rated;
        int Images, Threshold;
        bool Offer;
    };
    // The offer needs an unrated app and a count that has reached the threshold: 3 of 3 offers, 2
    // of 3 does not. A threshold of 0 offers even with no image.
    const Case cases[] = {
        { false, 3, 3, true },
        { false, 2, 3, false },
        { true, 10, 3, false },
        { false, 0, 0, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShouldOfferReview(c.Rated, c.Images, c.Threshold), c.Offer)
            << c.Rated << " " << c.Images << " " << c.Threshold;
    EXPECT_EQ(StorePageUrl("https://play.google.com/", "app.tintara"),
        "https://play.google.com/store/apps/details?id=app.tintara");
}

class FakeBrowser final : public Platform::Services::Browser::IUrlOpener {
public:
    bool Open(const std::string& url) override
    {
        // The address is recorded before the result is known, so a refused open also leaves an
        // entry in Opened.
        Opened.push_back(url);
        return Works;
    }
    bool Works = true;
    std::vector<std::string> Opened;
};

class CountingInAppReview final : public Platform::Services::Store::IInAppReview {
public:
    void RequestReviewFlow(std::function<void(Platform::Core::Expected<ReviewInfo>)> done) override
    {
        ++Requests;
        // The failure is delivered before RequestReviewFlow returns, so a test can check the
        // outcome right after raising the return count.
        done(Platform::Core::Fail(Platform::Core::Error::Kind::Unsupported, "none here"));
    }
    // Empty because the request above fails each time and hands out no ReviewInfo to launch with.
    void LaunchReviewFlow(const ReviewInfo&, std::function<void(Platform::Core::Expected<void>)>) override { }
    int Requests = 0;
};

class FakeDialogs final : public Game::Src::Review::IReviewDialogs {
public:
    bool AskForReview(std::function<void(bool)> onAnswered) override
    {
        ++Asked;
        // The answer callback is kept, not called, so that the test decides when and how the user
        // answers.
        Pending = std::move(onAnswered);
        return true;
    }
    void ThankForReview() override { ++Thanked; }
    void ReportStoreUnavailable() override { ++StoreFailures; }
    int Asked = 0, Thanked = 0, StoreFailures = 0;
    std::function<void(bool)> Pending;
};

// Members are initialised in the order written. The variables and fakes must stay above Manager,
// whose initialiser uses them; they are also destroyed after it.
struct ReviewWorld {
    Brelk::Variables::BoolVariable Rated { "rated", false };
    Brelk::Variables::IntVariable Returns { "returns", 0 };
    Brelk::Variables::IntVariable BannerPictures { "banner", 2 };
    // A dotted list, not a fraction: ask on returns 2 and 5. Native lists 5 as well, so 5 is the
    // case where both apply.
    Brelk::Variables::StringVariable Modal { "modal", "2.5" };
    Brelk::Variables::StringVariable Native { "native", "5" };
    Platform::Rx::ReplaySubject<int> Images { 1 };
    FakeBrowser Browser;
    CountingInAppReview InAppReview;
    FakeDialogs Dialogs;
    MyReviewManager Manager { { Rated, Returns, BannerPictures, Modal, Native, Images.AsObservable(),
        [this] { return Images.Latest().value_or(0); }, Browser, InAppReview, "https://store/page" } };

    ReviewWorld() { Manager.Init(Dialogs); }
    // Counts up one by one, since the manager reacts to each value set. Jumping from 2 straight to
    // 5 would hide what happens at 3 and 4. A count at or below the current one does nothing.
    void ReturnTo(int count)
    {
        for (int c = Returns.CurrentValue() + 1; c <= count; ++c)
            Returns.SetCurrentValue(c);
    }
};

TEST(ReviewPrompt, AsksOnTheConfiguredReturnsAndUsesTheNativeSheetWhereConfigured)
{
    ReviewWorld world;
    world.ReturnTo(1);
    EXPECT_EQ(world.Dialogs.Asked, 0);
    world.ReturnTo(2);
    EXPECT_EQ(world.Dialogs.Asked, 1); // the app's own question
    // Passes 3 and 4, which are in neither list.
    world.ReturnTo(4);
    EXPECT_EQ(world.Dialogs.Asked, 1);
    EXPECT_EQ(world.InAppReview.Requests, 0);
    // 5 is in both lists: the native request goes out and the app's own question does not, so
    // Asked stays at 1.
    world.ReturnTo(5);
    EXPECT_EQ(world.Dialogs.Asked, 1);
    EXPECT_EQ(world.InAppReview.Requests, 1); // failed: nothing else happens
    EXPECT_FALSE(world.Rated.CurrentValue());
    // A changed list applies at once.
    world.Modal.SetCurrentValue("7");
    // Passes 6 and 7; only 7 is in the new list, which takes Asked from 1 to 2.
    world.ReturnTo(7);
    EXPECT_EQ(world.Dialogs.Asked, 2);
}

TEST(ReviewPrompt, NeverAsksWithoutASavedWorkOrOnceRated)
{
    ReviewWorld world;
    world.Images.OnNext(0);
    // Walks through both 2 and 5, so the app's question and the native request each have their
    // chance to appear. The sum below must still be 0.
    world.ReturnTo(5);
    EXPECT_EQ(world.Dialogs.Asked + world.InAppReview.Requests, 0);
    ReviewWorld rated;
    rated.Rated.SetCurrentValue(true);
    rated.ReturnTo(5);
    EXPECT_EQ(rated.Dialogs.Asked + rated.InAppReview.Requests, 0);
}

TEST(ReviewPrompt, RateOpensTheStoreThanksAndHidesTheBanner)
{
    ReviewWorld world;
    std::vector<bool> banner;
    // Subscribing delivers the current state at once, which is the first false in the expected
    // list.
    auto subscription = world.Manager.ShouldShowReviewBanner().Subscribe([&](const bool& b) { banner.push_back(b); });
    // Two images reach the banner threshold of 2 and turn the banner on.
    world.Images.OnNext(2);
    world.ReturnTo(2);
    // Calling an empty std::function throws, so the test stops here if no question was asked.
    ASSERT_TRUE(world.Dialogs.Pending);
    world.Dialogs.Pending(true);
    EXPECT_EQ(world.Browser.Opened, std::vector<std::string> { "https://store/page" });
    EXPECT_EQ(world.Dialogs.Thanked, 1);
    EXPECT_TRUE(world.Rated.CurrentValue());
    // False on subscribing, true at two images, and false again once the rating is stored.
    EXPECT_EQ(banner, (std::vector<bool> { false, true, false }));
    // No more questions once rated.
    world.Modal.SetCurrentValue("3");
    world.ReturnTo(3);
    EXPECT_EQ(world.Dialogs.Asked, 1);
}

TEST(ReviewPrompt, AStorePageThatDidNotOpenLeavesTheAppUnrated)
{
    ReviewWorld world;
    world.Browser.Works = false;
    world.Manager.Rate();
    EXPECT_FALSE(world.Rated.CurrentValue());
    EXPECT_EQ(world.Dialogs.Thanked, 0);
    EXPECT_EQ(world.Dialogs.StoreFailures, 1);
    // "Not now" opens nothing.
    world.Manager.RateNow([] {});
    world.Dialogs.Pending(false);
    // The single entry comes from the failed Rate above; the declined question added none.
    EXPECT_EQ(world.Browser.Opened.size(), 1u);
}

TEST(ReviewPrompt, TheBannerThresholdIsReadWhenTheCountChanges)
{
    ReviewWorld world;
    std::vector<bool> banner;
    auto subscription = world.Manager.ShouldShowReviewBanner().Subscribe([&](const bool& b) { banner.push_back(b); });
    world.BannerPictures.SetCurrentValue(1); // not followed on its own
    EXPECT_EQ(banner, std::vector<bool> { false });
    // The new count makes the manager read the threshold again: 1 image against 1 now shows the
    // banner.
    world.Images.OnNext(1);
    EXPECT_EQ(banner, (std::vector<bool> { false, true }));
}

} // namespace
