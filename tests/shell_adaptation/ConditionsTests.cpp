/*
 * Checks the conditions that judge a screen by its shape and physical size, and the JSON document
 * that gives such conditions names. Single conditions are built directly from a ScreenInfo and
 * asked through Validate. The document tests go through Parse, which refuses bad text, and Load,
 * which falls back to built-in conditions and so hands back a usable set.
 */
#include "shell/ui/adaptation/Conditions.h"
#include "shell/ui/adaptation/ScreenConditions.h"

#include <gtest/gtest.h>

namespace Game::Src::UI::Adaptation {
namespace {

using Platform::Core::ScreenInfo;

TEST(ScreenConditionsTest, AspectRatioAndPhysicalSize)
{
    // Width over height is 0.5625, 0.46 and 0.75, so only the long phone misses one half. The
    // tablet's diagonal is 2560 pixels, about 9.7 inches at 264 per inch; the first phone's is
    // about 2203 pixels, 5 inches at 440.
    struct Case {
        const char* name;
        ScreenInfo screen;
        bool aspectOverHalf, overSevenInches;
    } cases[] = {
        { "phone 9:16", { 1080, 1920, 440 }, true, false },
        { "long phone", { 1080, 2340, 440 }, false, false },
        { "tablet 3:4", { 1536, 2048, 264 }, true, true },
    };
    for (const auto& c : cases) {
        ScreenAspectRatioCondition aspect(c.screen, 0.5f, Comparison::Bigger);
        Conditions::ScreenPhysicalSizeCondition size(c.screen, 7.f, Comparison::Bigger);
        // Same limit with the opposite comparison, so it must give the opposite answer on each of
        // these screens.
        Conditions::ScreenPhysicalSizeCondition small(c.screen, 7.f, Comparison::AtMost);
        EXPECT_EQ(aspect.Validate(), c.aspectOverHalf) << c.name;
        EXPECT_EQ(size.Validate(), c.overSevenInches) << c.name;
        EXPECT_EQ(small.Validate(), !c.overSevenInches) << c.name;
    }
}

TEST(ScreenConditionsTest, DegenerateScreensDoNotHold)
{
    // A height of 0 leaves no ratio, and a density of 0 leaves no size in inches. Both conditions
    // answer false instead of holding on an infinite value.
    EXPECT_FALSE(ScreenAspectRatioCondition({ 100, 0, 440 }, 0.5f, Comparison::Bigger).Validate());
    EXPECT_FALSE(Conditions::ScreenPhysicalSizeCondition({ 100, 100, 0 }, 1.f, Comparison::Bigger).Validate());
    EXPECT_FALSE(Conditions::HasNotchCondition().Validate());
}

TEST(ScreenConditionsTest, TheFirstAnswerIsKeptForEveryView)
{
    // The designer document names conditions; one object answers for every view that uses it.
    ScreenInfo screen { 1536, 2048, 264 };
    auto conditions = ScreenConditions::Parse(R"({"IsTablet": {"type": "ScreenPhysicalSize", "inchSize": 7,
                                                  "checkForBigger": true}})",
        screen);
    ASSERT_TRUE(conditions);
    auto& tablet = conditions->IsTablet();
    EXPECT_TRUE(tablet.Validate());
    // Compares addresses: the accessor and the lookup by name must reach one object, or each would
    // keep an answer of its own.
    EXPECT_EQ(&conditions->Get("IsTablet"), &tablet);
    EXPECT_TRUE(conditions->Get("IsTablet").Validate());
}

TEST(ScreenConditionsTest, BrokenDocumentsFallBackToTheBuiltInConditions)
{
    ScreenInfo tablet { 1536, 2048, 264 };
    // Four ways to be refused: text that is no JSON, an unknown type, a size condition without its
    // inchSize, and a root that is not an object.
    for (const char* text : { "not json", R"({"IsTablet": {"type": "Moon"}})", R"({"IsTablet": {"type":
         "ScreenPhysicalSize"}})",
             "[]" })
        EXPECT_FALSE(ScreenConditions::Parse(text, tablet)) << text;
    auto loaded = ScreenConditions::Load("/nonexistent/adaptation.json", tablet);
    EXPECT_TRUE(loaded.IsTablet().Validate());
    // An unknown name yields a condition that does not hold, so a caller can validate it without
    // checking first.
    EXPECT_FALSE(loaded.Get("NoSuchCondition").Validate());
}

TEST(ScreenConditionsTest, TheShippedDocumentLoads)
{
    auto text = std::string(TINTARA_TEST_ASSETS) + "/ui/adaptation.json";
    auto phone = ScreenConditions::Load(text, { 1080, 1920, 440 });
    EXPECT_FALSE(phone.IsTablet().Validate());
    // The shipped document has to tell the phone's 0.5625 from the tablet's 0.75.
    EXPECT_FALSE(phone.Get("IsAspectRatioSquared").Validate());
    auto tablet = ScreenConditions::Load(text, { 1536, 2048, 264 });
    EXPECT_TRUE(tablet.IsTablet().Validate());
    EXPECT_TRUE(tablet.Get("IsAspectRatioSquared").Validate());
}

} // namespace
} // namespace Game::Src::UI::Adaptation
