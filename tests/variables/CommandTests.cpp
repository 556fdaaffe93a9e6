/*
 * Checks commands as event channels: Execute calls the subscribers in the order they subscribed
 * and returns after they have run. Nothing is kept for those who subscribe later. A binding lets a
 * clickable execute a command until it is disposed.
 */
#include "variables/commands/CommandExtensions.h"
#include "variables/commands/HomeCommand.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Variables::Source::Commands;

namespace {

// Click pushes one event through the subject that OnClick exposes, so a test plays the user
// without any real interface.
class FakeButton : public Platform::Ui::IClickable {
public:
    Platform::Rx::Observable<Platform::Rx::Unit> OnClick() override { return _clicks.AsObservable(); }
    void Click() { _clicks.OnNext({}); }

private:
    Platform::Rx::Subject<Platform::Rx::Unit> _clicks;
};

} // namespace

TEST(Command, ExecuteWithoutSubscribersStillReturnsTrue)
{
    IntCommand command;
    EXPECT_TRUE(command.Execute(3));
}

TEST(Command, ReachesOnlySubscribersPresentAtExecution)
{
    IntCommand command;
    std::vector<int> first, late;
    auto a = command.Subscribe([&](const int& v) { first.push_back(v); });
    command.Execute(1);
    // This subscriber joins after 1 was sent, so it gets only 2.
    auto b = command.Subscribe([&](const int& v) { late.push_back(v); });
    EXPECT_TRUE(late.empty());
    command.Execute(2);
    EXPECT_EQ(first, (std::vector<int> { 1, 2 }));
    EXPECT_EQ(late, std::vector<int> { 2 });
}

TEST(Command, NestedExecutionRunsBeforeTheOuterReturns)
{
    Command<> outer;
    Game::Src::Variables::HomeCommand home;
    std::vector<std::string> order;
    auto s1 = outer.Subscribe([&](const Platform::Rx::Unit&) {
        order.push_back("outer-1");
        // Executes a second command from inside a subscriber. The home subscriber finishes before
        // this call returns and before outer-2 gets its turn, so executions nest and are not
        // queued.
        home.Execute(Game::Src::Variables::HomeCommand::Parameters(true));
        order.push_back("outer-1 done");
    });
    auto s2 = outer.Subscribe([&](const Platform::Rx::Unit&) { order.push_back("outer-2"); });
    auto s3 = home.Subscribe([&](const Game::Src::Variables::HomeCommand::Parameters& p) {
        order.push_back(p.ShowAd ? "home ad" : "home");
    });
    outer.Execute();
    EXPECT_EQ(order, (std::vector<std::string> { "outer-1", "home ad", "outer-1 done", "outer-2" }));
}

TEST(CommandExtensions, EachClickExecutesOnceUntilTheBindingEnds)
{
    FakeButton button;
    Command<> command;
    int executions = 0;
    auto counter = command.Subscribe([&](const Platform::Rx::Unit&) { ++executions; });
    auto binding = CommandExtensions::BindToCommand(button, command);
    button.Click();
    button.Click();
    EXPECT_EQ(executions, 2);
    // The counter stays subscribed, so an unchanged count shows that the click no longer reaches
    // the command.
    binding.Dispose();
    button.Click();
    EXPECT_EQ(executions, 2);
}
