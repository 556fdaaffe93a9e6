/*
 * Checks the objects that adjust views to the device. FixedCondition takes the place of real
 * device checks and gives a preset answer, so each test can force the branch it wants. A test
 * builds a view with known numbers, runs the adaptor once and compares the resulting geometry. The
 * expected values also pin the order in which several changes combine.
 */
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RecyclingList.h"
#include "shell/ui/adaptation/LayoutUIAdaptor.h"
#include "shell/ui/adaptation/ScaleAdaptors.h"
#include "shell/ui/adaptation/UIAdaptor.h"

#include <gtest/gtest.h>

namespace Game::Src::UI::Adaptation {
namespace {

class FixedCondition final : public UIAdaptorCondition {
public:
    explicit FixedCondition(bool holds)
        : _holds(holds)
    {
    }
    int Calls = 0;

protected:
    // Overrides the inner hook, so the adaptors still go through the public entry of the base
    // class. The view is ignored.
    bool ValidateInternal(const Platform::Ui::View*) override
    {
        ++Calls;
        return _holds;
    }

private:
    bool _holds;
};

TEST(UIAdaptorTest, AppliesEveryEffectOnlyWhenAllConditionsHold)
{
    for (bool secondHolds : { true, false }) {
        // The first condition holds in both rounds; a single failing one must be enough to hold
        // back the effect.
        FixedCondition yes(true), second(secondHolds);
        Platform::Ui::Canvas canvas;
        canvas.MatchWidthOrHeight = 0;
        UIAdaptor adaptor;
        // Conditions are held as plain pointers and are not owned, so they must outlive the
        // adaptor. Effects are owned through unique_ptr.
        adaptor.Conditions = { &yes, &second };
        adaptor.Effects.push_back(std::make_unique<Effects::MatchWidthOrHeightUIAdaptor>(1.f));
        adaptor.Start(canvas);
        EXPECT_FLOAT_EQ(canvas.MatchWidthOrHeight, secondHolds ? 1.f : 0.f);
    }
}

TEST(UIAdaptorTest, NoConditionsMeansApply)
{
    Platform::Tween::TweenManager tweens;
    Platform::Ui::RecyclingList list(tweens);
    list.ListInsets = { 1, 2, 3, 4 };
    UIAdaptor adaptor;
    auto insets = std::make_unique<Effects::ListInsetsUIAdaptor>();
    // Insets are added to what the list has: 1 + 10 = 11 on the left and 4 - 4 = 0 at the bottom.
    // Right is not set and keeps its 2.
    insets->Left = 10;
    insets->Bottom = -4;
    adaptor.Effects.push_back(std::move(insets));
    adaptor.Start(list);
    EXPECT_FLOAT_EQ(list.ListInsets.Left, 11.f);
    EXPECT_FLOAT_EQ(list.ListInsets.Right, 2.f);
    EXPECT_FLOAT_EQ(list.ListInsets.Bottom, 0.f);
}

TEST(UIAdaptorTest, AnEffectOnTheWrongKindOfViewChangesNothing)
{
    // A plain view is neither a list nor a canvas, so both effects must check the type before they
    // write. There is nothing to compare; the test passes by getting through Start.
    Platform::Ui::View plain("Plain");
    UIAdaptor adaptor;
    adaptor.Effects.push_back(std::make_unique<Effects::ListInsetsUIAdaptor>());
    adaptor.Effects.push_back(std::make_unique<Effects::MatchWidthOrHeightUIAdaptor>(1.f));
    adaptor.Start(plain); // logged, no crash
}

TEST(LayoutUIAdaptorTest, InvertAppliesExactlyWhenTheConditionFails)
{
    struct Case {
        bool holds;
        LayoutUIAdaptor::Sense sense;
        bool applies;
    } cases[] = {
        { true, LayoutUIAdaptor::Sense::WhenHolds, true },
        { false, LayoutUIAdaptor::Sense::WhenHolds, false },
        { true, LayoutUIAdaptor::Sense::WhenNotHolds, false },
        { false, LayoutUIAdaptor::Sense::WhenNotHolds, true },
    };
    // The change applies when the condition's answer matches the sense: a condition that holds
    // with WhenHolds, or one that fails with WhenNotHolds.
    for (const auto& c : cases) {
        FixedCondition condition(c.holds);
        LayoutUIAdaptor adaptor(condition, c.sense);
        adaptor.SizeOffsets = Platform::Core::Vector2 { 10, 20 };
        Platform::Ui::RectTransform rect;
        rect.SizeDelta = { 100, 100 };
        adaptor.ApplyEffects(rect);
        EXPECT_FLOAT_EQ(rect.SizeDelta.x, c.applies ? 110.f : 100.f) << c.holds;
    }
}

TEST(LayoutUIAdaptorTest, ChangesApplyInTheirFixedOrder)
{
    FixedCondition condition(true);
    LayoutUIAdaptor adaptor(condition);
    // Offset before scale matters: (100 + 10) * 2 = 220 and (50 + 10) * 0.5 = 30. Scaling first
    // would give 210 and 35.
    adaptor.SizeOffsets = Platform::Core::Vector2 { 10, 10 }; // 3rd: (110, 60)
    adaptor.SizeScales = Platform::Core::Vector2 { 2, 0.5f }; // 4th: (220, 30)
    adaptor.PositionOffsets = Platform::Core::Vector2 { 5, 0 }; // then the override wins
    // The override replaces the position outright, so neither the starting 7 nor the offset of 5
    // is left in the result.
    adaptor.PositionOverride = Platform::Core::Vector2 { 1, 2 };
    // Goes to LocalScale alone; SizeDelta keeps the 220 by 30 worked out above.
    adaptor.Scales = Platform::Core::Vector3 { 0.5f, 0.5f, 1 };
    Platform::Ui::RectTransform rect;
    rect.SizeDelta = { 100, 50 };
    rect.AnchoredPosition = { 7, 7 };
    adaptor.ApplyEffects(rect);
    EXPECT_FLOAT_EQ(rect.SizeDelta.x, 220.f);
    EXPECT_FLOAT_EQ(rect.SizeDelta.y, 30.f);
    EXPECT_FLOAT_EQ(rect.AnchoredPosition.x, 1.f);
    EXPECT_FLOAT_EQ(rect.AnchoredPosition.y, 2.f);
    EXPECT_FLOAT_EQ(rect.LocalScale.x, 0.5f);
}

TEST(LayoutUIAdaptorTest, InsetsMoveTheCornersInward)
{
    FixedCondition condition(true);
    LayoutUIAdaptor adaptor(condition);
    // Each number arrives negated: the first and fourth on the x and y of OffsetMin, the second
    // and third on the x and y of OffsetMax. Four different values make a mixed-up side show.
    adaptor.InsetOffsets = Inset { 4, 6, 8, 10 };
    Platform::Ui::RectTransform rect;
    rect.Stretch();
    adaptor.ApplyEffects(rect);
    EXPECT_FLOAT_EQ(rect.OffsetMin().x, -4.f);
    EXPECT_FLOAT_EQ(rect.OffsetMin().y, -10.f);
    EXPECT_FLOAT_EQ(rect.OffsetMax().x, -6.f);
    EXPECT_FLOAT_EQ(rect.OffsetMax().y, -8.f);
}

TEST(ScaleAdaptorsTest, TabletReferenceResolution)
{
    for (bool tablet : { true, false }) {
        FixedCondition isTablet(tablet);
        Platform::Ui::Canvas canvas;
        UIScaleTabletAdaptor(isTablet).Apply(canvas);
        EXPECT_FLOAT_EQ(canvas.ReferenceResolution.x, tablet ? 512.f : 375.f);
        EXPECT_FLOAT_EQ(canvas.ReferenceResolution.y, tablet ? 682.f : 667.f);
    }
}

TEST(ScaleAdaptorsTest, DragThresholdFollowsTheScreenWidth)
{
    // The thresholds fit width * 32 / 1080 with the fraction cut off: 1536 gives 45.5 and so 45,
    // 720 gives 21.3 and so 21. Rounding to nearest would fail on 1536.
    struct Case {
        int width, threshold;
    } cases[] = { { 1080, 32 }, { 1024, 30 }, { 720, 21 }, { 1536, 45 } };
    for (const auto& c : cases) {
        Platform::Ui::Canvas canvas;
        Platform::Ui::EventSystem events(canvas);
        EventSystemDragTresholdAdaptor(events, { c.width, 1920, 440 }).Start();
        EXPECT_EQ(events.DragThreshold, c.threshold) << c.width;
    }
}

} // namespace
} // namespace Game::Src::UI::Adaptation
