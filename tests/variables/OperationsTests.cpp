/*
 * Checks three pieces that react to boolean variables: a logic operation that writes its result
 * into another variable, a toggle that shows or hides a target, and a two-way binding between a
 * variable and an on/off control. Fakes take the place of the user interface and record or mimic
 * it. The operation works between Load and Unload, the binding from Start until it is destroyed,
 * and changes outside those spans must have no effect.
 */
#include "variables/operations/BoolLogicOperation.h"
#include "variables/views/VariableToggle.h"
#include "variables/views/VisibilityToggle.h"

#include <gtest/gtest.h>

using namespace Brelk::Variables;
using Brelk::Variables::Operations::BoolLogicOperation;
using Brelk::Variables::Views::VariableToggle;
using Brelk::Variables::Views::VisibilityToggle;

namespace {

BoolReference To(BoolVariable& variable)
{
    return BoolReference(variable);
}

struct LogicCase {
    BoolLogicOperation::Operation Op;
    bool Left, Right, Expected;
};

void PrintTo(const LogicCase& c, std::ostream* os)
{
    *os << static_cast<int>(c.Op) << (c.Left ? " true" : " false") << (c.Right ? " true" : " false");
}

class LogicTable : public ::testing::TestWithParam<LogicCase> { };

// Keeps each call and not just the last state, so a test can also count them.
class FakeVisibility : public Platform::Ui::IVisibility {
public:
    std::vector<bool> Calls;
    void SetActive(bool active) override { Calls.push_back(active); }
    bool IsActive() const override { return !Calls.empty() && Calls.back(); }
};

class FakeToggle : public Platform::Ui::IToggle {
public:
    bool IsOn() const override { return _on; }
    void SetIsOn(bool on) override
    {
        // Ends the round trip of a two-way binding: the control changes the variable, the variable
        // sets the control again, and the equal value stops here.
        if (on == _on)
            return;
        // Stored before the event goes out, so a listener that asks IsOn sees the new state.
        _on = on;
        _changes.OnNext(on);
    }
    Platform::Rx::Observable<bool> OnValueChanged() override { return _changes.AsObservable(); }
    void UserTaps() { SetIsOn(!_on); }

private:
    bool _on = false;
    Platform::Rx::Subject<bool> _changes;
};

} // namespace

TEST_P(LogicTable, ResultFollowsTheOperation)
{
    const auto& c = GetParam();
    // The result starts as the opposite of what is expected, so the test fails if Load does not
    // write it.
    BoolVariable left("l", c.Left), right("r", c.Right), result("out", !c.Expected);
    BoolLogicOperation operation(To(left), To(right), result, c.Op);
    operation.Load();
    EXPECT_EQ(result.CurrentValue(), c.Expected);
}

using Op = BoolLogicOperation::Operation;
INSTANTIATE_TEST_SUITE_P(Cases, LogicTable,
    ::testing::Values(LogicCase { Op::And, true, true, true }, LogicCase { Op::And, true, false, false },
        LogicCase { Op::Or, false, false, false }, LogicCase { Op::Or, false, true, true },
        LogicCase { Op::Xor, true, true, false }, LogicCase { Op::Xor, true, false, true },
        LogicCase { Op::Xor, false, false, false }));

TEST(BoolLogicOperation, XorPublishesEachResultChangeOnceAndStopsWhenUnloaded)
{
    BoolVariable left("l", true), right("r", true), result("out", false);
    std::vector<bool> published;
    auto watch = result.Subscribe([&](const bool& v) { published.push_back(v); });
    BoolLogicOperation operation(To(left), To(right), result, Op::Xor);
    operation.Load();
    EXPECT_EQ(published, std::vector<bool> { false });
    right.SetCurrentValue(false);
    EXPECT_EQ(published, (std::vector<bool> { false, true }));
    operation.Unload();
    // Both sides are true again, which would make the result false. It stays true because the
    // operation no longer listens.
    right.SetCurrentValue(true);
    EXPECT_TRUE(result.CurrentValue());
}

TEST(BoolLogicOperation, ConstantSideCombinesWithAVariable)
{
    BoolVariable right("r", false), result("out", false);
    BoolLogicOperation operation(BoolReference(true), To(right), result, Op::And);
    operation.Load();
    EXPECT_FALSE(result.CurrentValue());
    right.SetCurrentValue(true);
    EXPECT_TRUE(result.CurrentValue());
}

TEST(BoolLogicOperation, WithAnUnsetSideLeavesTheResultAlone)
{
    BoolVariable left("l", true), result("out", false);
    BoolReference unset;
    // This side now has neither a constant nor a variable. With left true, an Or that took it as
    // false would write true, so a result of false shows that nothing was written.
    unset.UseConstant = false;
    BoolLogicOperation operation(To(left), unset, result, Op::Or);
    operation.Load();
    EXPECT_FALSE(result.CurrentValue());
}

struct VisibilityCase {
    bool HideOnToggle;
    bool Active;
    bool Shown;
};

void PrintTo(const VisibilityCase& c, std::ostream* os)
{
    *os << (c.HideOnToggle ? "hide-on-toggle " : "show-on-toggle ") << (c.Active ? "active" : "inactive");
}

class VisibilityTable : public ::testing::TestWithParam<VisibilityCase> { };

TEST_P(VisibilityTable, ShowsWhileTheValueDiffersFromHideOnToggle)
{
    const auto& c = GetParam();
    // Starts at the opposite value so that the assignment below is a real change. The target then
    // gets two calls, one for the starting value and one for the change.
    BoolVariable active("a", !c.Active);
    FakeVisibility target;
    VisibilityToggle toggle(To(active), c.HideOnToggle, target);
    active.SetCurrentValue(c.Active);
    ASSERT_EQ(target.Calls.size(), 2u);
    EXPECT_EQ(target.Calls.back(), c.Shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, VisibilityTable,
    ::testing::Values(VisibilityCase { false, true, true }, VisibilityCase { false, false, false },
        VisibilityCase { true, true, false }, VisibilityCase { true, false, true }));

TEST(VariableToggle, BindsBothWaysUntilDestroyed)
{
    BoolVariable sound("sound", true);
    FakeToggle toggle;
    {
        VariableToggle binding(sound, toggle);
        binding.Start();
        EXPECT_TRUE(toggle.IsOn());
        toggle.UserTaps();
        EXPECT_FALSE(sound.CurrentValue());
        sound.SetCurrentValue(true);
        EXPECT_TRUE(toggle.IsOn());
    }
    // The control goes from on to off, but the binding is gone and the variable keeps true.
    toggle.UserTaps();
    EXPECT_TRUE(sound.CurrentValue());
}
